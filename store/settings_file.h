#pragma once
// One reading of the settings file: its text, or why the file that is there
// cannot be used. A missing file is no fault: every key has its default, as
// on a first start. A file that cannot be read, that holds NUL bytes, or
// that is not a settings file is refused whole, so that no key is taken from
// a damaged one, and the programs say so in their logs.

#include <string>

namespace store {

struct SettingsFileText {
    std::string path;   // the file (found without regard to case)
    std::string text;   // empty when the file is missing or refused
    std::string fault;  // why the file there is refused; empty otherwise
};

// fileName: a name without "/" lies in the settings folder.
SettingsFileText ReadSettingsFile(const std::string& fileName);

// The status log line for a refused file: which file, why, and that the
// defaults serve instead.
std::string RefusedSettingsText(const SettingsFileText& file);

}  // namespace store
