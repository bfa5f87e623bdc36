#include "mail/message_decoder.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <new>
#include <optional>

#include "mail/article.h"
#include "mail/base64_coding.h"
#include "mail/charset_conversion.h"
#include "mail/mail_error.h"
#include "mail/quoted_printable.h"
#include "mail/safe_file_name.h"
#include "mail/text_case.h"
#include "mail/uu_coding.h"
#include "platform/rtf_text.h"

namespace mail {

bool isMimeVersion1(std::string_view value)
{
    std::string version;
    int depth = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (depth > 0 && c == '\\')
            ++i;  // a quoted character of the comment
        else if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (depth == 0 && c != ' ' && c != '\t')
            version += c;
    }
    return version == "1.0";
}

bool isUUBeginLine(std::string_view line)
{
    if (line.size() <= 8 || !startsWithNoCase(line, "BEGIN"))
        return false;
    const std::string rest = trimmed(line.substr(5));
    const std::string_view token = std::string_view(rest).substr(0, 3);
    std::size_t i = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
    if (i == token.size())
        return false;
    for (; i < token.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(token[i])))
            return false;
    return true;
}

}  // namespace mail

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Asked for every line of every part: the first character, which coded
// lines seldom begin with, settles nearly all of them without a call.
bool startsWith(std::string_view line, std::string_view prefix)
{
    return line.size() >= prefix.size() && (prefix.empty() || line.front() == prefix.front()) &&
           line.substr(0, prefix.size()) == prefix;
}

// A delimiter line may carry blanks after the boundary.
bool isDelimiter(std::string_view line, std::string_view boundary)
{
    return startsWith(line, boundary) && mail::trimmed(line.substr(boundary.size())).empty();
}

bool isClosing(std::string_view line, std::string_view boundary)
{
    return startsWith(line, boundary) && mail::trimmed(line.substr(boundary.size())) == "--";
}

// The name of a UU begin line: after "begin 600 ", quoted or up to a blank.
std::string uuBlockName(std::string_view beginLine)
{
    const std::string_view rest = beginLine.size() > 10 ? beginLine.substr(10) : std::string_view();
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        return close == std::string_view::npos ? std::string() : std::string(rest.substr(1, close - 1));
    }
    return std::string(rest.substr(0, rest.find(' ')));
}

// The charset a text part declares; "" when it names none.
std::string charSetOf(std::string_view typeValue) { return mail::GetHeaderParam("charset", typeValue); }

// Text lines of a body as UTF-8, from the charset their part declares.
void linesToUtf8(std::vector<std::string>& lines, std::size_t from, std::string_view charset)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        lines[i] = mail::declaredTextToUtf8(lines[i], charset);
}

// A text part's type with the charset its bytes are in, so the part goes out
// labelled as it came; other types as they are. The name is written into
// mail again, so only a name made of the characters of charset names is.
std::string typeWithCharSet(std::string_view type, std::string_view partType)
{
    const std::string charset = charSetOf(partType);
    if (!mail::startsWithNoCase(type, "text/") || !mail::isCharsetName(charset) ||
        type.find(';') != std::string_view::npos)
        return std::string(type);
    return std::string(type) + "; charset=\"" + charset + "\"";
}

// A line of a part's header block: a field ("Name:") or its continuation.
// Any other line is the part's first content line (its blank line missing).
bool isHeaderLine(std::string_view line)
{
    if (line.front() == ' ' || line.front() == '\t')
        return true;
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos &&
           std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return c > ' ' && c < 127; });
}

// The fields of the message's header block that describe its content;
// the writer writes them, the other fields stay in Headers.
std::vector<std::string> topContentFields(const TmsHeaders& headers)
{
    std::vector<std::string> fields = mail::fieldLines(headers.lines(), "Content-Type");
    for (std::string& line : mail::fieldLines(headers.lines(), "Content-Disposition"))
        fields.push_back(std::move(line));
    return fields;
}

// The line break before a delimiter belongs to the delimiter, and the writer
// puts an empty line after every attachment besides: neither is content.
void dropDelimiterBreak(std::vector<std::string>& lines, int upTo = 1)
{
    for (; upTo > 0 && !lines.empty() && lines.back().empty(); --upTo)
        lines.pop_back();
}

