#include "mail/seven_bit_fields.h"

#include <algorithm>

#include "mail/charset_conversion.h"
#include "mail/header_encoding.h"
#include "mail/header_folding.h"
#include "mail/strip_quotes.h"
#include "mail/text_case.h"

namespace mail {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Lines that carry encoded words are kept as short as mail usually has them.
constexpr std::size_t kEncodedLineWidth = 78;

bool startsWithBlank(std::string_view line) { return !line.empty() && (line.front() == ' ' || line.front() == '\t'); }

std::string withoutEightBit(std::string_view text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return out;
}

// Words that hold 8-bit bytes after the field was encoded as well as its
// syntax allows (an address itself may not be encoded) go as encoded words.
std::string encodeLeftovers(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size();) {
        std::size_t end = i;
        const bool blank = field[i] == ' ' || field[i] == '\t';
        while (end < field.size() && (field[end] == ' ' || field[end] == '\t') == blank)
            ++end;
        std::string_view piece = std::string_view(field).substr(i, end - i);
        i = end;
        if (blank || isAscii(piece)) {
            out += piece;
            continue;
        }
        // Brackets and separators stay outside the word, where they mean something.
        const std::size_t first = piece.find_first_not_of("<(\"");
        const std::size_t last = piece.find_last_not_of(">),;\"");
        out += piece.substr(0, first);
        out += encodedWords(piece.substr(first, last + 1 - first));
        out += piece.substr(last + 1);
    }
    return out;
}

// The type and the parameters of a MIME field value, split at the ";" that
// stand outside quotes.
std::vector<std::string> parameterPieces(std::string_view value)
{
    std::vector<std::string> pieces(1);
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && quoted && i + 1 < value.size()) {
            pieces.back() += value.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// A Content-Type or Content-Disposition value whose parameters hold 8-bit
// bytes: each such parameter in the encoded form a reader decodes.
std::string encodeMimeFieldValue(std::string_view fieldName, std::string_view value)
{
    const std::vector<std::string> pieces = parameterPieces(value);
    std::string out = withoutEightBit(trimmed(pieces.front()));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string piece = trimmed(pieces[i]);
        if (piece.empty())
            continue;
        out += "; ";
        const std::size_t equals = piece.find('=');
        if (isAscii(piece) || equals == std::string::npos) {
            out += isAscii(piece) ? piece : encodedWords(piece);
            continue;
        }
        const std::string attribute = lowerCase(trimmed(piece.substr(0, std::min(equals, piece.find('*')))));
        const std::string text = Unquoted(trimmed(piece.substr(equals + 1)));
        out += attribute == "name" && equalsNoCase(fieldName, "Content-Type") ? typeNameParameter(text)
                                                                             : extendedParameter(attribute, text);
    }
    return out;
}

}  // namespace

std::string sevenBitField(const std::vector<std::string_view>& lines)
{
    std::string out;
    const bool ascii = std::all_of(lines.begin(), lines.end(), [](std::string_view line) { return isAscii(line); });
    if (ascii) {
        for (const std::string_view line : lines) {
            out += line;
            out += kCrLf;
        }
        return out;
    }
    if (lines.front().starts_with("From "))
        return out;  // an envelope line is no field; a reader skips it
    std::string unfolded(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i)
        unfolded += startsWithBlank(lines[i]) ? std::string(lines[i]) : " " + std::string(lines[i]);
    const std::size_t colon = unfolded.find(':');
    const std::string name = unfolded.substr(0, colon);
    std::string field;
    if (equalsNoCase(name, "Content-Type") || equalsNoCase(name, "Content-Disposition"))
        field = name + ": " + encodeMimeFieldValue(name, trimmed(std::string_view(unfolded).substr(colon + 1)));
    else
        field = encodeHeaderField(unfolded, std::string_view::npos);
    if (!isAscii(field))
        field = encodeLeftovers(field);
    for (const std::string& piece : foldHeaderLine(field, kEncodedLineWidth)) {
        out += piece;
        out += kCrLf;
    }
    return out;
}

}  // namespace mail
