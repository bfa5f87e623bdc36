#include "mail/seven_bit_mail.h"

#include <algorithm>
#include <vector>

#include "mail/base64_coding.h"
#include "mail/charset_conversion.h"
#include "mail/headers.h"
#include "mail/message_decoder.h"
#include "mail/mime_fields.h"
#include "mail/mime_structure.h"
#include "mail/quoted_printable.h"
#include "mail/seven_bit_fields.h"
#include "mail/text_case.h"

namespace mail {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kHex[] = "0123456789ABCDEF";

// One line of the text: its bytes, and where the next one begins.
struct Line {
    std::string_view text;
    std::size_t next = 0;
};

Line lineAt(std::string_view text, std::size_t at)
{
    std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos)
        end = text.size();
    if (end > at && text[end - 1] == '\r')
        --end;
    return {text.substr(at, end - at), next};
}

bool startsWithBlank(std::string_view line) { return !line.empty() && (line.front() == ' ' || line.front() == '\t'); }

// A line of a header block: a field, its continuation, or a mailbox's
// envelope line. Any other line begins the body, its blank line missing.
bool isHeaderBlockLine(std::string_view line)
{
    if (startsWithBlank(line) || line.starts_with("From "))
        return true;
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos && colon > 0 &&
           std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return c > ' ' && c < 127; });
}

// Bytes of 0x80 and more left out: what lies outside any part (preamble,
// epilogue) and what base64 readers skip anyway.
std::string asciiOnly(std::string_view text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return out;
}

