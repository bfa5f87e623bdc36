// The writer's form for a message read as MIME parts: the parts nest as they
// were read and keep their own header lines; the body and the attachments
// go out from what the message holds now.
#include <algorithm>

#include "mail/charset_conversion.h"
#include "mail/header_encoding.h"
#include "mail/header_folding.h"
#include "mail/mail_error.h"
#include "mail/message_encoder.h"
#include "mail/mime_fields.h"
#include "mail/text_case.h"

namespace {

// A type or disposition field that goes out as it was read: ASCII lines
// that a server takes.
bool writableAsRead(const std::vector<std::string>& headers, std::string_view field)
{
    const std::vector<std::string> lines = mail::fieldLines(headers, field);
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return mail::isAscii(line) && line.size() <= mail::kLongestHeaderLine;
    });
}

std::string rawField(const std::vector<std::string>& headers, std::string_view field)
{
    return TmsHeaders(mail::fieldLines(headers, field)).GetRawFieldValue(field);
}

// A body line that began with a delimiter would end the part early.
bool bodyHoldsDelimiter(const std::vector<std::string>& body, const std::string& boundary)
{
    const std::string delimiter = "--" + boundary;
    return std::any_of(body.begin(), body.end(),
                       [&](const std::string& line) { return line.compare(0, delimiter.size(), delimiter) == 0; });
}

}  // namespace

void TmsCustomEncoder::writeParts(mail::MimePart& root)
{
    settleBoundaries(root);
    writePartFields(root);
    writeLine("");
    writePartContents(root, true);
}

void TmsCustomEncoder::settleBoundaries(mail::MimePart& part)
{
    if (part.kind != mail::MimePart::Kind::Multipart || part.source)
        return;  // a part written as it was read keeps its own boundaries
    if (part.boundary.empty() || bodyHoldsDelimiter(message().Body(), part.boundary)) {
        const std::string fresh = freshBoundary(part.boundary);
        for (std::string& line : part.headers) {
            const std::size_t at = part.boundary.empty() ? std::string::npos : line.find(part.boundary);
            if (at != std::string::npos) {
                line.replace(at, part.boundary.size(), fresh);
                break;
            }
        }
        part.boundary = fresh;
    }
    for (mail::MimePart& child : part.children)
        settleBoundaries(child);
}

void TmsCustomEncoder::writePartFields(const mail::MimePart& part)
{
    switch (part.kind) {
    case mail::MimePart::Kind::Multipart:
        if (part.headers.empty())
            writeLine("Content-Type: " + part.type + "; boundary=\"" + part.boundary + "\"");
        else
            writeFields(part.headers, {});
        break;
    case mail::MimePart::Kind::Body:
        writeTextContentLines(part.type);
        writeFields(part.headers, {"Content-Type", "Content-Transfer-Encoding"});
        break;
    case mail::MimePart::Kind::Attachment:
        writeAttachmentFields(part, message().Attachments().Items(part.partId));
        break;
    }
}

void TmsCustomEncoder::writeAttachmentFields(const mail::MimePart& part, const TmsAttItem& item)
{
    // An item read has a name: "att.0" when its part had none.
    const bool added = part.readName.empty();
    const bool asRead = !added && item.ContentType() == part.readType && item.FileName() == part.readName &&
                        writableAsRead(part.headers, "Content-Type") &&
                        writableAsRead(part.headers, "Content-Disposition");
    if (asRead) {
        writeFields(part.headers, {}, &item);
        return;
    }
    // Written from the item: a new one, one changed since it was read, or
    // one whose fields no server would take as they stand. A name goes out
    // only where the part had one.
    const std::string typeValue = rawField(part.headers, "Content-Type");
    const std::string disposition = rawField(part.headers, "Content-Disposition");
    const bool named = added || item.FileName() != part.readName ||
                       !mail::fileNameParam("name", typeValue).empty() ||
                       !mail::fileNameParam("filename", disposition).empty();
    const std::string dispositionType = disposition.empty() ? "attachment" : mail::ContentTypeToken(disposition);
    const std::string name = mail::fileNamePart(item.FileName());
    if (named) {
        writeEncodedHeader("Content-Type: " + item.ContentType() + "; ", "name=\"" + name + "\"",
                           mail::typeNameParameter(name));
        writeTransferEncoding(item);
        writeEncodedHeader("Content-Disposition: " + dispositionType + "; ", "filename=\"" + name + "\"",
                           mail::dispositionNameParameter(name));
    } else {
        writeHeaderLine("Content-Type: " + item.ContentType(), mail::kLongestHeaderLine);
        writeTransferEncoding(item);
        if (!disposition.empty())
            writeLine("Content-Disposition: " + dispositionType);
    }
    writeFields(part.headers, {"Content-Type", "Content-Transfer-Encoding", "Content-Disposition"});
}

void TmsCustomEncoder::writePartContents(const mail::MimePart& part, bool top)
{
    switch (part.kind) {
    case mail::MimePart::Kind::Body:
        writeBodyText();
        return;
    case mail::MimePart::Kind::Attachment:
        writeContents(message().Attachments().Items(part.partId));
        return;
    case mail::MimePart::Kind::Multipart:
        break;
    }
    if (part.source) {
        // Signed text goes out byte for byte, line ends made CR LF, as the
        // signature was made over it.
        for (const std::string& line : mail::splitLines(*part.source))
            writeLine(line);
        return;
    }
    if (top) {
        writeLine(mail::resourceText(mail::kMultipartPreamble));
        writeLine("");
    }
    for (const mail::MimePart& child : part.children) {
        writeLine("--" + part.boundary);
        writePartFields(child);
        writeLine("");
        writePartContents(child, false);
        // The line break before a delimiter is the delimiter's: text
        // written as it was read ends where it ended.
        if (!child.source)
            writeLine("");
    }
    writeLine("--" + part.boundary + "--");
}
