// Walks over a table whose index no longer agrees with its rows or with
// itself: a loop until Eof ends, and a failure names the damaged file.

#include <fstream>
#include <iterator>

#include "sx_extra_support.h"

namespace sxextra {
namespace {

// More steps than any of these tables has rows.
constexpr int kStepCap = 50;

class WalkEnds : public SxTest {
protected:
    // GROUP order; rows 1 to 4 in groups G1, G2, G2, G3.
    void SetUp() override {
        SxTest::SetUp();
        ASSERT_GT(makeTable(), 0) << xbase::lastErrorText();
        append("a", 1, true, "G1");
        append("b", 2, true, "G2");
        append("c", 3, true, "G2");
        append("d", 4, true, "G3");
        groupOrder = tag("GROUP", "GROUP");
    }

    // Writes over a row's GROUP on disk, as a failing disk would.
    void overwriteGroup(int recNo, const std::string& group) {
        const int recordLength = sx_RecSize();
        const int fieldAt = sx_FieldOffset("GROUP");
        std::fstream f(path("people.dbf"), std::ios::in | std::ios::out | std::ios::binary);
        char header[10];
        f.read(header, 10);
        const long headerLength = static_cast<unsigned char>(header[8]) | static_cast<unsigned char>(header[9]) << 8;
        f.seekp(headerLength + long(recNo - 1) * recordLength + fieldAt);
        f.write(group.data(), static_cast<std::streamsize>(group.size()));
    }

    // The table class's walk: back to its record by number, then one on.
    static Recs walkByRecordNumber() {
        Recs out;
        for (sx_GoTop(); !sx_Eof() && out.size() < kStepCap; sx_Skip(1)) {
            out.push_back(sx_RecNo());
            sx_Go(out.back());
        }
        return out;
    }

    int groupOrder = 0;
};

TEST_F(WalkEnds, ARowWhoseKeyNoLongerMatchesItsEntryIsPassedOnceInIndexOrder) {
    overwriteGroup(3, "G1");
    EXPECT_EQ(walkByRecordNumber(), (Recs{1, 2, 3, 4}));
}

TEST_F(WalkEnds, ARowThatLeftItsRangeEndsTheRangeWithTheIndexNamed) {
    overwriteGroup(2, "G1");
    ASSERT_TRUE(sx_SetScope("G2", "G2"));
    const Recs walked = walkByRecordNumber();
    EXPECT_LT(walked.size(), 3u) << walked.size() << " steps";
    EXPECT_TRUE(sx_Eof());
    EXPECT_EQ(xbase::lastErrorFile(), path("people.cdx"));
    EXPECT_NE(xbase::lastErrorReason().find("index damaged: record 2"), std::string::npos) << xbase::lastErrorReason();
}

TEST_F(WalkEnds, AStepThatFailsEndsTheWalkAtEof) {
    // The tag's one leaf is the last page: its right sibling lies beyond any page.
    sx_Close();
    const long pages = static_cast<long>(std::filesystem::file_size(path("people.cdx"))) / 512;
    {
        std::fstream f(path("people.cdx"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((pages - 1) * 512 + 8);
        f.write("\xF7\xFF\xFF\xFF", 4);
    }
    ASSERT_GT(open("people.dbf"), 0) << xbase::lastErrorText();
    ASSERT_TRUE(sx_SetOrder(groupOrder));
    Recs walked;
    for (sx_GoTop(); !sx_Eof() && walked.size() < kStepCap; sx_Skip(1)) walked.push_back(sx_RecNo());
    EXPECT_LE(walked.size(), 4u);
    EXPECT_TRUE(sx_Eof());
    EXPECT_EQ(xbase::lastErrorFile(), path("people.cdx"));
}

// A table, its memo and its index kept as one file of the test data, parted
// by "\xFF\xFE\xFD", walked by record number in each of its orders.
void expectEveryWalkEnds(const std::string& parts, const std::string& folder) {
    std::ifstream in(std::string(TARSEL_TEST_DATA) + "/xbase/" + parts, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string separator("\xFF\xFE\xFD", 3);
    const std::size_t memo = all.find(separator), index = all.find(separator, memo + 3);
    ASSERT_NE(index, std::string::npos);
    std::ofstream(folder + "/t.dbf", std::ios::binary) << all.substr(0, memo);
    std::ofstream(folder + "/t.fpt", std::ios::binary) << all.substr(memo + 3, index - memo - 3);
    std::ofstream(folder + "/t.cdx", std::ios::binary) << all.substr(index + 3);
    ASSERT_NE(sx_Use((folder + "/t.dbf").c_str(), nullptr, SX_SHARED, SX_DRIVER_FOX), 0) << xbase::lastErrorText();
    const int orders = static_cast<int>(sx_SysProp(SX_SP_ORDER_COUNT, 0));
    ASSERT_GT(orders, 0);
    for (int order = 1; order <= orders; ++order) {
        ASSERT_TRUE(sx_SetOrder(order));
        Recs walked;
        for (sx_GoTop(); !sx_Eof() && walked.size() < kStepCap; sx_Skip(1)) {
            walked.push_back(sx_RecNo());
            sx_Go(walked.back());
        }
        EXPECT_LT(walked.size(), static_cast<std::size_t>(kStepCap)) << parts << ", order " << order;
    }
    sx_Close();
}

// The index's search fails at the row the walk stands on, so going back to
// the row by number cannot tell its place; going on from the row's own key
// led round for ever.
TEST_F(WalkEnds, AnIndexThatCannotPlaceTheRowEndsTheWalk) {
    sx_Close();
    expectEveryWalkEnds("index_search_fails_at_a_row.parts", path(""));
}

// A step hands out an entry for a row that the index's search does not find,
// which looks like a row another program moved; going on from the row's own
// key led to that entry again and again.
TEST_F(WalkEnds, AnEntryTheSearchCannotFindEndsTheWalkWhenItComesRound) {
    sx_Close();
    expectEveryWalkEnds("index_hands_out_an_entry_it_cannot_find.parts", path(""));
}

TEST_F(WalkEnds, ACountOfNoRecordsOverRowsIsADamagedTable) {
    sx_Close();
    {
        std::fstream f(path("people.dbf"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        f.write("\0\0\0\0", 4);
    }
    EXPECT_EQ(open("people.dbf"), 0);
    EXPECT_EQ(xbase::lastErrorFile(), path("people.dbf"));
    EXPECT_EQ(xbase::lastErrorReason(), "table damaged: the header counts 0 records, the file holds more");
    // A zap cut short leaves its end marker first: no rows, and it opens.
    {
        std::fstream f(path("people.dbf"), std::ios::in | std::ios::out | std::ios::binary);
        char header[10];
        f.read(header, 10);
        f.seekp(static_cast<unsigned char>(header[8]) | static_cast<unsigned char>(header[9]) << 8);
        f.write("\x1A", 1);
    }
    ASSERT_GT(open("people.dbf"), 0) << xbase::lastErrorText();
    EXPECT_EQ(sx_RecCount(), 0);
}

}  // namespace
}  // namespace sxextra
