// The server's unique ids against a scripted server: an id is trusted only
// for a copy of the message's own key, never deletes a message alone (some
// servers make the id of a few header lines, so a later message may get the
// id of one kept here), and a listing the server refuses or garbles costs a
// fetch, never a message.
#include "fixtures/pass_fixture.h"

#include "platform/files.h"
#include "retriever/core/kept_ids.h"
#include "store/folder_tree.h"
#include "tests/support/scripted_server.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace retriever_test {
namespace {

using Names = std::vector<std::string>;

const std::string kHeaders =
    "From: Ann <ann@example.org>\r\nMessage-ID: <b@x>\r\nDate: Tue, 08 Dec 2026 09:30:00 +0100\r\nSubject: b\r\n";
const std::string kMessage = kHeaders + "\r\nbody of b\r\n";

class ServerIds : public PassFixture {
protected:
    void SetUp() override
    {
        addAccount({.id = "acct", .name = "scripted", .popAddress = server.address()});
        addRule({"acct", "Control Restriction", "A", "", "", "Y", "Y"});
    }

    // One message, listed with `uidlReply` (the reply line and its block),
    // then fetched and deleted.
    void scriptOneMessageFetchedAndDeleted(const std::string& uidlReply)
    {
        const std::string size = std::to_string(kMessage.size());
        server.send("+OK ready\r\n").reply("+OK").reply("+OK").reply("+OK 1 " + size);
        info(size);
        server.expectLine().send(uidlReply);
        info(size);
        server.reply("+OK 1 " + size).reply("+OK").send(kMessage + ".\r\n");
        info(size);
        server.reply("+OK deleted").reply("+OK bye").waitForClientClose();
        server.start();
    }

    void info(const std::string& size) { server.reply("+OK 1 " + size).reply("+OK").send(kHeaders + "\r\n.\r\n"); }

    void keep(const std::string& id, const std::string& fileName)
    {
        platform::ForceDirectories(pendingFolder("acct"));
        retriever::KeptIds(store::AccountFolder(messagesFolder, "acct") + retriever::kKeptIdsFile,
                           server.address() + "\t" + "tester")
            .Add(id, fileName);
    }

    test_support::ScriptedServer server;
};

// A server that gives a new message the id of one kept earlier (against
// the rules of the protocol) does not get it taken for that one.
TEST_F(ServerIds, AnIdNamingACopyOfAnotherKeyIsNotTrusted)
{
    keep("u1", "-a@x-.eml");
    platform::WriteFileAtomic(pendingFolder("acct") + "-a@x-.eml", "From: a@x\r\nMessage-ID: <a@x>\r\n\r\na\r\n");
    scriptOneMessageFetchedAndDeleted("+OK\r\n1 u1\r\n.\r\n");

    pass->ProcessMail();

    ASSERT_TRUE(server.waitDone());
    EXPECT_EQ(server.error(), "");
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_EQ(pendingFiles("acct"), (Names{"-a@x-.eml", "-b@x-.eml"}));
    EXPECT_FALSE(host.logged("Message 1 already retrieved -- deleting it from the server"));
    EXPECT_EQ(server.lines().at(9), "RETR 1");
}

// Refused, or answered with what names no message: the message is fetched
// and kept as if the server had no ids, and nothing is listed for it.
class ServerIdListings : public ServerIds, public ::testing::WithParamInterface<std::string> {};

TEST_P(ServerIdListings, CostAFetchOnly)
{
    scriptOneMessageFetchedAndDeleted(GetParam());

    pass->ProcessMail();

    ASSERT_TRUE(server.waitDone());
    EXPECT_EQ(server.error(), "");
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_EQ(pendingFiles("acct"), (Names{"-b@x-.eml"}));
    EXPECT_EQ(server.lines().back(), "QUIT");
    EXPECT_FALSE(platform::FileExists(store::AccountFolder(messagesFolder, "acct") + retriever::kKeptIdsFile));
}

// Sessions over one message each, on a server that makes a message's id of
// its sender, date and subject.
class RepeatedIds : public ServerIds {
protected:
    // The account alone: each test gives its restriction.
    void SetUp() override { addAccount({.id = "acct", .name = "scripted", .popAddress = server.address()}); }

