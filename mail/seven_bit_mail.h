#pragma once
// Mail text made 7-bit for a server greeted with HELO, which may take
// neither 8-bit data (RFC 6152) nor 8-bit header lines (RFC 6531). Only what
// is not 7-bit changes: a header field with 8-bit bytes goes out as encoded
// words, a leaf part with 8-bit bytes quoted-printable (text) or base64
// (other contents), an embedded message, which may not be encoded, part by
// part the same way. A signed part goes as it came: its signature covers
// its bytes. Labels stay as they were, so every part reads as before.

#include <string>
#include <string_view>

namespace mail {

// The mail text (header block and body) so made; text that is 7-bit
// already comes back unchanged.
std::string sevenBitMail(std::string_view text);

}  // namespace mail