// Room for what `raw` bytes of coded content give, made at once: a large
// attachment that grew as it was read would be copied again and again and
// held twice meanwhile.
void reserveFor(std::string& contents, const mail::TransferEncoding& encoding, std::size_t raw)
{
    contents.reserve(contents.size() + (encoding.kind == mail::AttEncoding::Base64 ? raw / 4 * 3 + 3 : raw));
}

// Hands a part's lines on as they are read, so a large part is not held
// twice (raw and decoded). Empty lines wait: the last of them may turn out
// to be the delimiter's and are dropped when the part ends.
class HeldBackLines {
public:
    explicit HeldBackLines(std::function<void(std::string_view)> take) : take_(std::move(take)) {}
    void add(std::string_view line)
    {
        if (line.empty()) {
            ++empty_;
            return;
        }
        flush();
        take_(line);
    }
    // The part has ended; up to `drop` of the waiting empty lines go.
    void finish(std::size_t drop)
    {
        empty_ -= std::min(empty_, drop);
        flush();
    }

private:
    void flush()
    {
        for (; empty_ > 0; --empty_)
            take_({});
    }

    std::function<void(std::string_view)> take_;
    std::size_t empty_ = 0;
};

}  // namespace

TmsArticleDecoder::TmsArticleDecoder(TmsArticle& article, std::string_view source)
    : TmsCustomDecoder(article, source)
{
}

TmsCustomDecoder::TmsCustomDecoder(TmsCustomMessage& message, std::string_view source)
    : message_(message), lines_(source)
{
}

bool TmsCustomDecoder::readLine(std::string_view& line)
{
    pump_.tick();
    lineStart_ = lines_.Position();
    return lines_.ReadLine(line);
}

void TmsCustomDecoder::readHeaderBlock(TmsHeaders& headers)
{
    // A line that is neither a field nor its continuation is the first line
    // of the text, its blank line missing, as other readers take it. A
    // mailbox's "From " line is the envelope, no field, wherever a delivery
    // program put it: kept, it would stand amid the fields of the message
    // written again.
    headers.Clear();
    std::string_view line;
    while (readLine(line) && !line.empty()) {
        if (line.starts_with("From "))
            continue;
        if (!isHeaderLine(line)) {
            lines_.Seek(lineStart_);
            break;
        }
        headers.Add(std::string(line));
    }
}

void TmsCustomDecoder::Decode()
{
    // The part tree tells how one message read whole nests: read on top of
    // what a message held already, the message is written from its lists.
    treeWanted_ = message_.Body().empty() && message_.Attachments().Count() == 0;
    message_.SetPartTree(std::nullopt);
    TmsHeaders headers;
    readHeaderBlock(headers);
    message_.ReadHeadersTolerantly(headers);
    try {
        // Multipart mail is MIME also where the sender left the version out.
        if (mail::isMimeVersion1(headers.GetFieldValue("MIME-VERSION")) ||
            mail::startsWithNoCase(mail::ContentTypeToken(headers.GetFieldValue("Content-type")), "multipart/"))
            readMime();
        else
            readText();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // Whatever the content holds, the message stays readable.
        keepSourceAfterError(error.what());
    }
}

void TmsCustomDecoder::keepSourceAfterError(const std::string& message)
{
    auto& body = message_.Body();
    body.push_back("The following error has been occured while processing the message:");
    body.push_back(message);
    body.push_back("The original message will be stored as an attachment");
    try {
        auto item = std::make_unique<TmsAttItem>();
        item->SetFileName("original.eml");
        item->SetContentType("message/rfc822");
        item->SetEncoding(mail::AttEncoding::None);
        item->Contents() = lines_.Source();
        message_.Attachments().Add(std::move(item));
    } catch (const std::exception&) {
        // Without memory for the copy the explanation alone stays.
    }
}

std::string TmsCustomDecoder::attachmentName(std::string_view wanted, std::string_view fallbackPrefix) const
{
    std::string name = mail::safeAttachmentName(wanted);
    if (name.empty())
        name = std::string(fallbackPrefix) + std::to_string(message_.Attachments().Count());
    return name;
}

void TmsCustomDecoder::readText()
{
    auto& body = message_.Body();
    const std::size_t firstNew = body.size();
    std::string_view line;
    while (readLine(line)) {
        if (mail::isUUBeginLine(line) && tryReadUUBlocks(lines_.Position(), line)) {
            if (body.size() > firstNew && body.back().empty())
                body.pop_back();  // the writer's empty line before "begin"
            break;
        }
        body.emplace_back(line);
    }
    // Mail without MIME may still name its charset.
    linesToUtf8(body, firstNew, charSetOf(message_.Headers().GetFieldValue("Content-type")));
}

