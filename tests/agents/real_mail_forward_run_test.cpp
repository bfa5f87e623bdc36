// Forwards and redirects of real-world mail, through the real postp and
// posta, Dovecot and an SMTP server: each holds every leaf part of the
// message it passes on, as Python's email package reads both. It asks of
// the mail model's writer and of the forward and redirect actions what the
// fetch alone cannot give.
#include "fixtures/real_programs_run.h"

#include "tests/support/dovecot_server.h"
#include "tests/support/leaf_parts_reading.h"
#include "tests/support/mail_corpus.h"
#include "tests/support/smtp_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace agents_test {
namespace {

class RealMailForwardsRun : public RealProgramsRun {};

TEST_F(RealMailForwardsRun, EachForwardAndRedirectHoldsEveryLeafPartOfItsMessage)
{
    if (const std::string missing = missingForRun(true); !missing.empty())
        GTEST_SKIP() << missing;
    test_support::DovecotServer server;
    test_support::SmtpServer smtp;
    const std::vector<test_support::CorpusMessage> corpus = test_support::realWorldMessages();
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
    EXPECT_EQ(test_support::originalsShortOfCopies(2, originals, sent), "");
}

}  // namespace
}  // namespace agents_test
