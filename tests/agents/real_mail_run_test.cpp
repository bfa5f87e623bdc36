// The real postp and posta over real-world mail and the structures of
// today's mail programs, on Dovecot: every message is filed exactly as the
// server sent it, and once; nothing is deleted from the server unsaved,
// nothing left there is fetched again, and a pending file an earlier version
// wrote (the mail writer's text) is still filed and taken for its message.
#include "fixtures/real_programs_run.h"

#include "mail/message.h"
#include "store/message_keys.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/leaf_parts_reading.h"
#include "tests/support/mail_corpus.h"
#include "tests/support/pop3_mailbox_reading.h"
#include "tests/support/smtp_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace agents_test {
namespace {

using Texts = std::multiset<std::string>;

int occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class RealMailRun : public RealProgramsRun {
protected:
    void SetUp() override
    {
        if (const std::string missing = missingForRun(); !missing.empty())
            GTEST_SKIP() << missing;
        server = std::make_unique<test_support::DovecotServer>();
        const std::vector<test_support::CorpusMessage> corpus = test_support::realWorldMessages();
        for (const test_support::CorpusMessage& message : corpus)
            server->addMessage(test_support::readFile(message.path));
        sent = test_support::readMailboxWithPython(server->address(), server->user(), server->password());
        ASSERT_EQ(sent.size(), corpus.size());
    }

    void run(const std::string& program) { ASSERT_TRUE(home.run(program).exited) << program; }

    Texts filed() const
    {
        Texts texts;
        for (const std::string& name : home.receivedFiles("acct"))
            texts.insert(test_support::readFile(home.receivedFolder("acct") + name));
        return texts;
    }

    // Texts of `expected` that `actual` lacks or holds more often, by where
    // they begin, for a failing test's message.
    static std::string difference(const Texts& expected, const Texts& actual)
    {
        std::string out;
        for (const std::string& text : std::set<std::string>(expected.begin(), expected.end()))
            if (expected.count(text) != actual.count(text))
                out += std::to_string(expected.count(text)) + " sent, " + std::to_string(actual.count(text)) +
                       " filed: " + text.substr(0, 120) + "\n";
        for (const std::string& text : std::set<std::string>(actual.begin(), actual.end()))
            if (expected.count(text) == 0)
                out += "filed, never sent: " + text.substr(0, 120) + "\n";
        return out;
    }

    std::unique_ptr<test_support::DovecotServer> server;
    std::vector<std::string> sent;
};

TEST_F(RealMailRun, EveryMessageIsFiledAsTheServerSentItOnceAndDeletedOnlyThen)
{
    home.addAccount({"acct", "Real mail", "desk@example.org", server->address(), ""});
    // An earlier version left one multipart message waiting, as the mail
    // writer wrote it.
    std::size_t old = 0;
    while (old < sent.size() && sent[old].find("multipart/") == std::string::npos)
        ++old;
    ASSERT_LT(old, sent.size());
    TmsMessage earlier;
    earlier.LoadFromString(sent[old]);
    const std::string written = earlier.SaveToString();
    // Named, as postp names it, by the header lines the server's scan gives.
    TmsHeaders scanned;
    scanned.SetText(sent[old]);
    scanned.CutAtBlankLine();
    home.addPending("acct", PendingFileKey(scanned) + ".eml", written);

    run(postp);
    run(posta);
    run(postp);
    run(posta);
    Texts expected(sent.begin(), sent.end());
    expected.erase(expected.find(sent[old]));
    expected.insert(written);
    const Texts kept = filed();
    EXPECT_EQ(kept.size(), expected.size());
    EXPECT_TRUE(kept == expected) << difference(expected, kept);
    EXPECT_TRUE(home.pendingFiles("acct").empty());
    EXPECT_EQ(server->messageCount(), 0u);
    const std::string log = home.log("postproc.log");
    EXPECT_EQ(log.find("Error-"), std::string::npos);
    EXPECT_NE(log.find("Message " + std::to_string(old + 1) + " already retrieved -- deleting it from the server"),
              std::string::npos);
    EXPECT_EQ(home.log("agentproc.log").find("Unable to load"), std::string::npos);
}

// Left on the server: each message is fetched once and filed once; later
// polls know every one by its id, size and header lines.
TEST_F(RealMailRun, MessagesLeftOnTheServerAreFetchedAndFiledOnce)
{
    home.addAccount({"acct", "Real mail", "desk@example.org", server->address(), ""}, false);

    run(postp);
    run(posta);
    run(postp);
    run(posta);
    run(postp);

    const Texts kept = filed();
    const Texts expected(sent.begin(), sent.end());
    EXPECT_TRUE(kept == expected) << difference(expected, kept);
    EXPECT_TRUE(home.pendingFiles("acct").empty());
    EXPECT_EQ(server->messageCount(), sent.size());
    const std::string log = home.log("postproc.log");
    EXPECT_EQ(occurrences(log, "Retreiving  "), static_cast<int>(sent.size()));
    EXPECT_EQ(log.find("Error-"), std::string::npos);
}

// Forwards and redirects of that mail, and of mail with undeclared 8-bit
// text and header lines, through an SMTP server as strict as real ones:
// each is 7-bit, as what a client greeted with HELO sends must be, and holds
// every leaf part of the message it passes on, as Python's email package
// reads both. It asks of the mail model's writer and of the forward and
// redirect actions what the fetch alone cannot give.
class RealMailForwardsRun : public RealProgramsRun {};

TEST_F(RealMailForwardsRun, EachForwardAndRedirectIsSevenBitAndHoldsEveryLeafPartOfItsMessage)
{
    if (const std::string missing = missingForRun(true); !missing.empty())
        GTEST_SKIP() << missing;
    test_support::DovecotServer server;
    test_support::SmtpServer smtp({}, test_support::SmtpServer::Rules::Strict);
    std::vector<test_support::CorpusMessage> corpus = test_support::realWorldMessages();
    for (const test_support::CorpusMessage& message : test_support::eightBitMessages())
        corpus.push_back(message);
    for (const test_support::CorpusMessage& message : corpus)
        server.addMessage(test_support::readFile(message.path));
    home.addAccount({"acct", "Real mail", "desk@example.org", server.address(), smtp.address()});
    // Fires for every message: no message has the field.
    home.writeAgent("Pass on", {{"X-Never-Given", "doesn't contain", "x"}},
                    {{"FORWARD TO", "boss@example.org", ""}, {"REDIRECT TO", "archive@example.org", ""}});
    home.attachAgent("acct", "Pass on");

    ASSERT_TRUE(home.run(postp).exited);
    ASSERT_TRUE(home.run(posta).exited);

    smtp.waitForMessages(2 * corpus.size(), std::chrono::seconds(60));
    test_support::TempDir sentFolder("fw");
    std::vector<std::string> sent, originals;
    for (const test_support::SmtpServer::Message& message : smtp.messages()) {
        sent.push_back(sentFolder.file(std::to_string(sent.size()) + ".eml"));
        test_support::writeFile(sent.back(), message.data);
    }
    for (const std::string& name : home.receivedFiles("acct"))
        originals.push_back(home.receivedFolder("acct") + name);
    EXPECT_EQ(originals.size(), corpus.size());
    EXPECT_EQ(sent.size(), 2 * corpus.size());
    EXPECT_EQ(home.log("agentproc.log").find("Could not send"), std::string::npos);
    EXPECT_EQ(test_support::originalsShortOfCopies(2, originals, sent), "");
}

}  // namespace
}  // namespace agents_test
