// A forward through a real posta run and a real SMTP server holds every
// part of the message it forwards, in the structures today's mail programs
// send: Python's email finds each leaf part of the original (type and
// content) in the mail the server took, the forward's lines before the text.
#include "fixtures/agent_fixture.h"
#include "fixtures/real_programs_run.h"

#include "tests/support/mail_corpus.h"
#include "tests/support/python_mail_reading.h"
#include "tests/support/smtp_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace agents_test {
namespace {

class ForwardedParts : public RealProgramsRun {};

TEST_F(ForwardedParts, AForwardHoldsEveryPartOfTheMessage)
{
    test_support::SmtpServer smtp;
    home.addAccount({"acct", "Desk", "desk@example.org", "", smtp.address()});
    home.writeAgent("Forwarder", {Always()}, {{"FORWARD TO", "boss@example.org", ""}});
    home.attachAgent("acct", "Forwarder");
    std::map<std::string, std::string> bySubject;  // the original's file by its subject
    const std::vector<test_support::CorpusMessage> programs = test_support::programMessages();
    for (std::size_t i = 0; i < programs.size(); ++i) {
        home.addPending("acct", "m" + std::to_string(i) + ".eml", test_support::readFile(programs[i].path));
        bySubject[test_support::readMailWithPython(programs[i].path).subject.value_or("")] = programs[i].path;
    }
    ASSERT_EQ(bySubject.size(), programs.size());

    ASSERT_TRUE(home.run(posta).exited);
    ASSERT_TRUE(smtp.waitForMessages(static_cast<int>(programs.size()))) << home.log("agentproc.log");
    std::string failures;
    int compared = 0;
    for (const auto& sent : smtp.messages()) {
        const std::string path = home.folder() + "/forward" + std::to_string(++compared) + ".eml";
        test_support::writeFile(path, sent.data);
        const std::string subject = test_support::readMailWithPython(path).subject.value_or("");
        ASSERT_EQ(bySubject.count(subject), 1u) << subject;
        // "Forwarded Message: ..." and a line of dashes come before the text.
        const std::string differences = test_support::differencesSeenByPython(bySubject[subject], path, 2);
        if (!differences.empty())
            failures += subject + ":\n" + differences;
    }
    EXPECT_EQ(compared, static_cast<int>(programs.size()));
    EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace agents_test
