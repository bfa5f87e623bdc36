#pragma once
// A table of a name and a number in a folder of its own, indexed three ways
// (by name, by number, unique by the upper-cased name): what appends that
// fail or are cut short leave in every tag is read through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../xbase_test_support.h"

class ThreeTagTableTest : public ::testing::Test {
protected:
    ThreeTagTableTest(std::string folderPrefix, std::string fileName)
        : folderPrefix_(std::move(folderPrefix)), fileName_(std::move(fileName)) {}

    void SetUp() override {
        dir_ = xbasetest::makeTempFolder(folderPrefix_);
        table_ = dir_ + "/" + fileName_;
        xbasetest::resetEngine(2);
        using xbasetest::fieldDef;
        ASSERT_TRUE(xbasetest::createIndexedTable(table_, {fieldDef("NAME", 'C', 12), fieldDef("N", 'N', 6)},
                                                  {{"NAME", "NAME"}, {"N", "STR(N,6)"}, {"UNAME", "UPPER(NAME)", true}}));
    }
    void TearDown() override {
        sx_CloseAll();
        std::filesystem::remove_all(dir_);
    }

    // Every tag walks every row once; `when` says which case failed.
    void expectEveryRowOnceInEveryTag(const std::string& when = "") {
        std::vector<int> all;
        for (int r = 1; r <= sx_RecCount(); ++r) all.push_back(r);
        for (const char* tag : {"NAME", "N", "UNAME"}) {
            sx_SetOrder(sx_TagArea(tag));
            std::vector<int> walked = xbasetest::walkForward();
            std::sort(walked.begin(), walked.end());
            EXPECT_EQ(walked, all) << "tag " << tag << (when.empty() ? "" : ", " + when);
        }
        sx_SetOrder(0);
    }

    std::string dir_;
    std::string table_;

private:
    std::string folderPrefix_;
    std::string fileName_;
};