bool TmsCustomDecoder::tryReadUUBlocks(std::size_t afterBeginLine, std::string_view beginLine)
{
    // A begin line inside a stretch that failed already would fail the same
    // way; not trying again keeps a load linear.
    if (afterBeginLine <= uuFailedUntil_)
        return false;
    AttachmentList found;
    try {
        readUUBlocks(beginLine, found);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Not UU after all ("Begin 100 days"): the line is text.
        uuFailedUntil_ = lines_.Position();
        lines_.Seek(afterBeginLine);
        return false;
    }
    for (auto& item : found)
        message_.Attachments().Add(std::move(item));
    message_.SetEncoding(meUU);
    return true;
}

void TmsCustomDecoder::readUUBlocks(std::string_view beginLine, AttachmentList& found)
{
    std::string_view line;
    for (;;) {
        auto item = std::make_unique<TmsAttItem>();
        std::string name = mail::safeAttachmentName(platform::ToUtf8(uuBlockName(beginLine)));
        if (name.empty())
            name = "att." + std::to_string(message_.Attachments().Count() + static_cast<int>(found.size()));
        item->SetFileName(name);
        bool ended = false;
        while (readLine(line)) {
            if (line == "`" || mail::equalsNoCase(line, "END")) {
                ended = true;
                break;
            }
            if (!line.empty())
                item->Contents() += mail::uuDecodeLine(line);
        }
        // A block that never ends was no UU block.
        if (!ended)
            throw mail::EInOutError("Unterminated UU block");
        found.push_back(std::move(item));
        bool another = false;
        while (!another && readLine(line))
            another = mail::isUUBeginLine(line);
        if (!another)
            return;
        beginLine = line;
    }
}

void TmsCustomDecoder::readMime()
{
    const std::string typeValue = message_.Headers().GetFieldValue("Content-type");
    const std::string type = mail::lowerCase(typeValue);
    const std::string token = mail::lowerCase(mail::ContentTypeToken(typeValue));
    // A body keeps the types of text the message's own content type can
    // name; other text (an invitation, a card) keeps its type as a part.
    const bool bodyText =
        token.empty() || token == "text/plain" || token == "text/html" || token == "text/rtf" ||
        token.find('/') == std::string::npos;
    if (mail::startsWithNoCase(token, "multipart/"))
        readMultipart(typeValue);
    else if (!type.empty() && type.find("text/") == std::string::npos)
        readSingleAttachment(typeValue);
    else if (!mail::GetHeaderParam("name", typeValue).empty() || !bodyText)
        readSingleAttachment(typeValue);
    else
        readSingleText(typeValue);
}

void TmsCustomDecoder::takeTextCharSet(std::string_view typeValue, mail::AttEncoding kind)
{
    if (kind == mail::AttEncoding::QuotedPrintable)
        message_.SetCharSet(csISO8859);
    // The declared charset wins, so the text keeps its label through a save.
    const std::string charSet = mail::lowerCase(mail::GetHeaderParam("charset", typeValue));
    if (charSet == "us-ascii") {
        message_.SetCharSet(csUSASCII);
        message_.SetDeclaredCharSet("");
    } else if (charSet == "iso-8859-1") {
        message_.SetCharSet(csISO8859);
        message_.SetDeclaredCharSet("");
    } else if (!charSet.empty()) {
        message_.SetDeclaredCharSet(charSet);
    }
}

