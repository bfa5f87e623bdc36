// Forwards and redirects read back by Python's email package: a forward is
// a new message of the account's (a Date and Message-ID of its own), a
// redirect is the incoming message resent (its Date and Message-ID kept)
// with the account's address as the envelope sender.
#include "fixtures/agent_fixture.h"

#include "tests/support/python_mail_reading.h"
#include "tests/support/smtp_server.h"
#include "tests/support/temp_dir.h"

#include <memory>

namespace agents_test {
namespace {

using test_support::SmtpServer;

const std::string kIncomingDate = "Tue, 08 Dec 2026 09:30:00 +0100";

class PassedOnMail : public SmtpAgentFixture {
protected:
    // The sent message as a file, for Python to read.
    std::string saved(const SmtpServer::Message& sent)
    {
        const std::string path = dir.path() + "/sent-" + std::to_string(++files) + ".eml";
        test_support::writeFile(path, sent.data);
        return path;
    }

    test_support::PythonMailReading read(const SmtpServer::Message& sent)
    {
        return test_support::readMailWithPython(saved(sent));
    }

    static int countOf(const test_support::PythonMailReading& reading, const std::string& name)
    {
        int count = 0;
        for (const auto& field : reading.fields)
            count += field.first == name;
        return count;
    }

    int files = 0;
};

TEST_F(PassedOnMail, AForwardIsANewMessageAndARedirectKeepsTheIncomingOnes)
{
    // The redirect in an agent of its own, which sees the message as it came.
    writeAgent("Forwards", {Always()}, {{"FORWARD TO", "a@example.org", ""}, {"FORWARD TO", "b@example.org", ""}});
    writeAgent("Redirect", {Always()}, {{"REDIRECT TO", "c@example.org", ""}});
    attachAgent("acc1", "Forwards");
    attachAgent("acc1", "Redirect");
    addPending("acc1", "m.eml", MailText("<in-1@example.net>", "Order"));
    pass->AgentsMain();
    ASSERT_TRUE(smtp->waitForMessages(3));
    const auto sent = smtp->messages();

    std::vector<std::string> forwardIds;
    for (int i : {0, 1}) {
        const auto forward = read(sent[i]);
        EXPECT_EQ(countOf(forward, "date"), 1) << forward.output;
        EXPECT_EQ(countOf(forward, "message-id"), 1) << forward.output;
        EXPECT_NE(test_support::fieldOf(forward, "date"), kIncomingDate);
        const std::string id = test_support::fieldOf(forward, "message-id");
        EXPECT_NE(id, "<in-1@example.net>");
        EXPECT_TRUE(id.size() > 13 && id.substr(id.size() - 13) == "@example.org>") << id;
        forwardIds.push_back(id);
        EXPECT_EQ(sent[i].mailFrom, "desk@example.org");
    }
    EXPECT_NE(forwardIds[0], forwardIds[1]);

    // Resent as it came: its sender, date and id; the account in the envelope.
    const auto redirect = read(sent[2]);
    EXPECT_EQ(test_support::fieldOf(redirect, "date"), kIncomingDate);
    EXPECT_EQ(test_support::fieldOf(redirect, "message-id"), "<in-1@example.net>");
    EXPECT_EQ(redirect.from, (std::vector<test_support::PythonMailReading::Address>{{"Ann Lee", "ann@example.org"}}));
    EXPECT_EQ(sent[2].mailFrom, "desk@example.org");
    EXPECT_EQ(sent[2].recipients, std::vector<std::string>{"c@example.org"});
}

// A sender that is no address (none at all, or a name alone) does not stop
// a redirect: the account's address stands in the envelope.
TEST_F(PassedOnMail, MailWithoutASenderAddressIsRedirected)
{
    writeAgent("Agent", {Always()}, {{"REDIRECT TO", "boss@example.org", ""}});
    attachAgent("acc1", "Agent");
    addPending("acc1", "a.eml",
               "To: desk@example.org\r\nMessage-ID: <a@x>\r\nSubject: Anonymous\r\n\r\nNo sender.\r\n");
    pass->AgentsMain();
    addPending("acc1", "b.eml",
               "From: =?koi8-r?b?8sXL0sXB1MnXzs/FIMHHxc7U09TXzw==?=\r\nTo: desk@example.org\r\n"
               "Message-ID: <b@x>\r\nSubject: Name alone\r\n\r\nA name.\r\n");
    pass->AgentsMain();

    ASSERT_TRUE(smtp->waitForMessages(2));
    for (const auto& sent : smtp->messages()) {
        EXPECT_EQ(sent.mailFrom, "desk@example.org");
        EXPECT_EQ(sent.recipients, std::vector<std::string>{"boss@example.org"});
    }
    EXPECT_EQ(historyTexts(), (std::vector<std::string>{"Message Redirected to: boss@example.org",
                                                        "Message Redirected to: boss@example.org"}));
    // Its From names the account's address, never "<>" or a name as one;
    // a name stays the name.
    using Address = test_support::PythonMailReading::Address;
    EXPECT_EQ(read(smtp->messages()[0]).from, (std::vector<Address>{{"", "desk@example.org"}}));
    EXPECT_EQ(read(smtp->messages()[1]).from,
              (std::vector<Address>{{"\xD0\xA0\xD0\xB5\xD0\xBA\xD1\x80\xD0\xB5\xD0\xB0\xD1\x82\xD0\xB8\xD0\xB2\xD0\xBD\xD0\xBE\xD0\xB5 "
                                     "\xD0\xB0\xD0\xB3\xD0\xB5\xD0\xBD\xD1\x82\xD1\x81\xD1\x82\xD0\xB2\xD0\xBE",
                                     "desk@example.org"}}));
}

// A mailbox's envelope line that a delivery program put after the first
// field is no field, and the fields after it are the message's own.
TEST_F(PassedOnMail, AnEnvelopeLineAmongTheFieldsIsSkipped)
{
    writeAgent("Agent", {{"Subject", "contains", "Minutes"}}, {{"FORWARD TO", "boss@example.org", ""}});
    attachAgent("acc1", "Agent");
    addPending("acc1", "m.eml",
               "Return-Path: <ann@example.org>\r\nFrom ann@example.org  Fri Nov 26 21:40:36 2004\r\n"
               "From: Ann Lee <ann@example.org>\r\nTo: desk@example.org\r\nSubject: Minutes\r\n"
               "Message-ID: <env@example.org>\r\nMIME-Version: 1.0\r\n"
               "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
               "Content-Type: text/plain\r\n\r\nSee the minutes.\r\n--b1\r\n"
               "Content-Type: application/pdf; name=\"minutes.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
               "JVBERi0xLjQK\r\n--b1--\r\n");
    pass->AgentsMain();

    ASSERT_TRUE(smtp->waitForMessages(1));
    const auto forward = read(smtp->messages()[0]);
    EXPECT_EQ(forward.subject, "Minutes");
    ASSERT_TRUE(forward.text);
    EXPECT_EQ(forward.text->substr(0, forward.text->find('\n')),
              "Forwarded Message:  Originally from: Ann Lee ann@example.org");
    EXPECT_NE(forward.text->find("See the minutes."), std::string::npos) << forward.output;
    ASSERT_EQ(forward.parts.size(), 1u) << forward.output;
    EXPECT_EQ(forward.parts[0].name, "minutes.pdf");
    EXPECT_EQ(forward.parts[0].size, 9u);
}

}  // namespace
}  // namespace agents_test
