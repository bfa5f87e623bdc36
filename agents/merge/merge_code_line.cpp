#include "agents/merge/merge_code_line.h"

namespace merge {

std::vector<MergeCodeSpan> findMergeCodes(std::string_view line)
{
    std::vector<MergeCodeSpan> spans;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = line.find("<<", from);
        if (open == std::string_view::npos)
            break;
        // The closing mark is looked for after the opening one: a ">>"
        // earlier in the line (a quoted reply, say) is ordinary text.
        const std::size_t close = line.find(">>", open + 2);
        if (close == std::string_view::npos)
            break;
        spans.push_back({open, close, std::string(line.substr(open + 2, close - open - 2))});
        from = close + 2;
    }
    return spans;
}

std::optional<MergeCommand> splitMergeCode(std::string_view inner)
{
    const std::size_t tilde = inner.find('~');
    if (tilde == std::string_view::npos)
        return std::nullopt;
    return MergeCommand{std::string(inner.substr(0, tilde)), std::string(inner.substr(tilde + 1))};
}

std::string replaceMergeCodes(std::string_view line, const std::vector<MergeCodeSpan>& spans,
                              const std::vector<std::string>& values)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        result += line.substr(from, spans[i].open - from);
        result += values[i].empty() ? noValueText : std::string_view(values[i]);
        from = spans[i].close + 2;
    }
    result += line.substr(from);
    return result;
}

std::string upperAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

}  // namespace merge
