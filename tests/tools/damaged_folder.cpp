#include "damaged_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "store/folder_tree.h"
#include "store/table_layouts.h"
#include "tests/support/home/open_table.h"

namespace toolstest {

namespace {

void runTool(const std::string& environment, const std::string& command)
{
    const std::string line = environment + " " + command + " >/dev/null";
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("failed: " + line);
}

long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

}  // namespace

DamagedFolder::DamagedFolder()
{
    config_ = dir_.path() + "/config/";
    home_ = dir_.path() + "/home/";
    data_ = home_ + "data/";
    platform::ForceDirectories(config_);
    const std::string environment = "TARSEL_CONFIG_DIR=" + config_ + " TARSEL_HOME=" + home_;
    runTool(environment, std::string(TARSEL_MKDATA) + " " + data_);
    runTool(environment, std::string(TARSEL_DEMO_SETUP) + " --pop 127.0.0.1:9 --smtp 127.0.0.1:9");
    test_support::OpenTable nodes(data_, store::kNodesTable);
    accountId_ = nodes.table.FieldByName("UNIQUE_ID").AsString();
}

void DamagedFolder::attachDemoAgent()
{
    test_support::OpenTable agents(data_, store::kAgentsTable);
    const std::string agent = agents.table.FieldByName("AGENT").AsString();
    agents.table.Append();
    agents.set("UNIQUE_ID", "20260101000000More" + std::to_string(++rows_));
    agents.set("LINK_ID", accountId_);
    agents.set("AGENT", agent);
    agents.table.Post();
}

void DamagedFolder::addRestriction(const std::string& name)
{
    test_support::OpenTable rules(data_, store::kRulesTable);
    rules.table.Append();
    rules.set("UNIQUE_ID", "20260101000000" + name.substr(0, 6));
    rules.set("LINK_ID", accountId_);
    rules.set("RULE", name);
    rules.set("COND", "G");
    rules.set("CONDVAL2", "1000000");
    rules.set("ACT1", "N");
    rules.set("ACT2", "N");
    rules.table.Post();
}

void DamagedFolder::addPendingMessage()
{
    const std::string folder = store::PendingFolder(home_ + "messages/", accountId_);
    platform::ForceDirectories(folder);
    test_support::writeFile(folder + "order-1.eml",
                            "From: Ann <ann@example.org>\r\nTo: sales@demo.test\r\nSubject: Order 1\r\n"
                            "Date: Mon, 9 Mar 2026 10:00:00 +0000\r\n\r\nPlease ship.\r\n");
}

bool DamagedFolder::changeByte(const std::string& file, long offset, unsigned char was, unsigned char now)
{
    std::FILE* f = std::fopen((data_ + file).c_str(), "r+b");
    if (!f)
        return false;
    bool changed = false;
    if (std::fseek(f, offset, SEEK_SET) == 0 && std::fgetc(f) == was && std::fseek(f, offset, SEEK_SET) == 0)
        changed = std::fputc(now, f) == now;
    std::fclose(f);
    return changed;
}

void DamagedFolder::zeroBytes(const std::string& file, long from, long to)
{
    std::string bytes = test_support::readFile(data_ + file);
    ASSERT_GE(long(bytes.size()), to) << file;
    std::fill(bytes.begin() + from, bytes.begin() + to, '\0');
    test_support::writeFile(data_ + file, bytes);
}

long DamagedFolder::offsetOf(const std::string& file, const std::string& text, int nth) const
{
    const std::string bytes = test_support::readFile(data_ + file);
    std::string::size_type at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        at = bytes.find(text, at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos)
            return -1;
    }
    return long(at);
}

pid_t DamagedFolder::start(const std::string& program, const std::vector<std::string>& args)
{
    return test_support::startProcessor(program, args, config_, home_);
}

test_support::ProgramExit DamagedFolder::run(const std::string& program, std::chrono::seconds limit)
{
    return test_support::waitForProgram(start(program), limit);
}

std::string DamagedFolder::log(const std::string& fileName) const { return test_support::readFile(home_ + fileName); }

bool settlesWithin(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    long before = cpuTicks(pid);
    int quiet = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long now = cpuTicks(pid);
        quiet = now >= 0 && now - before < 5 ? quiet + 1 : 0;
        if (quiet >= 4)
            return true;
        before = now;
    }
    return false;
}

}  // namespace toolstest
