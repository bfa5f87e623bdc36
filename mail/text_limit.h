#pragma once
// Names, addresses and subjects of the message model are texts of at most
// 255 characters; attachment names and content types (which name files and
// types) of at most 255 bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace mail {

inline constexpr std::size_t kShortTextLimit = 255;

// Cuts to at most 255 bytes without splitting a UTF-8 sequence.
inline std::string limitText(std::string_view text)
{
    if (text.size() <= kShortTextLimit)
        return std::string(text);
    std::size_t cut = kShortTextLimit;
    // Step back over continuation bytes so a multibyte character stays whole.
    std::size_t back = 0;
    while (cut > 0 && back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
        ++back;
    }
    if (back == 0 || (static_cast<unsigned char>(text[cut]) & 0xC0) != 0xC0)
        cut = kShortTextLimit;  // not a UTF-8 sequence: a plain byte cut
    return std::string(text.substr(0, cut));
}

// The length in bytes of the UTF-8 character at `at`; 0 when none starts there.
inline std::size_t utf8CharacterAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Cuts to at most `limit` characters: UTF-8 characters, or single bytes
// when the text is not UTF-8 (a text of a one-byte code page). A character
// is never split.
inline std::string limitCharacters(std::string_view text, std::size_t limit = kShortTextLimit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < limit; ++count) {
        const std::size_t length = utf8CharacterAt(text, at);
        if (length == 0)
            return std::string(text.substr(0, limit));
        at += length;
    }
    return std::string(text.substr(0, at));
}

}  // namespace mail
