#pragma once
// One header field made 7-bit for sending (see seven_bit_mail.h): 8-bit
// bytes in encoded words (RFC 2047; UTF-8 where the bytes are UTF-8, else
// read as Windows-1252), names of MIME parameters in their encoded forms.

#include <string>
#include <string_view>
#include <vector>

namespace mail {

// The field's lines (without their breaks) as lines ending in CR LF: as they
// stand when 7-bit, else encoded and folded; an 8-bit envelope line ("From
// ...", no field) gives nothing.
std::string sevenBitField(const std::vector<std::string_view>& lines);

}  // namespace mail
