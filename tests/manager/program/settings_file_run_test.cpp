// The real programs started on a settings file that is there but cannot be
// used: postp and posta say in their logs which file, why, and that the
// defaults are used (and, when the default data folder holds no tables, that
// they made them there); post32 leaves such a file as it found it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/processor_run.h"
#include "tests/support/temp_dir.h"
#include "three_programs.h"

namespace managertest {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One way a settings file can be beyond use, and the reason the log gives.
struct Damage {
    std::string name;
    std::function<void(const std::string& file, const std::string& dataFolder)> make;
    std::string reason;
};

std::vector<Damage> damages()
{
    const bool root = ::geteuid() == 0;
    return {
        {"garbage", [](const std::string& file, const std::string&) {
             test_support::writeFile(file, "GIF89a this is a picture, not settings\n");
         }, "it is not a settings file"},
        {"binary", [](const std::string& file, const std::string&) {
             std::string bytes;
             for (int i = 0; i < 300; ++i)
                 bytes += static_cast<char>((i * 131) & 0xFF);
             test_support::writeFile(file, bytes);
         }, "it holds NUL bytes"},
        {"nul", [](const std::string& file, const std::string& data) {
             test_support::writeFile(file, "[Folders]\nDataBase=" + data + std::string("\0\0\0\0\n", 5));
         }, "it holds NUL bytes"},
        {"nofolders", [](const std::string& file, const std::string& data) {
             test_support::writeFile(file, "[Folder]\nDataBase=" + data + "\n");
         }, "it has no [Folders] section"},
        {"unreadable", [root](const std::string& file, const std::string& data) {
             if (root) {
                 // Reading this file fails even for root.
                 ASSERT_EQ(::symlink("/proc/self/mem", file.c_str()), 0);
             } else {
                 test_support::writeFile(file, "[Folders]\nDataBase=" + data + "\n");
                 ::chmod(file.c_str(), 0);
             }
         }, root ? "Input/output error" : "Permission denied"},
        {"folder", [](const std::string& file, const std::string&) { std::filesystem::create_directory(file); },
         "Is a directory"},
    };
}

class SettingsFileRun : public ThreeProgramsTest {
protected:
    test_support::TempDir dir{"sfr"};
};

TEST_F(SettingsFileRun, EachProcessorSaysWhichFileWhyAndThatItUsesTheDefaults)
{
    struct Run {
        std::string what, config, home, data, logName, reason;
        pid_t pid;
    };
    std::vector<Run> runs;
    for (const Damage& damage : damages()) {
        for (const auto& [program, logName] : {std::pair{postp, "postproc.log"}, std::pair{posta, "agentproc.log"}}) {
            const std::string base = dir.path() + "/" + damage.name + "-" + logName;
            Run run{damage.name + " " + logName, base + "-config/", base + "-home/", base + "-data/", logName,
                    damage.reason, 0};
            std::filesystem::create_directories(run.config);
            damage.make(run.config + "tarsel.ini", run.data);
            run.pid = test_support::startProcessor(program, {"/SINGLEPASS"}, run.config, run.home);
            runs.push_back(run);
        }
    }
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const auto exit = test_support::waitForProgram(run.pid, std::chrono::seconds(120));
        const std::string log = test_support::readFile(run.home + run.logName);
        ASSERT_TRUE(exit.exited) << log;
        EXPECT_EQ(exit.status, 0) << log;
        EXPECT_TRUE(has(log, "Unable to read the settings file " + run.config + "tarsel.ini: " + run.reason +
                                 "; the default settings are used"))
            << log;
        // The default data folder is the program folder: the tables made
        // there are said to be made, and the folder the file named is left.
        EXPECT_TRUE(has(log, "First start: made the empty tables in " + run.home)) << log;
        EXPECT_FALSE(std::filesystem::exists(run.data));
    }
}

TEST_F(SettingsFileRun, Post32LeavesARefusedFileAsItFoundIt)
{
    const std::string config = dir.path() + "/p32-config/";
    const std::string home = dir.path() + "/p32-home/";
    std::filesystem::create_directories(config);
    const std::string damaged = "[Folders]\nDataBase=/srv/tarsel/data/" + std::string("\0\0\0\0\n", 5);
    test_support::writeFile(config + "tarsel.ini", damaged);
    const pid_t pid = test_support::startProcessor(post32, {}, config, home);
    EXPECT_TRUE(test_support::waitUntilHeld(pid, "actions.DBF"));
    ::kill(pid, SIGTERM);
    const auto exit = test_support::waitForProgram(pid, std::chrono::seconds(60));
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.status, 0);
    // The defaults are not written over what the file may still hold.
    EXPECT_EQ(test_support::readFile(config + "tarsel.ini"), damaged);
    EXPECT_TRUE(std::filesystem::exists(home + "actions.DBF"));
}

}  // namespace
}  // namespace managertest
