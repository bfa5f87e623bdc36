// A reply, forward or redirect that does not go out (refused with a 5xx or
// a 4xx, a server that does not answer in time, one that goes away in the
// middle) is recorded as not sent, to whom and why, and its log line names
// the action and the address; it is not tried again, and the agent's next
// action follows.
#include "fixtures/agent_fixture.h"

#include "store/table_layouts.h"
#include "tests/support/scripted_server.h"
#include "tests/support/smtp_server.h"
#include "tests/support/temp_dir.h"

#include <memory>

namespace agents_test {
namespace {

using test_support::ScriptedServer;
using test_support::SmtpServer;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class SendFailures : public AgentFixture {
protected:
    std::string writeTemplate(const std::string& headers)
    {
        const std::string path = dir.path() + "/reply.eml";
        test_support::writeFile(path, "From: x@y\r\n" + headers + "Subject: Thanks\r\n\r\nThank you.\r\n");
        return path;
    }

    // One agent on account acc1 with the actions and then a sound; one
    // message processed.
    void runOnce(const std::string& smtpAddress, const std::vector<store::AgentAction>& actions,
                 const std::string& mail = MailText("<m@x>", "Order"))
    {
        addAccount("acc1", smtpAddress);
        std::vector<store::AgentAction> all = actions;
        all.push_back({"PLAY SOUND", "after.wav", ""});
        writeAgent("Agent", {Always()}, all);
        attachAgent("acc1", "Agent");
        addPending("acc1", "m.eml", mail);
        pass->AgentsMain();
    }

    void expectFiledAndSoundPlayed()
    {
        EXPECT_EQ(host.sounds, std::vector<std::string>{"after.wav"});
        EXPECT_EQ(receivedRows().size(), 1u);
        EXPECT_TRUE(pendingFiles("acc1").empty());
    }

    // The log line of the failed send: the error, the subject and the action.
    bool loggedFailure(const std::string& error, const std::string& action) const
    {
        for (const std::string& line : host.log)
            if (startsWith(line, "ERROR -- Could not send outgoing mail " + error) &&
                line.size() > action.size() && line.substr(line.size() - action.size() - 4) == " -- " + action)
                return true;
        return false;
    }
};

// A scripted server that greets, takes HELO and MAIL FROM, and answers
// RCPT TO with `answer`; then takes its leave.
void refuseRecipient(ScriptedServer& server, const std::string& answer)
{
    server.send("220 ready\r\n").reply("250 hello").reply("250 ok").reply(answer).reply("221 bye");
    server.start();
}

TEST_F(SendFailures, EachActionRefusedByARealServerIsRecordedWithTheReply)
{
    if (!SmtpServer::available())
        GTEST_SKIP() << "aiosmtpd not available";
    SmtpServer smtp({"refused@example.org"});
    const std::string tpl = writeTemplate("To: <<REPLYFIELD~EMAIL>>\r\n");
    runOnce(smtp.address(),
            {{"FORWARD TO", "refused@example.org", ""},
             {"REDIRECT TO", "refused@example.org", ""},
             {"AUTO-REPLY", tpl, ""}},
            MailText("<m@x>", "Order", {"EMAIL=refused@example.org"}));

    EXPECT_EQ(historyTexts(),
              (std::vector<std::string>{
                  "Message Forwarded to: refused@example.org -- not sent: 550 5.1.1 Recipient refused",
                  "Message Redirected to: refused@example.org -- not sent: 550 5.1.1 Recipient refused",
                  "AutoReply to: refused@example.org -- not sent: 550 5.1.1 Recipient refused",
                  "Played Sound: after.wav"}));
    const std::string where = " -- SMTP server " + smtp.address() + ", in its answer to RCPT TO:<refused@example.org>";
    EXPECT_TRUE(loggedFailure("550 5.1.1 Recipient refused" + where + " Subject: Order",
                              "Message Forwarded to: refused@example.org"));
    EXPECT_TRUE(loggedFailure("550 5.1.1 Recipient refused" + where + " Subject: Order",
                              "Message Redirected to: refused@example.org"));
    EXPECT_TRUE(loggedFailure("550 5.1.1 Recipient refused" + where + " Subject: Thanks",
                              "AutoReply to: refused@example.org"));
    EXPECT_EQ(smtp.messageCount(), 0u);
    expectFiledAndSoundPlayed();
}

TEST_F(SendFailures, ATemporaryRefusalIsRecordedAndNotTriedAgain)
{
    ScriptedServer server;
    refuseRecipient(server, "452 4.3.1 Insufficient system storage");
    runOnce(server.address(), {{"FORWARD TO", "x@example.org", ""}});
    ASSERT_TRUE(server.waitDone()) << server.error();

    EXPECT_EQ(historyTexts(),
              (std::vector<std::string>{"Message Forwarded to: x@example.org -- not sent: 452 4.3.1 Insufficient "
                                        "system storage",
                                        "Played Sound: after.wav"}));
    EXPECT_TRUE(loggedFailure("452 4.3.1 Insufficient system storage", "Message Forwarded to: x@example.org"));
    expectFiledAndSoundPlayed();
    // The next pass has nothing to send again.
    pass->AgentsMain();
    EXPECT_EQ(historyTexts().size(), 2u);
    const auto lines = server.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "RCPT TO:<x@example.org>");
    EXPECT_EQ(lines[3], "QUIT");
}

TEST_F(SendFailures, AServerThatGoesAwayInTheMiddleIsRecorded)
{
    ScriptedServer server;
    server.send("220 ready\r\n").reply("250 hello").reply("250 ok").reply("250 ok").reply("354 go on")
        .closeConnection();
    server.start();
    runOnce(server.address(), {{"FORWARD TO", "boss@example.org", ""}});
    server.waitDone();

    const auto texts = historyTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(startsWith(texts[0], "Message Forwarded to: boss@example.org -- not sent: ")) << texts[0];
    EXPECT_GT(texts[0].size(), std::string("Message Forwarded to: boss@example.org -- not sent: ").size());
    // The reason stands alone; the log line says where it came.
    EXPECT_EQ(texts[0].find("SMTP server"), std::string::npos) << texts[0];
    EXPECT_TRUE(loggedFailure("", "Message Forwarded to: boss@example.org"));
    expectFiledAndSoundPlayed();
}

TEST_F(SendFailures, ALongRefusalIsCutToTheHistoryField)
{
    ScriptedServer server;
    const std::string reply = "554 5.7.1 " + std::string(400, 'w');
    refuseRecipient(server, reply);
    runOnce(server.address(), {{"FORWARD TO", "x@example.org", ""}});
    server.waitDone();

    const auto texts = historyTexts();
    ASSERT_EQ(texts.size(), 2u);
    const std::string row = "Message Forwarded to: x@example.org -- not sent: " + reply;
    EXPECT_EQ(texts[0], row.substr(0, store::kActionTextWidth));
    EXPECT_TRUE(loggedFailure(reply, "Message Forwarded to: x@example.org"));
}

}  // namespace
}  // namespace agents_test
