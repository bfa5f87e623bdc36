#pragma once
// Trimming of quoted header texts.

#include <string>
#include <string_view>

// Trims blanks and control characters at both ends, then removes every leading
// and every trailing double quote.
std::string StripQuotes(std::string_view text);

// The text of a quoted string ("..." with backslash escapes) without its
// quotes and escapes; a text that is not one quoted string stays as it is.
std::string Unquoted(std::string_view text);
