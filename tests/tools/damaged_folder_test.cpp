// The real programs on a data folder the tools made, with one byte of a
// table or index changed so that a walk over it no longer agrees with
// itself: each program ends (or, post32, waits at its box) and names the
// damaged file instead of computing for ever.
#include "damaged_folder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace toolstest {
namespace {

using namespace std::chrono_literals;

constexpr auto kLimit = 120s;

class DamagedFolderRun : public ::testing::Test {
protected:
    DamagedFolder folder;

    // posta's pass over the account's attached agents; its log names the file.
    void expectPostaNames(const std::string& file)
    {
        folder.addPendingMessage();
        const auto exit = folder.run(TARSEL_POSTA, kLimit);
        ASSERT_TRUE(exit.exited) << "posta did not end";
        const std::string log = folder.log("agentproc.log");
        EXPECT_NE(log.find(file), std::string::npos) << log;
    }

    // postp reading the account's restrictions before it connects.
    void expectPostpNames(const std::string& file)
    {
        const auto exit = folder.run(TARSEL_POSTP, kLimit);
        ASSERT_TRUE(exit.exited) << "postp did not end";
        const std::string log = folder.log("postproc.log");
        EXPECT_NE(log.find(file), std::string::npos) << log;
    }

    // post32's start-up walks the folders and accounts; it then waits for
    // the user at its box, and a termination signal ends it there.
    void expectPost32Waits()
    {
        const pid_t pid = folder.start(TARSEL_POST32, {});
        const bool settled = settlesWithin(pid, kLimit);
        ::kill(pid, SIGTERM);
        const auto exit = test_support::waitForProgram(pid, 10s);
        EXPECT_TRUE(settled) << "post32 kept computing";
        EXPECT_TRUE(exit.exited) << "post32 did not end on SIGTERM";
    }
};

TEST_F(DamagedFolderRun, PostaWithAnAgentsTableWhoseHeaderLengthIsOneMore)
{
    folder.attachDemoAgent();
    ASSERT_TRUE(folder.changeByte("Agents.dbf", 8, 0x22, 0x23));
    expectPostaNames("Agents.");
}

TEST_F(DamagedFolderRun, PostaWithAnAgentsIndexLeafPointingNowhere)
{
    folder.attachDemoAgent();
    ASSERT_TRUE(folder.changeByte("Agents.cdx", 4104, 0xFF, 0xF7));
    expectPostaNames("Agents.cdx");
}

TEST_F(DamagedFolderRun, PostaWithAnAgentsIndexLeafMisread)
{
    ASSERT_TRUE(folder.changeByte("Agents.cdx", 4117, 0x05, 0x25));
    expectPostaNames("Agents.cdx");
}

TEST_F(DamagedFolderRun, PostpWithRestrictionRowsZeroed)
{
    folder.addRestriction("Large mail");
    folder.addRestriction("Huge mail");
    folder.zeroBytes("rules.dbf", 512, 1024);
    expectPostpNames("rules.");
}

TEST_F(DamagedFolderRun, PostpWithARestrictionRowOfAnotherAccount)
{
    folder.addRestriction("Large mail");
    folder.addRestriction("Huge mail");
    // The second row's LINK_ID, its first digit lowered.
    const long at = folder.offsetOf("rules.dbf", folder.accountId(), 2);
    ASSERT_GT(at, 0);
    const unsigned char digit = static_cast<unsigned char>(folder.accountId()[0]);
    ASSERT_TRUE(folder.changeByte("rules.dbf", at, digit, digit - 1));
    expectPostpNames("rules.");
}

TEST_F(DamagedFolderRun, Post32WithAFolderRowOfAnotherOrganisation)
{
    ASSERT_TRUE(folder.changeByte("GROUPS.DBF", 607, 0x32, 0x31));
    expectPost32Waits();
}

TEST_F(DamagedFolderRun, Post32WithAFoldersIndexLeafMisread)
{
    ASSERT_TRUE(folder.changeByte("GROUPS.CDX", 4116, 0x0E, 0x0F));
    expectPost32Waits();
}

TEST_F(DamagedFolderRun, Post32WithAnAccountsIndexLeafMisread)
{
    ASSERT_TRUE(folder.changeByte("NODES.CDX", 4117, 0x05, 0x25));
    expectPost32Waits();
}

}  // namespace
}  // namespace toolstest
