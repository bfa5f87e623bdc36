#pragma once
// The question asked before an agent is deleted: an agent that accounts run
// is named as such, with how many, since deleting it ends their runs.

#include <string>

namespace manager {

class ManagerTables;

// How many accounts of the account tree have the agent of this name
// attached (their AGENT exactly, as the agent processor reads it).
int AccountsRunningAgent(ManagerTables& tables, const std::string& agentName);

// "Are you sure you want to delete this agent?", after the sentence that
// says to how many accounts it is attached when it is.
std::string AgentDeleteQuestion(int accounts);

}  // namespace manager