void TmsCustomDecoder::readSingleText(const std::string& typeValue)
{
    const std::string token = mail::lowerCase(mail::ContentTypeToken(typeValue));
    if (token == "text/html" || token == "text/rtf")
        message_.SetContentType(token);
    const auto encoding = mail::transferEncodingOf(message_.Headers().GetFieldValue("Content-Transfer-Encoding"));
    auto& body = message_.Body();
    body.clear();
    takeTextCharSet(typeValue, encoding.kind);
    std::string_view line;
    if (encoding.kind == mail::AttEncoding::Base64) {
        std::string text;
        mail::Base64Decoder decoder;
        while (readLine(line)) {
            if (line.empty())
                continue;
            if (!encoding.uu)
                decoder.feed(line, text);
            else if (!mail::isUUBeginLine(line) && line != "`" && !mail::equalsNoCase(line, "end"))
                text += mail::uuDecodeLine(line);
        }
        decoder.finish(text);
        body = mail::splitLines(mail::declaredTextToUtf8(text, charSetOf(typeValue)));
        return;
    }
    if (encoding.kind == mail::AttEncoding::QuotedPrintable) {
        // The raw lines of a quoted-printable text are no UU lines.
        std::string text;
        mail::QuotedPrintableDecoder decoder;
        while (readLine(line))
            decoder.feed(line, text);
        decoder.finish(text);
        body = mail::splitLines(mail::declaredTextToUtf8(text, charSetOf(typeValue)));
        return;
    }
    std::vector<std::string> read;
    while (readLine(line)) {
        // UU blocks inside a MIME text make it a UU message after all.
        if (encoding.kind == mail::AttEncoding::None && mail::isUUBeginLine(line) &&
            tryReadUUBlocks(lines_.Position(), line)) {
            dropDelimiterBreak(read);
            break;
        }
        read.emplace_back(line);
    }
    linesToUtf8(read, 0, charSetOf(typeValue));
    body = std::move(read);
}

