// A pending file taken up again after a pass ended before filing it (here an
// exception, in the programs' tests a kill): what the agents did is not done
// again yet changes the message as it did, what they had not done yet is
// done, and a new file of the same name is a new message.
#include "fixtures/agent_fixture.h"

#include "platform/files.h"

#include <stdexcept>

namespace agents_test {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

class TakenUpAgain : public SmtpAgentFixture {
protected:
    // The first launch ends the pass, as a kill would.
    void cutAtTheFirstLaunch()
    {
        pass->services.launch = [this](const std::string& commandLine, const std::vector<std::string>& args) {
            launches.push_back({commandLine, args});
            if (launches.size() == 1)
                throw std::runtime_error("cut short");
            return pid_t(0);
        };
    }
};

TEST_F(TakenUpAgain, WhatWasDoneIsNotDoneAgainButStillShapesTheMessage)
{
    cutAtTheFirstLaunch();
    writeAgent("Agent", {Always()},
               {{"FORWARD TO", "boss@example.org", ""}, {"PLAY SOUND", "a.wav", ""}, {"LAUNCH PROGRAM", "viewer", ""}});
    attachAgent("acc1", "Agent");
    addPending("acc1", "m.eml", MailText("<m@x>", "s"));
    EXPECT_THROW(pass->AgentsMain(), std::runtime_error);
    EXPECT_EQ(pendingFiles("acc1"), Texts{"m.eml"});

    pass->AgentsMain();

    ASSERT_TRUE(smtp->waitForMessages(1));
    EXPECT_FALSE(smtp->waitForMessages(2, 300ms));
    EXPECT_EQ(host.sounds, Texts{"a.wav"});
    ASSERT_EQ(launches.size(), 2u);
    const std::string copy = launches[1].args.at(0);
    // The program gets the message as the forward left it.
    EXPECT_NE(platform::ReadWholeFile(copy).find("Forwarded Message:  Originally from:"), std::string::npos);
    EXPECT_EQ(historyTexts(), (Texts{"Message Forwarded to: boss@example.org", "Played Sound: a.wav",
                                     "Launched Program viewer " + copy}));
    // Filed, and nothing of the record is left.
    EXPECT_TRUE(platform::FolderEntries(pendingFolder("acc1")).empty());
}

TEST_F(TakenUpAgain, ANewFileOfTheSameNameIsANewMessage)
{
    cutAtTheFirstLaunch();
    writeAgent("Agent", {Always()}, {{"RUN AN TARSELSCRIPT", "note.tss", ""}, {"LAUNCH PROGRAM", "viewer", ""}});
    attachAgent("acc1", "Agent");
    addPending("acc1", "m.eml", MailText("<m@x>", "first"));
    EXPECT_THROW(pass->AgentsMain(), std::runtime_error);
    addPending("acc1", "m.eml", MailText("<n@x>", "second"));

    pass->AgentsMain();

    EXPECT_EQ(historyTexts(), (Texts{"Ran tarsel-Script: note.tss", "Ran tarsel-Script: note.tss",
                                     "Launched Program viewer " + launches.at(1).args.at(0)}));
    EXPECT_TRUE(platform::FolderEntries(pendingFolder("acc1")).empty());
}

}  // namespace
}  // namespace agents_test
