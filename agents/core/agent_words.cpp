#include "agents/core/agent_words.h"

#include <algorithm>
#include <initializer_list>

#include "agents/core/text_compare.h"

namespace agents {

namespace {

bool oneOf(const std::string& word, std::initializer_list<std::string_view> known)
{
    const std::string upper = UpperCase(word);
    return std::find(known.begin(), known.end(), upper) != known.end();
}

}  // namespace

std::vector<std::string> UnknownWords(const store::AgentDefinition& agent)
{
    std::vector<std::string> unknown;
    for (const store::AgentTrigger& trigger : agent.triggers)
        if (!trigger.condition.empty() &&
            !oneOf(trigger.condition, {kContains, kDoesNotContain, kDoesntContain, kBeginsWith}))
            unknown.push_back("unknown condition \"" + trigger.condition + "\"");
    for (const store::AgentAction& action : agent.actions)
        if (!action.name.empty() &&
            !oneOf(action.name, {kAutoReply, kCloseTarsel, kDelayTheAgent, kForwardTo, kRedirectTo, kPrint,
                                  kLaunchProgram, kPlaySound, kRemoveFurther, kRunScript}))
            unknown.push_back("unknown action \"" + action.name + "\"");
    return unknown;
}

}  // namespace agents