void TmsCustomDecoder::readSingleAttachment(const std::string& typeValue)
{
    const auto encoding = mail::transferEncodingOf(message_.Headers().GetFieldValue("Content-Transfer-Encoding"));
    std::unique_ptr<TmsAttItem> item =
        partItem(typeValue, message_.Headers().GetRawFieldValue("Content-Disposition"), encoding, false);
    try {
        std::string_view line;
        std::string& contents = item->Contents();
        if (encoding.kind != mail::AttEncoding::QuotedPrintable)  // decoded into a string of its own
            reserveFor(contents, encoding, lines_.Source().size() - lines_.Position());
        if (encoding.kind == mail::AttEncoding::Base64) {
            mail::Base64Decoder decoder;
            while (readLine(line) && line != ".") {
                if (line.empty())
                    continue;
                if (!encoding.uu)
                    decoder.feed(line, contents);
                else if (!mail::isUUBeginLine(line) && line != "`" && !mail::equalsNoCase(line, "end"))
                    contents += mail::uuDecodeLine(line);
            }
            decoder.finish(contents);
        } else if (encoding.kind == mail::AttEncoding::QuotedPrintable) {
            std::vector<std::string> read;
            while (readLine(line))
                read.emplace_back(line);
            contents = mail::quotedPrintableDecode(read);
        } else {
            while (readLine(line)) {
                contents += line;
                contents += kCrLf;
            }
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw EMessageParserError(mail::kAttachmentDecodeError);
    }
    mail::MimePart root;
    root.type = mail::lowerCase(mail::ContentTypeToken(typeValue));
    root.headers = topContentFields(message_.Headers());
    addPartItem(root, std::move(item));
    if (treeWanted_)
        message_.SetPartTree(std::move(root));
}

std::unique_ptr<TmsAttItem> TmsCustomDecoder::partItem(const std::string& typeValue, const std::string& disposition,
                                                       const mail::TransferEncoding& encoding, bool alternative) const
{
    auto item = std::make_unique<TmsAttItem>();
    std::string name = mail::safeAttachmentName(mail::fileNameParam("name", typeValue));
    if (name.empty())
        name = mail::safeAttachmentName(mail::fileNameParam("filename", disposition));
    item->SetFileName(attachmentName(name, alternative ? "_alt." : "att."));
    // The type the part declares, not the one its name would give.
    item->SetContentType(typeWithCharSet(mail::ContentTypeToken(typeValue), typeValue));
    item->SetEncoding(encoding.kind);
    return item;
}

void TmsCustomDecoder::addPartItem(mail::MimePart& part, std::unique_ptr<TmsAttItem> item)
{
    part.kind = mail::MimePart::Kind::Attachment;
    part.partId = nextPartId_++;
    part.readType = item->ContentType();
    part.readName = item->FileName();
    part.contentsHash = mail::contentsHash(item->Contents());
    item->SetPartId(part.partId);
    message_.Attachments().Add(std::move(item));
}

bool TmsCustomDecoder::endsPart(std::string_view line) const
{
    if (line.size() < 2 || line[0] != '-' || line[1] != '-')
        return false;
    return std::any_of(delimiters_.begin(), delimiters_.end(), [&](const std::string& delimiter) {
        return isDelimiter(line, delimiter) || isClosing(line, delimiter);
    });
}

bool TmsCustomDecoder::closesPart(std::string_view line) const
{
    return std::any_of(delimiters_.begin(), delimiters_.end(),
                       [&](const std::string& delimiter) { return isClosing(line, delimiter); });
}

void TmsCustomDecoder::readMultipart(const std::string& typeValue)
{
    mail::MimePart root;
    root.kind = mail::MimePart::Kind::Multipart;
    root.type = mail::lowerCase(mail::ContentTypeToken(typeValue));
    root.headers = topContentFields(message_.Headers());
    root.boundary = mail::GetHeaderParam("Boundary", typeValue);
    const std::size_t bodyStart = lines_.Position();
    delimiters_.assign(1, "--" + root.boundary);
    std::string_view line;
    bool found = false;
    while (!root.boundary.empty() && !found && readLine(line))
        found = isDelimiter(line, delimiters_.back());
    if (!found)
        throw EMessageParserError(mail::kBoundaryMissing);
    readParts(root);
    if (root.type == "multipart/signed")
        root.source = std::string(lines_.Source().substr(bodyStart));
    if (treeWanted_)
        message_.SetPartTree(std::move(root));
}

std::optional<std::string_view> TmsCustomDecoder::readParts(mail::MimePart& multipart)
{
    const std::string own = delimiters_.back();
    for (;;) {
        mail::MimePart part;
        const std::optional<std::string_view> ending = readPart(part, multipart);
        multipart.children.push_back(std::move(part));
        if (!ending || !isDelimiter(*ending, own))
            return ending;
    }
}

std::optional<std::string_view> TmsCustomDecoder::readPart(mail::MimePart& part, const mail::MimePart& parent)
{
    // A delimiter inside the header block ends a part that holds nothing.
    partHeaders_.Clear();
    std::optional<std::string_view> endedInHeaders;
    std::string_view line;
    while (!endedInHeaders && readLine(line) && !line.empty()) {
        if (endsPart(line)) {
            endedInHeaders = line;
        } else if (!isHeaderLine(line)) {
            lines_.Seek(lineStart_);
            break;
        } else {
            partHeaders_.Add(std::string(line));
        }
    }
    part.headers = partHeaders_.lines();
    std::string typeValue = partHeaders_.GetFieldValue("Content-type");
    if (typeValue.empty())
        typeValue = parent.type == "multipart/digest" ? "message/rfc822" : "text/plain";
    part.type = mail::lowerCase(mail::ContentTypeToken(typeValue));
    // Deeper than any mail program nests, a multipart is kept whole as one
    // part, delimiters and all: each level costs the reader stack.
    if (!endedInHeaders && mail::startsWithNoCase(part.type, "multipart/") &&
        !mail::GetHeaderParam("boundary", typeValue).empty() && delimiters_.size() < mail::kDeepestNesting)
        return readNestedMultipart(part, typeValue);
    const auto encoding = mail::transferEncodingOf(partHeaders_.GetFieldValue("Content-Transfer-Encoding"));
    const bool first = !leafRead_;
    leafRead_ = true;
    // The first part is the body when it is text without a name.
    if (first && !endedInHeaders && encoding.kind != mail::AttEncoding::Base64 &&
        (part.type == "text/plain" || part.type == "text/html") &&
        mail::fileNameParam("name", typeValue).empty() &&
        mail::fileNameParam("filename", partHeaders_.GetRawFieldValue("Content-Disposition")).empty())
        return readBodyPart(part, typeValue, encoding);
    return readAttachmentPart(part, typeValue, encoding, parent.type == "multipart/alternative", endedInHeaders);
}

std::optional<std::string_view> TmsCustomDecoder::readNestedMultipart(mail::MimePart& part,
                                                                      const std::string& typeValue)
{
    part.kind = mail::MimePart::Kind::Multipart;
    part.boundary = mail::GetHeaderParam("boundary", typeValue);
    const std::size_t bodyStart = lines_.Position();
    const std::string own = "--" + part.boundary;
    std::string_view line;
    bool found = false;
    // Its first delimiter comes before any of the enclosing parts'.
    while (!found && readLine(line)) {
        found = isDelimiter(line, own);
        if (!found && endsPart(line))
            break;
    }
    if (!found)
        throw EMessageParserError(mail::kBoundaryMissing);
    delimiters_.push_back(own);
    std::optional<std::string_view> ending = readParts(part);
    delimiters_.pop_back();
    // After its closing delimiter, lines up to the enclosing part's next
    // delimiter are no part's.
    if (ending && isClosing(*ending, own)) {
        ending.reset();
        while (!ending && readLine(line))
            if (endsPart(line))
                ending = line;
    }
    if (part.type == "multipart/signed") {
        const std::size_t end = ending ? lineStart_ : lines_.Source().size();
        part.source = std::string(lines_.Source().substr(bodyStart, end - bodyStart));
    }
    return ending;
}

std::optional<std::string_view> TmsCustomDecoder::readBodyPart(mail::MimePart& part, const std::string& typeValue,
                                                               const mail::TransferEncoding& encoding)
{
    part.kind = mail::MimePart::Kind::Body;
    auto& body = message_.Body();
    body.clear();
    takeTextCharSet(typeValue, encoding.kind);
    const bool quotedPrintable = encoding.kind == mail::AttEncoding::QuotedPrintable;
    std::vector<std::string> text;
    std::string decoded;
    mail::QuotedPrintableDecoder decoder;
    HeldBackLines held([&](std::string_view piece) {
        if (quotedPrintable)
            decoder.feed(piece, decoded);
        else
            text.emplace_back(piece);
    });
    std::optional<std::string_view> ending;
    std::string_view line;
    while (readLine(line)) {
        if (endsPart(line)) {
            ending = line;
            break;
        }
        held.add(line);
    }
    held.finish(ending ? 1 : 0);
    if (quotedPrintable) {
        decoder.finish(decoded);
        body = mail::splitLines(mail::declaredTextToUtf8(decoded, charSetOf(typeValue)));
    } else {
        linesToUtf8(text, 0, charSetOf(typeValue));
        body = std::move(text);
    }
    if (body.empty())
        body.emplace_back();
    part.contentsHash = mail::bodyHash(body);
    return ending;
}

std::optional<std::string_view> TmsCustomDecoder::readAttachmentPart(mail::MimePart& part,
                                                                     const std::string& typeValue,
                                                                     const mail::TransferEncoding& encoding,
                                                                     bool alternative,
                                                                     std::optional<std::string_view> endedInHeaders)
{
    std::unique_ptr<TmsAttItem> item =
        partItem(typeValue, partHeaders_.GetRawFieldValue("Content-Disposition"), encoding, alternative);
    std::optional<std::string_view> ending = endedInHeaders;
    if (!endedInHeaders) {
        try {
            ending = readPartContents(*item, encoding);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            throw EMessageParserError(mail::kAttachmentDecodeError);
        }
    }
    addPartItem(part, std::move(item));
    return ending;
}

std::optional<std::string_view> TmsCustomDecoder::readPartContents(TmsAttItem& item, const mail::TransferEncoding& encoding)
{
    std::string_view line;
    std::string& contents = item.Contents();
    reserveFor(contents, encoding, lines_.BytesBefore(delimiters_.back()));
    mail::Base64Decoder decoder;
    mail::QuotedPrintableDecoder quotedPrintable;
    HeldBackLines held([&](std::string_view text) {
        if (encoding.kind == mail::AttEncoding::QuotedPrintable) {
            quotedPrintable.feed(text, contents);
        } else {
            contents += text;
            contents += kCrLf;
        }
    });
    std::optional<std::string_view> ending;
    while (readLine(line)) {
        if (endsPart(line)) {
            ending = line;
            break;
        }
        if (encoding.kind != mail::AttEncoding::Base64) {
            held.add(line);
        } else if (line.empty()) {
            continue;
        } else if (!encoding.uu) {
            decoder.feed(line, contents);
        } else if (!mail::isUUBeginLine(line) && line != "`" && !mail::equalsNoCase(line, "end")) {
            contents += mail::uuDecodeLine(line);
        }
    }
    if (encoding.kind == mail::AttEncoding::Base64) {
        decoder.finish(contents);
        return ending;
    }
    held.finish(!ending ? 0 : closesPart(*ending) ? 1 : 2);
    if (encoding.kind == mail::AttEncoding::QuotedPrintable)
        quotedPrintable.finish(contents);
    return ending;
}
