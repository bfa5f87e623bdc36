#include "agents/merge/merge_codes.h"

#include "agents/merge/merge_code_line.h"
#include "agents/merge/merge_values.h"

namespace merge {
namespace {

std::optional<MergeCommand> readCommand(const MergeCodeSpan& span, const MergeContext& context)
{
    logStep(context, span.inner);
    auto code = splitMergeCode(span.inner);
    if (code)
        logStep(context, "Merge Template the command is: " + code->command + " the param is: " + code->parameter);
    return code;
}

std::string bodyCodeValue(const MergeCommand& code, const TmsMessage& incoming,
                          const MergeContext& context)
{
    const std::string command = upperAscii(code.command);
    if (command == "REPLYHEADER")
        return replyHeaderValue(incoming, code.parameter);
    if (command == "REPLYFIELD")
        return replyFieldValue(incoming, code.parameter).value;
    if (command == "SYSTEM")
        return systemValue(code.parameter, context);
    return {};  // EXPRESSION, SCRIPTCOMMAND, SCRIPT and unknown commands
}

// The value of each code of a line, left to right; a code without "~" has
// none. `valueOf` gives (and logs) the value of a command.
template <typename ValueOf>
std::vector<std::string> codeValues(const std::vector<MergeCodeSpan>& spans, const MergeContext& context,
                                    ValueOf valueOf)
{
    std::vector<std::string> values;
    values.reserve(spans.size());
    for (const MergeCodeSpan& span : spans) {
        const auto code = readCommand(span, context);
        values.push_back(code ? valueOf(*code) : std::string());
    }
    return values;
}

void expandBodyLine(std::string& line, const TmsMessage& incoming, const MergeContext& context)
{
    const std::vector<MergeCodeSpan> spans = findMergeCodes(line);
    if (spans.empty())
        return;
    const auto values = codeValues(spans, context, [&](const MergeCommand& code) {
        std::string value = bodyCodeValue(code, incoming, context);
        logStep(context, "the result of the SYSTEM merge code was  " + value);
        return value;
    });
    line = replaceMergeCodes(line, spans, values);
    logStep(context, "the newline reads  " + line);
}

// Only REPLYFIELD is evaluated in header lines. A line is rewritten, all its
// codes at once, only when a "To:" line (this one or an earlier one) has set
// the override.
void expandHeaderLine(std::string& line, const TmsMessage& incoming, std::string& toOverride,
                      const MergeContext& context)
{
    const std::vector<MergeCodeSpan> spans = findMergeCodes(line);
    if (spans.empty())
        return;
    const bool toLine = upperAscii(line.substr(0, 3)) == "TO:";
    const auto values = codeValues(spans, context, [&](const MergeCommand& code) {
        std::string value;
        if (upperAscii(code.command) == "REPLYFIELD") {
            const ReplyField field = replyFieldValue(incoming, code.parameter);
            value = field.value;
            if (field.matched && toLine)
                toOverride = value;
        }
        logStep(context, "the result of the REPLYFIELD merge code was  " + value);
        return value;
    });
    if (toOverride.empty())
        return;
    line = replaceMergeCodes(line, spans, values);
    logStep(context, "the newline reads  " + line);
}

}  // namespace

void expandMergeCodes(TmsMessage& outgoing, const TmsMessage& incoming, std::string& toOverride,
                      const MergeContext& context)
{
    toOverride.clear();
    for (std::string& line : outgoing.Body())
        expandBodyLine(line, incoming, context);
    for (std::string& line : outgoing.Headers().lines())
        expandHeaderLine(line, incoming, toOverride, context);
}

}  // namespace merge

void ProccessMergeCodes(TmsMessage& outgoing, const TmsMessage& incoming, std::string& toOverride,
                        const merge::MergeAccount& account, const merge::MergeLog& log)
{
    merge::MergeContext context;
    context.variant = merge::MergeVariant::Processor;
    context.account = account;
    context.log = log;
    merge::expandMergeCodes(outgoing, incoming, toOverride, context);
}

void ExpandMergeCodes(TmsMessage& templateMessage, const TmsMessage& source, std::string& toOverride,
                      const merge::MergeLog& log)
{
    merge::MergeContext context;
    context.variant = merge::MergeVariant::Preview;
    context.log = log;
    merge::expandMergeCodes(templateMessage, source, toOverride, context);
}