    static constexpr const char* kReport =
        "From: Cron Daemon <root@example.org>\r\nDate: Tue, 08 Dec 2026 03:00:00 +0100\r\nSubject: Disk report\r\n";

    // One session: the message is scanned, listed with the id "h1", then,
    // when `fetch`, fetched; when `remove`, deleted. Without `quitAnswered`
    // the server takes QUIT (and with it the deletion) and closes without
    // a word.
    void scriptSession(const std::string& body, bool fetch, bool remove, bool quitAnswered = true)
    {
        const std::string message = std::string(kReport) + "\r\n" + body;
        const std::string size = std::to_string(message.size());
        const auto scan = [&] { server.reply("+OK 1 " + size).reply("+OK").send(kReport + std::string("\r\n.\r\n")); };
        server.send("+OK ready\r\n").reply("+OK").reply("+OK").reply("+OK 1 " + size);
        scan();
        server.expectLine().send("+OK\r\n1 h1\r\n.\r\n");
        if (fetch) {
            scan();
            server.reply("+OK 1 " + size).reply("+OK").send(message + ".\r\n");
        }
        if (remove) {
            scan();
            server.reply("+OK deleted");
        }
        if (quitAnswered)
            server.reply("+OK bye");
        else
            server.expectLine();
    }

    std::vector<std::string> sessionLines(std::size_t session) const
    {
        std::vector<std::string> lines;
        std::size_t at = 0;
        for (const std::string& line : server.lines()) {
            at += line == "USER tester";
            if (at == session + 1)
                lines.push_back(line);
        }
        return lines;
    }
};

// The answer to QUIT is lost: the poll cannot forget the deleted message's
// id. The next message gets that id; it is fetched, found to differ from the
// copy, and saved before it is deleted.
TEST_F(RepeatedIds, AnIdGivenAgainDeletesNothingUnsaved)
{
    addRule({"acct", "Fetch and delete", "A", "", "", "Y", "Y"});
    scriptSession("disk at 45%\r\n", true, true, false);
    server.acceptNext();
    scriptSession("disk at 46%, a longer line\r\n", true, true);
    server.waitForClientClose();
    server.start();

    EXPECT_ANY_THROW(pass->ProcessMail());
    now += 1.0;
    host.log.clear();
    pass->ProcessMail();

    ASSERT_TRUE(server.waitDone());
    EXPECT_EQ(server.error(), "");
    EXPECT_EQ(keptBodies("acct"), (Names{"disk at 45%\n", "disk at 46%, a longer line\n"}));
    EXPECT_FALSE(host.logged("Message 1 already retrieved -- deleting it from the server"));
    const Names second = sessionLines(1);
    const auto retr = std::find(second.begin(), second.end(), "RETR 1");
    ASSERT_NE(retr, second.end());
    EXPECT_NE(std::find(retr, second.end(), "DELE 1"), second.end());
}

// Left on the server, a message whose id is one kept here is still fetched
// when its size or header lines are not those of the copy; with both the
// same, the id spares the fetch.
TEST_F(RepeatedIds, AnIdSparesTheFetchOnlyOfAMessageListedAsItsCopy)
{
    addRule({"acct", "Copy", "A", "", "", "Y", "N"});
    scriptSession("disk at 45%\r\n", true, false);
    server.acceptNext();
    scriptSession("disk at 46%, a longer line\r\n", true, false);
    server.acceptNext();
    scriptSession("disk at 46%, a longer line\r\n", false, false);
    server.waitForClientClose();
    server.start();

    for (int poll = 0; poll < 3; ++poll) {
        now += 1.0;
        pass->ProcessMail();
    }

    ASSERT_TRUE(server.waitDone());
    EXPECT_EQ(server.error(), "");
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_EQ(keptBodies("acct"), (Names{"disk at 45%\n", "disk at 46%, a longer line\n"}));
    const Names lines = server.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RETR 1"), 2);
}

INSTANTIATE_TEST_SUITE_P(Replies, ServerIdListings,
                         ::testing::Values("-ERR unknown command\r\n", "+OK\r\n1 \x01\x02\r\n.\r\n",
                                           "+OK\r\n1 a b\r\n2 c\r\n1 d\r\n.\r\n", "+OK\r\n.\r\n"));

}  // namespace
}  // namespace retriever_test
