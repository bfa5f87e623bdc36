// Walks of the table class over a table whose index no longer agrees with
// its rows or with itself: each ends, and a failure names the damaged file.
#include <gtest/gtest.h>

#include "table_fixture.h"
#include "tables/data_source.h"
#include "tables/db_errors.h"
#include "tables/table.h"
#include "tests/support/temp_dir.h"

using namespace tabletest;

namespace {

// More steps than any of these tables has rows: a walk still going then goes round.
constexpr int kStepCap = 50;

long headerLength(const std::string& path) {
    const std::string bytes = test_support::readFile(path);
    return static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
}

class TablesDamagedWalk : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        makeTable("NODES.DBF", nodeFields(), {{"UNIQUE_ID", "UNIQUE_ID", true}});
        makeTable("rules.dbf", ruleFields(), {{"UNIQUE_ID", "UNIQUE_ID", true}, {"LINK_ID", "LINK_ID"}});
        addRows("NODES.DBF", {{"n1", "g1", "one"}, {"n2", "g1", "two"}});
        addRows("rules.dbf", {{"r1", "n2", "b"}, {"r2", "n1", "a"}, {"r3", "n2", "c"}, {"r4", "n2", "d"}});
        for (TTable* t : {&nodes, &rules}) {
            t->DatabaseName = folder;
            t->TableType = ttSXFOX;
        }
        nodes.TableName = "NODES.DBF";
        rules.TableName = "rules.dbf";
        rules.SetIndexName("LINK_ID");
        rules.MasterFields = "UNIQUE_ID";
        nodesSource.SetDataSet(&nodes);
        rules.SetMasterSource(&nodesSource);
    }

    // The LINK_ID of a rules row (1-based), written over on disk.
    void overwriteRuleLink(int row, const std::string& link) {
        const std::string path = folder + "rules.dbf";
        const long recordLength = 1 + 20 + 20 + 49;
        test_support::overwriteBytes(path, headerLength(path) + (row - 1) * recordLength + 1 + 20, link);
    }

    // The rows of the detail's walk; "..." when it goes on past the cap.
    std::vector<std::string> ruleWalk() {
        std::vector<std::string> out;
        for (rules.First(); !rules.Eof(); rules.Next()) {
            if (out.size() == kStepCap) {
                out.push_back("...");
                break;
            }
            out.push_back(rules.FieldByName("UNIQUE_ID").AsString());
        }
        return out;
    }

    TTable nodes, rules;
    TDataSource nodesSource;
};

TEST_F(TablesDamagedWalk, ADetailRowThatLeftItsMasterEndsTheWalkNamingTheIndex) {
    nodes.Open();
    nodes.Next();  // n2: rules r1, r3, r4
    overwriteRuleLink(3, "n1");
    rules.Open();
    try {
        const auto walked = ruleWalk();
        ADD_FAILURE() << "walked " << walked.size() << " rows, the last " << walked.back();
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(error.FilePath(), folder + "rules.cdx");
        EXPECT_NE(std::string(error.what()).find("rules.cdx in " + folder + ": index damaged"), std::string::npos)
            << error.what();
    }
}

TEST_F(TablesDamagedWalk, ARowThatDisagreesWithItsEntryOutsideARangeIsWalkedOnceInIndexOrder) {
    rules.SetMasterSource(nullptr);
    overwriteRuleLink(3, "a0");
    rules.Open();
    EXPECT_EQ(ruleWalk(), (std::vector<std::string>{"r2", "r1", "r3", "r4"}));
}

TEST_F(TablesDamagedWalk, ALeafLinkingNowhereEndsTheWalkNamingTheIndex) {
    rules.SetMasterSource(nullptr);
    rules.Open();
    // The tag's leaf is the last page; its right sibling lies beyond any page.
    const std::string cdx = folder + "rules.cdx";
    const long pages = static_cast<long>(test_support::readFile(cdx).size()) / 512;
    test_support::overwriteBytes(cdx, (pages - 1) * 512 + 8, std::string("\xF7\xFF\xFF\xFF", 4));
    try {
        const auto walked = ruleWalk();
        ADD_FAILURE() << "walked " << walked.size() << " rows, the last " << walked.back();
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(error.FilePath(), cdx) << error.what();
        EXPECT_NE(std::string(error.what()).find(": index damaged"), std::string::npos) << error.what();
    }
}

}  // namespace

namespace {

TEST_F(TablesDamagedWalk, ADetailWhoseIndexLostItsTagNamesItselfAndTheTag) {
    // The tag's name in the index's directory (the last key of its page,
    // stored at the page's end), one letter changed.
    const std::string cdx = folder + "rules.cdx";
    const std::string bytes = test_support::readFile(cdx);
    std::string::size_type at = bytes.find("LINK_ID");
    while (at != std::string::npos && (at + 7) % 512 != 0) at = bytes.find("LINK_ID", at + 1);
    ASSERT_NE(at, std::string::npos);
    test_support::overwriteBytes(cdx, static_cast<long>(at + 6), "E");
    nodes.Open();
    try {
        rules.Open();
        ADD_FAILURE() << "opened without its range";
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(error.FilePath(), folder + "rules.dbf");
        EXPECT_EQ(std::string(error.what()),
                  "Table engine. Error : 10757 -- rules.dbf in " + folder + ": index damaged: no tag LINK_ID");
    }
}

}  // namespace
