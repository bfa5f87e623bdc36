// A message agent: its triggers decide whether it fires, and then its
// actions run in the order of the agent file.
#include <charconv>
#include <string_view>

#include "agents/core/agent_pass.h"
#include "agents/core/agent_words.h"
#include "agents/core/text_compare.h"
#include "agents/core/trigger_eval.h"

namespace agents {

namespace {

// A whole number, as the delay action takes it; blanks around it allowed.
bool parseWholeNumber(std::string_view text, int& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool AgentPass::ProccessMESSAGEAgent(TmsMessage& message, const store::AgentDefinition& agent)
{
    messageId_ = message.Headers().GetFieldValue("Message-ID");
    toOverride_.clear();
    triggerResults_.clear();
    removeFurther_ = false;
    triggerResults_ = EvaluateTriggers(message, agent.triggers);
    host_.ShowTriggerResults(triggerResults_);
    if (AgentFires(triggerResults_))
        runActions(message, agent.actions);
    return removeFurther_;
}

void AgentPass::runActions(TmsMessage& incoming, const std::vector<store::AgentAction>& actions)
{
    struct InWork {
        AgentPass& pass;
        ~InWork()
        {
            pass.action_.reset();
            pass.actionDone_ = false;
        }
    } inWork{*this};
    for (std::size_t k = 0; k < actions.size(); ++k) {
        const std::string name = UpperCase(actions[k].name);
        action_ = ActionKey{agentId_, static_cast<int>(k) + 1, name};
        actionDone_ = record_.Holds(*action_);
        actionRecorded_ = actionDone_;
        if (actionDone_)
            log(" - Done by an earlier pass, not done again: " + name +
                (actions[k].parameter.empty() ? "" : " " + actions[k].parameter));
        if (!runAction(incoming, actions[k], name))
            return;
    }
}

bool AgentPass::runAction(TmsMessage& incoming, const store::AgentAction& action, const std::string& name)
{
    // An action done already still changes the message as it did, for the
    // actions after it; what it did outside is not done again.
    const bool again = !actionDone_;
    if (name == kAutoReply) {
        if (again)
            autoReply(action.parameter);
    } else if (name == kCloseTarsel) {
        if (again) {
            AddAgentEntry(messageId_, "Close Tarsel");
            host_.CloseApplication();
        }
    } else if (name == kDelayTheAgent) {
        return delayAgent(action.parameter);
    } else if (name == kForwardTo) {
        forwardTo(incoming, action.parameter, action.extra);
    } else if (name == kRedirectTo) {
        redirectTo(incoming, action.parameter, action.extra);
    } else if (name == kLaunchProgram) {
        launchProgram(incoming, action.parameter);
    } else if (name == kPlaySound) {
        if (again)
            playSound(action.parameter);
    } else if (name == kRemoveFurther) {
        removeFurther_ = true;
    } else if (name == kRunScript) {
        AddAgentEntry(messageId_, "Ran tarsel-Script: " + action.parameter);
    }
    // "PRINT" and unknown names do nothing.
    return true;
}

bool AgentPass::delayAgent(const std::string& seconds)
{
    int count = 0;
    if (!parseWholeNumber(seconds, count)) {
        AddAgentEntry(messageId_, "FAILED to Delay for " + seconds + " seconds");
        return false;
    }
    if (count > 0 && services.sleep && !actionDone_)
        services.sleep(count);
    AddAgentEntry(messageId_, "Agent Delayed for " + seconds + " seconds");
    return true;
}

}  // namespace agents
