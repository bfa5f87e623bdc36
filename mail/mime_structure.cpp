#include "mail/mime_structure.h"

#include <functional>

#include "mail/attachments.h"
#include "mail/headers.h"

namespace mail {

std::size_t contentsHash(std::string_view contents) { return std::hash<std::string_view>{}(contents); }

std::size_t bodyHash(const std::vector<std::string>& body)
{
    std::string text;
    for (const std::string& line : body)
        text += line + "\n";
    return contentsHash(text);
}

std::vector<std::string> fieldLines(const std::vector<std::string>& headers, std::string_view name)
{
    std::vector<std::string> found;
    bool inField = false;
    for (const std::string& line : headers) {
        const bool folded = !line.empty() && (line.front() == ' ' || line.front() == '\t');
        inField = folded ? inField : headerLineMatches(line, name);
        if (inField)
            found.push_back(line);
    }
    return found;
}

namespace {

// Matches the parts of the read tree with what the message holds now.
class PartMatcher {
public:
    PartMatcher(const std::vector<std::string>& body, const TmsAttList& attachments)
        : body_(body), attachments_(attachments), placed_(static_cast<std::size_t>(attachments.Count()), false)
    {
    }

    // The part as it is to be written; `whole` turns false when anything
    // inside it is gone or changed.
    std::optional<MimePart> match(const MimePart& part, bool& whole)
    {
        switch (part.kind) {
        case MimePart::Kind::Body:
            return matchBody(part, whole);
        case MimePart::Kind::Attachment:
            return matchAttachment(part, whole);
        case MimePart::Kind::Multipart:
            break;
        }
        MimePart written = part;
        written.children.clear();
        bool inside = true;
        for (const MimePart& child : part.children)
            if (std::optional<MimePart> kept = match(child, inside))
                written.children.push_back(std::move(*kept));
        if (!inside)
            written.source.reset();
        whole = whole && inside;
        if (written.children.empty())
            return std::nullopt;
        return written;
    }

    bool bodyPlaced() const { return bodyPlaced_; }

    // The attachments no part of the tree holds, as parts of their own.
    std::vector<MimePart> unplaced() const
    {
        std::vector<MimePart> parts;
        for (std::size_t i = 0; i < placed_.size(); ++i)
            if (!placed_[i]) {
                MimePart part;
                part.partId = static_cast<int>(i);
                part.type = attachments_.Items(part.partId).ContentType();
                parts.push_back(std::move(part));
            }
        return parts;
    }

private:
    std::optional<MimePart> matchBody(const MimePart& part, bool& whole)
    {
        if (body_.empty() || bodyPlaced_) {
            whole = false;
            return std::nullopt;
        }
        bodyPlaced_ = true;
        whole = whole && bodyHash(body_) == part.contentsHash;
        return part;
    }

    std::optional<MimePart> matchAttachment(const MimePart& part, bool& whole)
    {
        for (int i = 0; i < attachments_.Count(); ++i) {
            const TmsAttItem& item = attachments_.Items(i);
            if (placed_[static_cast<std::size_t>(i)] || part.partId == 0 || item.PartId() != part.partId)
                continue;
            placed_[static_cast<std::size_t>(i)] = true;
            whole = whole && item.ContentType() == part.readType && item.FileName() == part.readName &&
                    contentsHash(item.Contents()) == part.contentsHash;
            MimePart written = part;
            written.partId = i;
            return written;
        }
        whole = false;
        return std::nullopt;
    }

    const std::vector<std::string>& body_;
    const TmsAttList& attachments_;
    std::vector<bool> placed_;
    bool bodyPlaced_ = false;
};

}  // namespace

std::optional<MimePart> partsToWrite(const MimePart& read, const std::vector<std::string>& body,
                                     const TmsAttList& attachments)
{
    PartMatcher matcher(body, attachments);
    bool whole = true;
    std::optional<MimePart> tree = matcher.match(read, whole);
    std::vector<MimePart> added = matcher.unplaced();
    if (!body.empty() && !matcher.bodyPlaced()) {
        MimePart text;
        text.kind = MimePart::Kind::Body;
        text.type = "text/plain";
        added.insert(added.begin(), std::move(text));
    }
    if (added.empty())
        return tree;
    if (!tree || tree->type != "multipart/mixed" || tree->source) {
        MimePart mixed;
        mixed.kind = MimePart::Kind::Multipart;
        mixed.type = "multipart/mixed";
        if (tree)
            mixed.children.push_back(std::move(*tree));
        tree = std::move(mixed);
    }
    auto& children = tree->children;
    if (!added.empty() && added.front().kind == MimePart::Kind::Body) {
        children.insert(children.begin(), std::move(added.front()));
        added.erase(added.begin());
    }
    for (MimePart& part : added)
        children.push_back(std::move(part));
    return tree;
}

}  // namespace mail
