// The action history: one row per action an agent performed, shown per
// attached agent by the configuration manager.
#include "agents/core/agent_pass.h"
#include "platform/error.h"
#include "store/message_keys.h"
#include "store/record_ids.h"
#include "store/table_layouts.h"
#include "tables/table.h"

namespace agents {

void TableActionsAfterInsert(TTable& table)
{
    const TDateTime now = platform::Now();
    table.FieldByName("CREATEON").SetAsDateTime(platform::Date());
    table.FieldByName("CREATEAT").SetAsString(platform::FormatDateTime("hh:mm", now));
}

void AgentPass::recordAction()
{
    if (!action_ || actionRecorded_ || !record_.IsOpen())
        return;
    actionRecorded_ = true;
    // Without the record the action is only done again if this pass is cut
    // short before the file is filed: the row and the pass go on.
    try {
        record_.Add(*action_);
    } catch (const platform::FileError& error) {
        sayOnce(std::string("Unable to record the actions done on the message: ") + error.what());
    }
}

void AgentPass::AddAgentEntry(const std::string& messageId, const std::string& text)
{
    if (action_ && actionDone_)
        return;
    recordAction();
    TTable& actions = tables_.actions;
    actions.Append();
    actions.FieldByName("UNIQUE_ID").SetAsString(store::ClockId(now(), text, 6));
    actions.FieldByName("MESSAGE_ID").SetAsString(store::CutToFieldWidth(messageId, store::kMessageIdWidth));
    actions.FieldByName("NODE_ID").SetAsString(account_.id);
    actions.FieldByName("AGENT_ID").SetAsString(agentId_);
    actions.FieldByName("ACTION").SetAsString(store::CutToFieldWidth(text, store::kActionTextWidth));
    actions.Post();
}

}  // namespace agents