// Quoted-printable lines whose raw 8-bit bytes become escapes: a reader
// takes either for the same byte.
std::string escapedQuotedPrintable(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        out += '=';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

// A header block: its fields (each its lines without their breaks), where
// the body begins, and whether an empty line stood between them.
struct HeaderBlock {
    std::vector<std::vector<std::string_view>> fields;
    std::size_t bodyStart = 0;
    bool blankLine = false;
};

HeaderBlock readHeaderBlock(std::string_view text)
{
    HeaderBlock block;
    while (block.bodyStart < text.size()) {
        const Line line = lineAt(text, block.bodyStart);
        if (line.text.empty()) {
            block.blankLine = true;
            block.bodyStart = line.next;
            break;
        }
        if (!isHeaderBlockLine(line.text))
            break;
        if (startsWithBlank(line.text) && !block.fields.empty())
            block.fields.back().push_back(line.text);
        else
            block.fields.push_back({line.text});
        block.bodyStart = line.next;
    }
    return block;
}

class SevenBitWriter {
public:
    SevenBitWriter(std::string& out, std::size_t depth) : out_(out), depth_(depth) {}

    // One message or part: its header block, then its body as its type
    // asks. `isMessage`: a whole message, not a part of one.
    void entity(std::string_view text, std::string_view defaultType, bool isMessage);

private:
    // Writes the body; gives the transfer encoding it now has when that
    // changed, else "".
    std::string body(std::string_view body, const TmsHeaders& headers, std::string_view defaultType);
    // The header block, its transfer encoding field saying `newCoding`.
    void fields(const HeaderBlock& block, const std::string& newCoding, bool isMessage);
    // False when the body holds no delimiter of the boundary.
    bool multipart(std::string_view body, std::string_view boundary, std::string_view childType);
    // Contents with 8-bit bytes under a coding that allows none, encoded;
    // gives the coding's name.
    std::string encodedLeaf(std::string_view body, bool text);

    std::string& out_;
    // How deep the entity written is nested; deeper than kDeepestNesting its
    // body goes as one leaf.
    std::size_t depth_;
};

void SevenBitWriter::entity(std::string_view text, std::string_view defaultType, bool isMessage)
{
    const HeaderBlock block = readHeaderBlock(text);
    std::vector<std::string> headerLines;
    for (const auto& field : block.fields)
        headerLines.insert(headerLines.end(), field.begin(), field.end());
    // The body first: what it becomes settles its coding field.
    std::string written;
    const std::string newCoding =
        SevenBitWriter(written, depth_ + 1).body(text.substr(block.bodyStart), TmsHeaders(std::move(headerLines)), defaultType);
    fields(block, newCoding, isMessage);
    if (block.blankLine)
        out_ += kCrLf;
    out_ += written;
}

std::string SevenBitWriter::body(std::string_view body, const TmsHeaders& headers, std::string_view defaultType)
{
    const std::string typeValue = headers.GetRawFieldValue("Content-Type");
    std::string type = lowerCase(ContentTypeToken(typeValue));
    if (type.empty())
        type = defaultType;
    const std::string coding = lowerCase(trimmed(headers.GetRawFieldValue("Content-Transfer-Encoding")));
    if (isAscii(body) || type == "multipart/signed" || type == "multipart/encrypted") {
        out_ += body;
        return {};
    }
    if (depth_ > kDeepestNesting)
        return encodedLeaf(body, false);
    if (startsWithNoCase(type, "multipart/")) {
        const std::string boundary = GetHeaderParam("boundary", typeValue);
        if (!boundary.empty() &&
            multipart(body, boundary, type == "multipart/digest" ? "message/rfc822" : "text/plain"))
            return {};
    }
    if (type == "message/rfc822" || type == "message/news" || type == "message/global") {
        // An embedded message may not be encoded: its own parts are.
        const std::size_t start = out_.size();
        entity(body, "text/plain", true);
        const bool sevenBit = isAscii(std::string_view(out_).substr(start));
        return (coding == "8bit" || coding == "binary") && sevenBit ? "7bit" : "";
    }
    if (coding == "base64" || startsWithNoCase(coding, "x-uue")) {
        out_ += asciiOnly(body);
        return {};
    }
    if (coding == "quoted-printable") {
        out_ += escapedQuotedPrintable(body);
        return {};
    }
    return encodedLeaf(body, startsWithNoCase(type, "text/") || startsWithNoCase(type, "message/"));
}

void SevenBitWriter::fields(const HeaderBlock& block, const std::string& newCoding, bool isMessage)
{
    bool codingWritten = false;
    bool mimeVersion = false;
    for (const auto& field : block.fields) {
        const std::string first(field.front());
        mimeVersion = mimeVersion || headerLineMatches(first, "MIME-Version");
        if (!newCoding.empty() && headerLineMatches(first, "Content-Transfer-Encoding")) {
            if (!codingWritten)
                out_ += "Content-Transfer-Encoding: " + newCoding + std::string(kCrLf);
            codingWritten = true;
            continue;
        }
        out_ += sevenBitField(field);
    }
    if (newCoding.empty() || codingWritten)
        return;
    // Readers that follow the MIME version alone would not decode it.
    if (isMessage && !mimeVersion)
        out_ += "MIME-Version: 1.0" + std::string(kCrLf);
    out_ += "Content-Transfer-Encoding: " + newCoding + std::string(kCrLf);
}

bool SevenBitWriter::multipart(std::string_view body, std::string_view boundary, std::string_view childType)
{
    const std::string delimiter = "--" + std::string(boundary);
    // Where each delimiter line begins and where the line after it begins.
    struct Delimiter {
        std::size_t start, next;
        bool closing;
    };
    std::vector<Delimiter> found;
    for (std::size_t at = 0; at < body.size();) {
        const Line line = lineAt(body, at);
        if (line.text.starts_with(delimiter)) {
            const std::string rest = trimmed(line.text.substr(delimiter.size()));
            if (rest.empty() || rest == "--") {
                found.push_back({at, line.next, rest == "--"});
                if (rest == "--")
                    break;
            }
        }
        at = line.next;
    }
    if (found.empty())
        return false;
    out_ += asciiOnly(body.substr(0, found.front().start));
    for (std::size_t i = 0; i < found.size(); ++i) {
        out_ += asciiOnly(lineAt(body, found[i].start).text);
        out_ += kCrLf;
        if (found[i].closing) {
            out_ += asciiOnly(body.substr(found[i].next));
            break;
        }
        const std::size_t end = i + 1 < found.size() ? found[i + 1].start : body.size();
        std::string_view part = body.substr(found[i].next, end - found[i].next);
        // The line break before a delimiter is the delimiter's.
        bool delimiterBreak = false;
        if (i + 1 < found.size() && part.ends_with('\n')) {
            part.remove_suffix(part.ends_with("\r\n") ? 2 : 1);
            delimiterBreak = true;
        }
        entity(part, childType, false);
        if (delimiterBreak)
            out_ += kCrLf;
    }
    return true;
}

std::string SevenBitWriter::encodedLeaf(std::string_view body, bool text)
{
    // Quoted-printable would hide the lines of UU blocks inside a text.
    const std::vector<std::string> bodyLines = splitLines(body);
    const bool uu = std::any_of(bodyLines.begin(), bodyLines.end(),
                                [](const std::string& line) { return isUUBeginLine(line); });
    std::vector<std::string> encoded;
    const auto take = [&encoded](std::string_view line) { encoded.emplace_back(line); };
    if (text && !uu) {
        quotedPrintableEncodeExactLines(body, take);
    } else {
        base64EncodeLines(body, take);
    }
    // Every line ends with its break: the encoding says where the contents
    // end, a soft break included.
    for (const std::string& line : encoded) {
        out_ += line;
        out_ += kCrLf;
    }
    return text && !uu ? "quoted-printable" : "base64";
}

}  // namespace

}  // namespace mail

std::string mail::sevenBitMail(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    SevenBitWriter(out, 0).entity(text, "text/plain", true);
    return out;
}
