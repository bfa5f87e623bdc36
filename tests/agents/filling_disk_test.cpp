// The real posta and postp on an installation whose file system fills part
// way through their single pass, at every moment in turn (one page more
// room each run): a run that could not do all its work exits non-zero and
// says why, in its status log or on standard error; the tables are sound to
// every reader as soon as it has ended; and with room again the next pass
// finishes the work, nothing lost and nothing filed twice. With the status
// log itself unwritable, standard error says which file, why, and the lines.
#include "fixtures/agent_fixture.h"
#include "fixtures/full_disk_run.h"
#include "fixtures/real_programs_run.h"

#include "tests/support/dovecot_server.h"
#include "tests/support/home/tables_sound.h"

#include <gtest/gtest.h>

#include <set>

namespace agents_test {
namespace {

constexpr long kPage = 4096;
constexpr long kMostFreePages = 48;
const char* const kNoSpace = "No space left on device";

class FillingDisk : public RealProgramsRun {
protected:
    void SetUp() override
    {
        if (const std::string missing = missingForRun(); !missing.empty())
            GTEST_FAIL() << missing;
    }

    std::string data() const { return home.folder() + "/data/"; }

    // One run with `free` bytes left, then one with room again; false once
    // the first run did everything (more room changes nothing after).
    template <typename Done>
    bool runFillingAt(const std::string& program, const std::string& logName, long free, Done done)
    {
        const std::string when = "with " + std::to_string(free) + " bytes free";
        const FullDiskRun full = RunWithFreeSpace(home, program, free);
        if (!full.mounted) {
            ADD_FAILURE() << "no tmpfs of its own for the run on this machine";
            return false;
        }
        EXPECT_TRUE(full.exit.exited) << when;
        // Read before anything of ours opens a table to write, which would mend it.
        EXPECT_EQ(test_support::tableFaults(data()), "") << when;
        const bool finished = done();
        if (full.exit.status == 0)
            EXPECT_TRUE(finished) << "work left undone and exit status 0 " << when << "\n"
                                  << EverythingSaid(home, full, logName);
        else
            EXPECT_NE(EverythingSaid(home, full, logName).find(kNoSpace), std::string::npos)
                << "the failure is not said " << when << "\n" << EverythingSaid(home, full, logName);

        const ProgramExit again = home.run(program);
        EXPECT_EQ(again.status, 0) << "room again, " << when << "\n" << home.log(logName);
        EXPECT_EQ(test_support::tableFaults(data()), "") << "room again, " << when;
        EXPECT_TRUE(done()) << "room again, " << when;
        return !(full.exit.status == 0 && finished);
    }
};

TEST_F(FillingDisk, PostaSaysAPassThatCouldNotFileAndLeavesSoundTables)
{
    std::set<std::string> all;
    for (char c = 'a'; c <= 'j'; ++c)
        all.insert(std::string(1, c) + ".eml");
    home.addAccount({"acct", "Desk", "desk@example.org", "", ""});
    home.writeAgent("Launch", {Always()}, {{"LAUNCH PROGRAM", "/bin/true", ""}});
    home.attachAgent("acct", "Launch");
    for (const std::string& name : all)
        home.addPending("acct", name, MailText("<" + name + "@x>", "Subject " + name));
    test_support::TempDir start("fs");
    SaveHome(home, start.path());
    // Each message once in the received folder and once in the received table.
    const auto filedOnce = [&] {
        const auto received = home.receivedFiles("acct");
        std::multiset<std::string> rows;
        for (const auto& row : home.rows("received.dbf", {"FILENAME"}))
            rows.insert(row[0]);
        return home.pendingFiles("acct").empty() && std::set<std::string>(received.begin(), received.end()) == all &&
               rows == std::multiset<std::string>(all.begin(), all.end());
    };
    int failed = 0;
    long free = 0;
    for (; free <= kMostFreePages * kPage && !HasFatalFailure(); free += kPage) {
        RestoreHome(home, start.path());
        if (!runFillingAt(posta, "agentproc.log", free, filedOnce))
            break;
        ++failed;
    }
    EXPECT_GT(failed, 2);
    EXPECT_LE(free, kMostFreePages * kPage) << "no run had room enough";
}

TEST_F(FillingDisk, PostpSaysAPassThatCouldNotSaveAndLeavesSoundTables)
{
    test_support::DovecotServer pop;
    home.addAccount({"acct", "Desk", "desk@example.org", pop.address(), ""});
    test_support::TempDir start("fs");
    SaveHome(home, start.path());
    const std::set<std::string> all{"1", "2", "3"};
    // Each message fetched once, whole, and none left on the server.
    const auto savedOnce = [&] {
        std::multiset<std::string> numbers;
        for (const std::string& name : home.pendingFiles("acct")) {
            const std::string text = test_support::readFile(home.pendingFolder("acct") + name);
            const auto at = text.find("X-Number: ");
            numbers.insert(at == std::string::npos ? "?" : text.substr(at + 10, 1));
        }
        return pop.messageCount() == 0 && numbers == std::multiset<std::string>(all.begin(), all.end());
    };
    int failed = 0;
    long free = 0;
    for (; free <= kMostFreePages * kPage && !HasFatalFailure(); free += kPage) {
        RestoreHome(home, start.path());
        pop.clearMailbox();
        for (const std::string& n : all)
            pop.addMessage(MailText("<p" + n + "@x>", "Number " + n, {std::string(3000, 'x')}, "X-Number: " + n + "\r\n"));
        if (!runFillingAt(postp, "postproc.log", free, savedOnce))
            break;
        ++failed;
    }
    EXPECT_GT(failed, 2);
    EXPECT_LE(free, kMostFreePages * kPage) << "no run had room enough";
}

TEST_F(FillingDisk, AStatusLogThatCannotBeWrittenIsSaidOnStandardError)
{
    // One page left: the log file takes it, and its journal has none.
    for (const auto& [program, log] : {std::pair{posta, std::string("agentproc.log")}, {postp, "postproc.log"}}) {
        const FullDiskRun full = RunWithFreeSpace(home, program, kPage);
        ASSERT_TRUE(full.mounted) << "no tmpfs of its own for the run on this machine";
        EXPECT_TRUE(full.exit.exited && full.exit.status != 0) << program;
        const std::string journal = home.folder() + "/home/" + log + ".journal";
        EXPECT_NE(full.errors.find("Unable to write to " + journal + ": " + kNoSpace), std::string::npos)
            << full.errors;
        EXPECT_NE(full.errors.find(" -- Error-"), std::string::npos) << full.errors;
    }
}

}  // namespace
}  // namespace agents_test
