// post32's start-up on a data folder whose folder rows no longer agree with
// their index: the folders are not walked for ever, and the box names the
// damaged index.
#include "window_fixture.h"

#include <QApplication>

#include <csignal>
#include <unistd.h>

#include "manager/dialogs/tfrm_status.h"
#include "manager/main/program_block.h"
#include "manager/main/tfrm_main.h"
#include "store/table_layouts.h"
#include "tests/support/home/open_table.h"

namespace managertest {
namespace {

class DamagedFolderStartup : public WindowTest {
protected:
    // Ends the test program should the start-up never end.
    void SetUp() override
    {
        WindowTest::SetUp();
        ::alarm(120);
    }
    void TearDown() override
    {
        ::alarm(0);
        WindowTest::TearDown();
    }

    // What post32's start-up showed in its boxes and status log.
    std::string startUpTexts()
    {
        manager::Post32Program program;
        program.Show();
        QApplication::processEvents();
        std::string texts;
        for (const std::string& text : boxTexts())
            texts += text + "\n";
        for (const std::string& line : program.frmStatus().LogLines())
            texts += line + "\n";
        program.frmMain().close();
        return texts;
    }

    // A folder of the first organisation, with its LINK_ID's first letter
    // changed on disk after it was indexed.
    void addFolderThatLeftItsOrganisation()
    {
        std::string orgId;
        {
            test_support::OpenTable orgs(homeDir(), store::kOrgsTable);
            orgId = orgs.table.FieldByName("UNIQUE_ID").AsString();
        }
        ASSERT_FALSE(orgId.empty());
        {
            test_support::OpenTable groups(homeDir(), store::kGroupsTable);
            groups.table.Append();
            groups.set("UNIQUE_ID", "20260101000000Sa");
            groups.set("LINK_ID", orgId);
            groups.set("GROUP", "Sales");
            groups.table.Post();
        }
        std::string bytes = test_support::readFile(homeDir() + "GROUPS.DBF");
        const auto at = bytes.find(orgId, static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8);
        ASSERT_NE(at, std::string::npos);
        bytes[at] = static_cast<char>(bytes[at] == '1' ? '2' : '1');
        test_support::writeFile(homeDir() + "GROUPS.DBF", bytes);
    }
};

TEST_F(DamagedFolderStartup, AFolderRowThatLeftItsOrganisationIsABoxNamingTheIndex)
{
    addFolderThatLeftItsOrganisation();
    const std::string texts = startUpTexts();
    EXPECT_NE(texts.find("GROUPS.CDX in " + homeDir() + ": index damaged"), std::string::npos) << texts;
}

// An index whose tag name is damaged: the box names that table, not the
// master table whose detail it is.
TEST_F(DamagedFolderStartup, AnIndexThatLostItsTagIsABoxNamingItsTable)
{
    std::string bytes = test_support::readFile(homeDir() + "sent.cdx");
    const auto at = bytes.find("LINK_ID");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 6] = 'E';
    test_support::writeFile(homeDir() + "sent.cdx", bytes);
    const std::string texts = startUpTexts();
    EXPECT_NE(texts.find("sent.dbf in " + homeDir()), std::string::npos) << texts;
    EXPECT_EQ(texts.find("NODES.DBF"), std::string::npos) << texts;
}

}  // namespace
}  // namespace managertest
