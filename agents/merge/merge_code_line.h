#pragma once
// Finding the merge codes of a template line and putting values in their
// places.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merge {

// The text shown where a code gives no value.
inline constexpr std::string_view noValueText = "<no value provided>";

struct MergeCodeSpan {
    std::size_t open = 0;   // index of "<<"
    std::size_t close = 0;  // index of the ">>" that ends the code
    std::string inner;      // text between them
};

// Every code of the line, left to right: a code runs from a "<<" to the
// first ">>" after it, and the next code is looked for after its end.
std::vector<MergeCodeSpan> findMergeCodes(std::string_view line);

struct MergeCommand {
    std::string command;    // as written
    std::string parameter;  // as written (a name or a format keeps its case)
};

// Splits "command~parameter" at the first "~"; none without a "~".
std::optional<MergeCommand> splitMergeCode(std::string_view inner);

// The line with each code replaced by its value (values[i] for spans[i]),
// or by the no-value text where a value is empty. A value is put in as it
// stands: codes inside it are text.
std::string replaceMergeCodes(std::string_view line, const std::vector<MergeCodeSpan>& spans,
                              const std::vector<std::string>& values);

// ASCII upper case, as commands and keywords are compared.
std::string upperAscii(std::string_view text);

}  // namespace merge
