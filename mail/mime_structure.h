#pragma once
// The tree of MIME parts a message was read in. Body and Attachments hold
// the contents; the tree holds what they cannot: how the parts nest, each
// part's own header lines (its type with every parameter, its id and
// disposition) and, for a signed part, the text the signature covers. The
// writer follows the tree, so a message written again keeps what it read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TmsAttList;

namespace mail {

// How deep parts nest at most where they are taken apart: deeper ones are
// kept whole, so a hostile message cannot exhaust the stack.
inline constexpr std::size_t kDeepestNesting = 100;

struct MimePart {
    enum class Kind { Multipart, Body, Attachment };

    Kind kind = Kind::Attachment;
    // Its type in lower case, without parameters ("multipart/related"); the
    // body's is the type it was read under ("text/plain", "text/html").
    std::string type;
    // The part's own header lines as read; for the message itself only its
    // content fields, the other fields stay in the message's Headers.
    std::vector<std::string> headers;

    // A multipart: its boundary (without "--") and its parts.
    std::string boundary;
    std::vector<MimePart> children;
    // A signed multipart: its text after the header block as read, which
    // goes out as it came while nothing inside it changed.
    std::optional<std::string> source;

    // An attachment: the PartId of its item, and what the item was when
    // read, to tell a changed one.
    int partId = 0;
    std::string readType;
    std::string readName;

    // Body and attachment: a hash of the contents as read.
    std::size_t contentsHash = 0;
};

// The hash a part's contents are compared by.
std::size_t contentsHash(std::string_view contents);
std::size_t bodyHash(const std::vector<std::string>& body);

// What the writer follows: the tree with every part the message still
// holds, with the index of each attachment's item (in `partId` from here
// on) and, for signed parts whose contents all stayed, their source. The
// body goes where it was, or first into the outermost mixed part, as new
// attachments go last there; a new mixed part (empty boundary) holds the
// tree when it is no mixed part. Nothing when no part is left.
std::optional<MimePart> partsToWrite(const MimePart& read, const std::vector<std::string>& body,
                                     const TmsAttList& attachments);

// The field lines of that name in a header block, continuation lines
// included.
std::vector<std::string> fieldLines(const std::vector<std::string>& headers, std::string_view name);

}  // namespace mail
