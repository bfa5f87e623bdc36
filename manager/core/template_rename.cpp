#include "manager/core/template_rename.h"

#include <exception>
#include <utility>

#include "manager/core/agent_captions.h"
#include "manager/core/listed_files.h"
#include "manager/core/manager_error.h"
#include "store/agent_file.h"

namespace manager {

namespace {

using Parameters = std::vector<std::pair<int, std::string>>;

struct AgentReplies {
    std::string path;
    Parameters before;  // action number and the parameter naming the template
    Parameters after;
};

// The agents' replies that name folder + fileName, gathered before anything
// is renamed. A file the processor could not read runs no reply to mend.
std::vector<AgentReplies> repliesNaming(const std::string& agentsFolder, const std::string& folder,
                                        const std::string& fileName, const std::string& newFileName)
{
    std::vector<AgentReplies> found;
    for (const ListedFile& agent : ListFolder(agentsFolder, kAgentExtension)) {
        AgentReplies replies{agentsFolder + agent.fileName, {}, {}};
        std::vector<store::AgentAction> actions;
        try {
            actions = store::ReadAgentActions(replies.path);
        } catch (const std::exception&) {
            continue;
        }
        for (std::size_t j = 0; j < actions.size(); ++j) {
            const std::string& parameter = actions[j].parameter;
            if (UpperText(actions[j].name) != "AUTO-REPLY")
                continue;
            // As the processor finds it: a path, or a name in the templates folder.
            const bool path = parameter.find('/') != std::string::npos;
            if ((path ? parameter : folder + parameter) != folder + fileName)
                continue;
            const int number = static_cast<int>(j) + 1;
            replies.before.emplace_back(number, parameter);
            replies.after.emplace_back(number, path ? folder + newFileName : newFileName);
        }
        if (!replies.before.empty())
            found.push_back(std::move(replies));
    }
    return found;
}

}  // namespace

RenamedTemplate RenameTemplate(const std::string& templatesFolder, const std::string& agentsFolder,
                               const std::string& fileName, const std::string& newName)
{
    const std::vector<AgentReplies> replies =
        repliesNaming(agentsFolder, templatesFolder, fileName, newName + kTemplateExtension);
    RenamedTemplate renamed{
        RenameListedFile(templatesFolder, fileName, newName, kTemplateExtension, kTemplateRenameFailure), {}};
    if (renamed.fileName == fileName)
        return renamed;
    try {
        for (const AgentReplies& agent : replies) {
            store::WriteAgentActionParameters(agent.path, agent.after);
            renamed.agents.push_back(agent.path);
        }
    } catch (const std::exception&) {
        // Best effort back to where it was: the agents written, then the file.
        for (std::size_t i = 0; i < renamed.agents.size(); ++i) {
            try {
                store::WriteAgentActionParameters(replies[i].path, replies[i].before);
            } catch (const std::exception&) {
            }
        }
        try {
            const std::size_t extension = std::string(kTemplateExtension).size();
            RenameListedFile(templatesFolder, renamed.fileName, fileName.substr(0, fileName.size() - extension),
                             kTemplateExtension, kTemplateRenameFailure);
        } catch (const std::exception&) {
        }
        throw ManagerError(kTemplateRenameFailure);
    }
    return renamed;
}

}  // namespace manager
