// Appends on a file system that fills: wherever the room ends (the record,
// a new page of the index, the index's journal), the append that cannot be
// made leaves the table as it was before the row, so that any reader finds
// every row in every tag and nothing after the last record, and the next
// append goes on from there once there is room again.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../xbase_test_support.h"
#include "three_tag_table.h"

namespace {

namespace fs = std::filesystem;
using xbasetest::fieldDef;

constexpr int kNoMount = 255;

// Makes this process the only one to see what it mounts (root, or a user
// namespace of its own for anyone else).
bool ownMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system of `folder` but for `free` bytes.
void fillBut(const std::string& folder, off_t free) {
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, '\0');
    off_t size = 0;
    while (::write(fd, block.data(), block.size()) == ssize_t(block.size())) size += off_t(block.size());
    (void)!::ftruncate(fd, std::max<off_t>(size - free, 0));
    ::close(fd);
}

class SxFullDisk : public ThreeTagTableTest {
protected:
    SxFullDisk() : ThreeTagTableTest("xbase_fulldisk", "f.dbf") {}

    static std::string row(int n) {
        std::string record(19, ' ');
        const std::string name = "row" + std::to_string(n), number = std::to_string(n);
        record.replace(1, name.size(), name);
        record.replace(13 + 6 - number.size(), number.size(), number);
        return record;
    }

    // Another program runs `work` on the table with its files on a small
    // file system that has `free` bytes left; the files come back here
    // afterwards. Gives what `work` answers, kNoMount when the machine
    // allows no such run.
    int onSmallFileSystem(off_t free, const std::function<int()>& work) {
        return xbasetest::exitStatusOfChild([&] {
            const std::string small = dir_ + "/small";
            fs::create_directory(small);
            if (!ownMountNamespace() || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=512k") != 0) return kNoMount;
            for (const auto& f : fs::directory_iterator(dir_))
                if (f.is_regular_file()) fs::copy_file(f.path(), fs::path(small) / f.path().filename());
            fillBut(small, free);
            if (sx_Use((small + "/f.dbf").c_str(), nullptr, SX_SHARED, SX_DRIVER_FOX) == 0) return 254;
            const int answer = work();
            sx_CloseAll();
            fs::remove(small + "/filler");
            for (const auto& f : fs::directory_iterator(small))
                fs::copy_file(f.path(), fs::path(dir_) / f.path().filename(), fs::copy_options::overwrite_existing);
            return answer;
        });
    }

    // Rows appended after `rows` until one cannot be.
    int appendUntilFull(off_t free, int rows) {
        return onSmallFileSystem(free, [rows] {
            int appended = 0;
            while (appended < 250 && sx_AppendRecord(row(rows + appended + 1).c_str(), false) == SX_APPEND_OK)
                ++appended;
            return appended;
        });
    }

    // As a reader that mends nothing sees the table: its rows, each once in
    // every tag (UNAME is unique and all names differ), and nothing in the
    // file after the end marker of the last counted row.
    void expectSound(int rows, const std::string& when) {
        ASSERT_GT(sx_Use(table_.c_str(), "LOOK", SX_READONLY, SX_DRIVER_FOX), 0) << xbase::lastErrorText();
        EXPECT_EQ(sx_RecCount(), rows) << when;
        expectEveryRowOnceInEveryTag(when);
        sx_SetOrder(sx_TagArea("N"));
        if (rows > 0) {
            EXPECT_TRUE(sx_Seek(std::string(row(rows), 13, 6).c_str())) << when;
        }
        const auto size = fs::file_size(table_);
        EXPECT_EQ(size, std::uintmax_t(32 + 2 * 32 + 2 + 19 * sx_RecCount() + 1)) << when;
        sx_Close();
    }
};

TEST_F(SxFullDisk, AnAppendThatFindsNoRoomLeavesTheTableAsBeforeAndTheNextGoesOn) {
    // Page by page more room: the room ends in the record, in a new index
    // page or in the index's journal.
    int rows = 0;
    for (off_t free = 0; free <= 3 * 4096; free += 4096) {
        const int appended = appendUntilFull(free, rows);
        ASSERT_NE(appended, kNoMount) << "no file system of its own for the run on this machine";
        ASSERT_LT(appended, 250) << "the file system did not fill, " << free << " bytes free";
        rows += appended;
        expectSound(rows, std::to_string(free) + " bytes free");
        if (HasFailure()) return;
    }
    EXPECT_GT(rows, 0);
    ASSERT_GT(sx_Use(table_.c_str(), nullptr, SX_SHARED, SX_DRIVER_FOX), 0) << xbase::lastErrorText();
    EXPECT_EQ(sx_AppendRecord(row(rows + 1).c_str(), false), SX_APPEND_OK) << xbase::lastErrorText();
    sx_CloseAll();
    expectSound(rows + 1, "room again");
}

TEST_F(SxFullDisk, AChangedKeyThatFindsNoRoomLeavesTheRowAsItsIndexHasIt) {
    ASSERT_EQ(appendUntilFull(64 * 4096, 0), 250);
    // The new name moves keys in two tags at once, which takes the
    // index's journal, for which there is no room.
    const int changed = onSmallFileSystem(0, [] {
        sx_Go(1);
        return sx_Replace("NAME", SX_R_CHAR, "renamed") ? 1 : 0;
    });
    ASSERT_NE(changed, kNoMount) << "no file system of its own for the run on this machine";
    EXPECT_EQ(changed, 0);
    expectSound(250, "after the change");
    ASSERT_GT(sx_Use(table_.c_str(), nullptr, SX_READONLY, SX_DRIVER_FOX), 0) << xbase::lastErrorText();
    sx_SetOrder(sx_TagArea("NAME"));
    ASSERT_TRUE(sx_Seek("row1"));
    EXPECT_EQ(sx_RecNo(), 1);
    EXPECT_EQ(sx_GetTrimString("NAME"), "row1");
}

}  // namespace
