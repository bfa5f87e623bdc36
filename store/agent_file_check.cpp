#include "store/agent_file_check.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "store/ini_snapshot.h"
#include "tables/text_util.h"

namespace store {

namespace {

constexpr const char* kMain = "MAIN";

bool blank(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool holdsAnAgentSection(const IniSnapshot& file)
{
    for (const char* section :
         {kMain, "HEADER", "CONDITION", "VALUE", "ACTIONPARAM1", "ACTIONPARAM2", "ACTIONPARAM3"})
        if (file.HasSection(section))
            return true;
    return false;
}

std::string typeProblem(const std::string& type)
{
    if (type.empty())
        return "no AgentType in [MAIN]";
    const std::string kind = tables::upperCase(type);
    if (kind == kMessageAgent || kind == kIntervalAgent || kind == kFunctionAgent)
        return {};
    return "unknown agent type \"" + type + "\"";
}

// A count the entries it names do not bear out: an entry is there when all
// of its three keys are, as the configuration manager writes them. Entries
// past the count are left over from a longer agent and are no fault.
std::string countProblem(const IniSnapshot& file, const char* countKey, std::initializer_list<const char*> sections)
{
    const std::string text = file.ReadString(kMain, countKey);
    int count = 0;
    if (!text.empty() && !platform::ParseIniInteger(text, count))
        return std::string(countKey) + " \"" + text + "\" is not a number";
    int found = 0;
    for (int i = 1; i <= std::min(count, kMaxAgentEntries); ++i) {
        const std::string key = "Entry" + std::to_string(i);
        if (std::all_of(sections.begin(), sections.end(),
                        [&](const char* section) { return file.HasKey(section, key); }))
            ++found;
    }
    if (count >= 0 && found == count)
        return {};
    return std::string(countKey) + " says " + std::to_string(count) + ", " + std::to_string(found) + " found";
}

void add(std::vector<std::string>& problems, std::string problem)
{
    if (!problem.empty())
        problems.push_back(std::move(problem));
}

}  // namespace

CheckedAgentFile ReadCheckedAgentFile(const std::string& path)
{
    CheckedAgentFile checked;
    const auto existing = platform::FindIgnoreCase(path);
    if (!existing) {
        checked.problems.push_back("missing");
        return checked;
    }
    if (platform::DirectoryExists(*existing)) {
        checked.problems.push_back("not an agent file (a folder)");
        return checked;
    }
    // The caller names the file: the reason alone is said.
    std::string reason;
    const auto read = platform::TryReadRegularFile(*existing, platform::kIniFileLimit, reason);
    if (!read) {
        checked.problems.push_back("not readable: " + reason);
        return checked;
    }
    const std::string& bytes = *read;
    const IniSnapshot file = IniSnapshot::OfText(bytes);
    checked.agent = ReadAgentFile(file);
    if (blank(bytes))
        checked.problems.push_back("not an agent file (empty)");
    else if (!holdsAnAgentSection(file))
        checked.problems.push_back("not an agent file");
    else if (!file.HasSection(kMain))
        checked.problems.push_back("no [MAIN] section");
    else
        add(checked.problems, typeProblem(checked.agent.type));
    if (!checked.problems.empty() || tables::upperCase(checked.agent.type) != kMessageAgent)
        return checked;
    add(checked.problems, countProblem(file, "TriggerCount", {"HEADER", "CONDITION", "VALUE"}));
    add(checked.problems, countProblem(file, "ActionCount", {"ACTIONPARAM1", "ACTIONPARAM2", "ACTIONPARAM3"}));
    return checked;
}

}  // namespace store
