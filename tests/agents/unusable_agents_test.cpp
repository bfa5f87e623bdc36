// Agent files the pass cannot use, in whole or in part: each is named in the
// log with its reason once per pass, however many accounts and messages meet
// it, and the agents after it still run. Sound files say nothing.
#include "fixtures/agent_fixture.h"

#include "platform/files.h"
#include "store/folder_tree.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace agents_test {
namespace {

struct BrokenAgent {
    std::string kind;
    std::function<void(const std::string& path)> make;  // writes what lies at the agent's path
    std::string reason;
};

void PrintTo(const BrokenAgent& broken, std::ostream* out) { *out << broken.kind; }

std::function<void(const std::string&)> text(std::string bytes)
{
    return [bytes](const std::string& path) { test_support::writeFile(path, bytes); };
}

const std::string kMessageMain = "[MAIN]\nAgentType=MESSAGE\nTriggerCount=1\nActionCount=1\n";
const std::string kOneAction = "[ACTIONPARAM1]\nEntry1=PLAY SOUND\n[ACTIONPARAM2]\nEntry1=broken.wav\n"
                               "[ACTIONPARAM3]\nEntry1=\n";

class UnusableAgentFile : public AgentFixture, public ::testing::WithParamInterface<BrokenAgent> {
protected:
    std::string line() const
    {
        return " - Agent file " + store::AgentFilePath(agentsFolder, "Broken") + ": " + GetParam().reason;
    }
};

TEST_P(UnusableAgentFile, IsSaidOncePerPassAndTheNextAgentRuns)
{
    addAccount("acc1");
    addAccount("acc2");
    GetParam().make(store::AgentFilePath(agentsFolder, "Broken"));
    writeAgent("Good", {Always()}, {{"PLAY SOUND", "good.wav", ""}});
    for (const char* account : {"acc1", "acc2"}) {
        attachAgent(account, "Broken");
        attachAgent(account, "Good");
    }
    addPending("acc1", "a.eml", MailText("<a@x>", "first"));
    addPending("acc1", "b.eml", MailText("<b@x>", "second"));
    addPending("acc2", "c.eml", MailText("<c@x>", "third"));

    pass->AgentsMain();

    EXPECT_EQ(host.count(line()), 1) << ::testing::PrintToString(host.log);
    EXPECT_EQ(host.sounds, std::vector<std::string>(3, "good.wav"));
    EXPECT_EQ(receivedRows().size(), 3u);

    // The next pass says it again, once.
    addPending("acc2", "d.eml", MailText("<d@x>", "fourth"));
    pass->AgentsMain();
    EXPECT_EQ(host.count(line()), 2);
    EXPECT_EQ(host.sounds.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableAgentFile,
    ::testing::Values(
        BrokenAgent{"Missing", [](const std::string&) {}, "missing"},
        BrokenAgent{"Garbage", text(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff", 18)), "not an agent file"},
        BrokenAgent{"Empty", text(""), "not an agent file (empty)"},
        BrokenAgent{"Folder", [](const std::string& path) { platform::ForceDirectories(path); },
                    "not an agent file (a folder)"},
        BrokenAgent{"Fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
                    "not readable: not a regular file"},
        BrokenAgent{"NoMainSection",
                    text("[HEADER]\nEntry1=Subject\n[CONDITION]\nEntry1=contains\n[VALUE]\nEntry1=a\n" + kOneAction),
                    "no [MAIN] section"},
        BrokenAgent{"UnknownType", text("[MAIN]\nAgentType=WEEKLY\n"), "unknown agent type \"WEEKLY\""},
        BrokenAgent{"TriggerCountTooHigh",
                    text("[MAIN]\nAgentType=MESSAGE\nTriggerCount=3\nActionCount=0\n"
                         "[HEADER]\nEntry1=Subject\n[CONDITION]\nEntry1=contains\n[VALUE]\nEntry1=zzqqzz\n"),
                    "TriggerCount says 3, 1 found"},
        BrokenAgent{"ActionCountTooHigh",
                    text("[MAIN]\nAgentType=MESSAGE\nTriggerCount=0\nActionCount=2\n" + kOneAction),
                    "ActionCount says 2, 1 found"},
        BrokenAgent{"UnknownCondition",
                    text(kMessageMain + "[HEADER]\nEntry1=Subject\n[CONDITION]\nEntry1=contians\n[VALUE]\nEntry1=a\n" +
                         kOneAction),
                    "unknown condition \"contians\""},
        BrokenAgent{"UnknownAction",
                    text(kMessageMain +
                         "[HEADER]\nEntry1=Subject\n[CONDITION]\nEntry1=contains\n[VALUE]\nEntry1=zzqqzz\n"
                         "[ACTIONPARAM1]\nEntry1=Play Sounds\n[ACTIONPARAM2]\nEntry1=x.wav\n[ACTIONPARAM3]\nEntry1=\n"),
                    "unknown action \"Play Sounds\""}),
    [](const ::testing::TestParamInfo<BrokenAgent>& info) { return info.param.kind; });

class SoundAgentFiles : public AgentFixture {};

TEST_F(SoundAgentFiles, SayNothing)
{
    addAccount("acc1");
    // A shrunk agent keeps its later entries; readers go by the counts.
    writeAgent("Shrunk", {Always(), Always(), Always()}, {{"PLAY SOUND", "1.wav", ""}, {"PRINT", "", ""}});
    writeAgent("Shrunk", {{"Subject", "", "no condition yet"}, Always()}, {{"Play Sound", "2.wav", ""}});
    writeAgent("Tick", {}, {}, "INTERVAL");
    writeAgent("Fn", {}, {}, "FUNCTION");
    // As another writer may lay it out: other case, hexadecimal count.
    test_support::writeFile(store::AgentFilePath(agentsFolder, "Hand"),
                            "[main]\r\nagenttype=message\r\ntriggercount=0x1\r\nactioncount=0\r\n"
                            "[header]\r\nentry1=Subject\r\n[condition]\r\nentry1=BEGINS WITH\r\n"
                            "[value]\r\nentry1=x\r\n");
    for (const char* agent : {"Shrunk", "Tick", "Fn", "Hand"})
        attachAgent("acc1", agent);
    addPending("acc1", "a.eml", MailText("<a@x>", "s"));

    pass->AgentsMain();

    EXPECT_FALSE(host.loggedContaining("Agent file")) << ::testing::PrintToString(host.log);
    EXPECT_EQ(host.sounds, std::vector<std::string>{"2.wav"});
}

}  // namespace
}  // namespace agents_test
