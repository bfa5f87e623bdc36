#include "manager/core/agent_delete_question.h"

#include <algorithm>

#include "manager/core/account_tree.h"

namespace manager {

int AccountsRunningAgent(ManagerTables& tables, const std::string& agentName)
{
    int accounts = 0;
    for (const TreeFolder& folder : ReadAccountTree(tables).folders)
        for (const TreeAccount& account : folder.accounts)
            if (std::any_of(account.agents.begin(), account.agents.end(),
                            [&](const TreeAgent& agent) { return agent.name == agentName; }))
                ++accounts;
    return accounts;
}

std::string AgentDeleteQuestion(int accounts)
{
    const std::string question = "Are you sure you want to delete this agent?";
    if (accounts <= 0)
        return question;
    return "This agent is attached to " + std::to_string(accounts) + (accounts == 1 ? " account" : " accounts") +
           ".  " + question;
}

}  // namespace manager
