#pragma once
// The messages of one account's POP3 mailbox that are kept here, by the
// unique ids the server gives them, each with the name of the mail file
// that keeps it: a later poll need not fetch again a message left on the
// server that is listed as that file is (an id alone proves nothing). The
// list lives in the account's message folder and holds one mailbox (server
// and login); the list of another mailbox counts as empty. An id is added
// at once, one line at the end; a line that a kill cut short is never read.

#include <map>
#include <optional>
#include <set>
#include <string>

namespace retriever {

// The list's file name inside an account's message folder.
inline constexpr const char* kKeptIdsFile = "kept.uidl";

class KeptIds {
public:
    // Reads the list at `path`; an unreadable one counts as empty.
    KeptIds(std::string path, std::string mailbox);

    // The mail file name kept for the id; none for "" or an id not listed.
    std::optional<std::string> FileOf(const std::string& id) const;
    // The listing kept with the id's entry; "" when none.
    std::string ListingOf(const std::string& id) const;
    // Adds (or renames) the id's entry, with a listing when one is given (no
    // tab or line break in it). Throws platform::FileError.
    void Add(const std::string& id, const std::string& fileName, const std::string& listing = {});
    // Keeps only the ids in `onServer`; the file is written again only when
    // that drops an entry. Throws platform::FileError.
    void KeepOnly(const std::set<std::string>& onServer);

private:
    struct Entry {
        std::string fileName;
        std::string listing;
    };
    std::string line(const std::string& id, const Entry& entry) const;
    void append(const std::string& text);
    void rewrite();

    std::string path_;
    std::string heading_;
    std::map<std::string, Entry> files_;
    bool listed_ = false;  // the file holds this mailbox's list
};

}  // namespace retriever
