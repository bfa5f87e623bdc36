#pragma once
// Whether a mail file kept here is a copy of a message on the server. A
// mail file holds the message as the server sent it, so a copy holds the
// very same bytes. Files an earlier version wrote hold the message as the
// mail writer wrote it instead (boundaries drawn afresh each time); they
// are compared as that version compared them. Headers alone never tell:
// two different messages may share all of them.

#include <functional>
#include <string>
#include <string_view>

class TmsHeaders;

namespace retriever {

// The text with each boundary that a Content-Type line declares replaced
// by its rank among them, there and in its delimiter lines.
std::string WithoutDrawnBoundaries(std::string_view text);

// Whether the kept text is one the mail writer wrote (an earlier version's
// pending file) rather than a server's: the writer opens every message
// with its own From line, the label padded with blanks.
bool WrittenByMailWriter(std::string_view kept);

// The earlier versions' comparison: whether the kept text, as it stands or
// read and written again, is `written` (a message as the writer writes it,
// without its drawn boundaries).
bool SameWhenWritten(const std::string& kept, const std::string& written);

// How a kept file holds a fetched message (kNotACopy is false).
enum CopyMatch { kNotACopy = 0, kSameBytes, kSameWhenWritten };

// Whether the file at `path` holds the fetched message `raw`: its bytes, or
// for a file the mail writer wrote, SameWhenWritten with `written()`
// (asked only then). kNotACopy when the file cannot be read.
CopyMatch IsCopyOf(const std::string& path, std::string_view raw, const std::function<std::string()>& written);

// Whether the file at `path` may hold a message of `size` bytes whose
// header lines are `headers`, as a server's listing and header scan give
// them: its size and its header lines are those. False when the file cannot
// be read.
bool MatchesListing(const std::string& path, long long size, const TmsHeaders& headers);

// How a server listed a message (its size and a tag of its header lines),
// as a text to keep: equal listings, equal size and header lines.
std::string ListingText(long long size, const TmsHeaders& headers);

}  // namespace retriever
