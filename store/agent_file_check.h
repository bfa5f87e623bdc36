#pragma once
// An agent file as the agent processor takes it: the agent as the readers
// give it, and what in the file cannot be used, each said in a few words for
// the status log ("no [MAIN] section", "TriggerCount says 3, 1 found"). The
// agent is read as ever whatever is said: a damaged file runs what it holds.

#include <string>
#include <vector>

#include "store/agent_file.h"

namespace store {

struct CheckedAgentFile {
    AgentDefinition agent;
    std::vector<std::string> problems;  // none when the file is sound; "missing" when there is none
};

// One reading of the file, found without regard to case.
CheckedAgentFile ReadCheckedAgentFile(const std::string& path);

}  // namespace store
