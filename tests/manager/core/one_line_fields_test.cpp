// No one-line field is written holding a line break or other control
// character: such a text is refused before anything is written, while
// letters of any script pass.
#include "core_fixture.h"

#include "manager/core/agent_commands.h"
#include "manager/core/input_checks.h"
#include "manager/core/manager_error.h"
#include "platform/files.h"

namespace managertest {
namespace {

TEST(OneLineText, ControlCharactersAndLineSeparatorsAreRefusedLettersOfAnyScriptPass)
{
    for (const std::string& bad : std::vector<std::string>{"a\nb", "a\r", "a\tb", "a\x7f", "\x1b[0m", "a\xC2\x85" "b",
                                                          "a\xE2\x80\xA8" "b", "a\xE2\x80\xA9", std::string("a\0b", 3)})
        EXPECT_FALSE(manager::IsOneLine(bad)) << bad;
    for (const char* good : {"", "Alice Work", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xE6\x97\xA5\xE6\x9C\xAC",
                             "a\xE2\x80\x94" "b", "caf\xE9"})
        EXPECT_TRUE(manager::IsOneLine(good)) << good;
}

class OneLineFields : public ManagerCoreTest {};

TEST_F(OneLineFields, AnAgentWithALineBreakInATriggerOrAnActionIsNotWritten)
{
    const std::string agents = dir.path() + "/agents/";
    platform::ForceDirectories(agents);
    manager::AgentLists lists{{"Subject"}, {"contains"}, {"order"}, {"FORWARD TO"}, {"boss@example.org\n"}, {""}};
    EXPECT_THROW(manager::WriteNewAgent(agents, "Forwarder", "MESSAGE", lists, platform::Now()),
                 manager::ManagerError);
    EXPECT_FALSE(platform::FileExists(agents + "Forwarder.agent"));

    // A changed agent keeps its file as it was.
    test_support::writeFile(agents + "Forwarder.agent", "[MAIN]\nAgentType=MESSAGE\n");
    lists.actionParam2 = {"boss@example.org"};
    lists.value = {"order\r\nBcc: someone@example.net"};
    EXPECT_THROW(manager::SaveAgentLists(agents + "Forwarder.agent", lists, platform::Now()), manager::ManagerError);
    EXPECT_EQ(test_support::readFile(agents + "Forwarder.agent"), "[MAIN]\nAgentType=MESSAGE\n");
}

}  // namespace
}  // namespace managertest
