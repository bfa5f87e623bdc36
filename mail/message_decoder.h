#pragma once
// Readers of mail text: the header block into the message's properties,
// then the body and attachments by the MIME fields, or as text with UU
// blocks for non-MIME mail. Nothing in the content makes a load fail: a
// structure or coding the reader cannot follow leaves an explanation in the
// body and the whole source attached as "original.eml".

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mail/line_stream.h"
#include "mail/message.h"
#include "mail/mime_fields.h"
#include "platform/event_pump.h"

class TmsArticle;

class TmsCustomDecoder {
public:
    // The source is read in place: it must outlive the decoder unchanged.
    TmsCustomDecoder(TmsCustomMessage& message, std::string_view source);
    virtual ~TmsCustomDecoder() = default;
    TmsCustomDecoder(const TmsCustomDecoder&) = delete;
    TmsCustomDecoder& operator=(const TmsCustomDecoder&) = delete;

    // Reads the whole source into the message.
    void Decode();

private:
    using AttachmentList = std::vector<std::unique_ptr<TmsAttItem>>;

    bool readLine(std::string_view& line);
    void readHeaderBlock(TmsHeaders& headers);
    void readBody();
    void readText();
    bool tryReadUUBlocks(std::size_t afterBeginLine, std::string_view beginLine);
    void readUUBlocks(std::string_view beginLine, AttachmentList& found);
    void readMime();
    void readSingleText(const std::string& typeValue);
    void readSingleAttachment(const std::string& typeValue);
    void readMultipart(const std::string& typeValue);
    // Each returns the line that ended what it read (a delimiter of an
    // open multipart); nothing when the data ended.
    std::optional<std::string_view> readParts(mail::MimePart& multipart);
    std::optional<std::string_view> readPart(mail::MimePart& part, const mail::MimePart& parent);
    std::optional<std::string_view> readNestedMultipart(mail::MimePart& part, const std::string& typeValue);
    std::optional<std::string_view> readBodyPart(mail::MimePart& part, const std::string& typeValue,
                                                 const mail::TransferEncoding& encoding);
    std::optional<std::string_view> readAttachmentPart(mail::MimePart& part, const std::string& typeValue,
                                                       const mail::TransferEncoding& encoding, bool alternative,
                                                       std::optional<std::string_view> endedInHeaders);
    std::optional<std::string_view> readPartContents(TmsAttItem& item, const mail::TransferEncoding& encoding);
    // An item for a part, named and typed as the part declares itself.
    std::unique_ptr<TmsAttItem> partItem(const std::string& typeValue, const std::string& disposition,
                                         const mail::TransferEncoding& encoding, bool alternative) const;
    void addPartItem(mail::MimePart& part, std::unique_ptr<TmsAttItem> item);
    bool endsPart(std::string_view line) const;
    bool closesPart(std::string_view line) const;
    void takeTextCharSet(std::string_view typeValue, mail::AttEncoding kind);
    std::string attachmentName(std::string_view wanted, std::string_view fallbackPrefix) const;
    void keepSourceAfterError(const std::string& message);

    TmsCustomMessage& message_;
    TLineStream lines_;
    TmsHeaders partHeaders_;
    std::size_t lineStart_ = 0;  // where the line read last begins
    // The delimiter ("--" + boundary) of every multipart open, outermost first.
    std::vector<std::string> delimiters_;
    bool leafRead_ = false;  // the first leaf part, the one that may be the body, was read
    int nextPartId_ = 1;
    bool treeWanted_ = false;
    std::size_t uuFailedUntil_ = 0;  // end of the last stretch that was no UU
    platform::PumpThrottle pump_;
};

class TmsMessageDecoder : public TmsCustomDecoder {
public:
    TmsMessageDecoder(TmsMessage& message, std::string_view source) : TmsCustomDecoder(message, source) {}
};

class TmsArticleDecoder : public TmsCustomDecoder {
public:
    TmsArticleDecoder(TmsArticle& article, std::string_view source);
};

namespace mail {

// True when a MIME-Version value says 1.0, comments and blanks aside
// ("1.0 (Mac OS X Mail 16.0 \\(3731.700.6\\))").
bool isMimeVersion1(std::string_view value);

// "begin 644 name": upper-cased it begins with "BEGIN", is longer than 8
// characters, and the three characters after "BEGIN" and blanks are a number.
bool isUUBeginLine(std::string_view line);

}  // namespace mail
