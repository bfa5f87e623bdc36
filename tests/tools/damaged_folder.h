#pragma once
// A data folder as the tools make it (tarsel-mkdata, then tarsel-demo-setup:
// one account with its restriction and an attached agent), with rows added
// and one byte of one of its files changed, for running the real programs
// on a damaged folder.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/processor_run.h"
#include "tests/support/temp_dir.h"

namespace toolstest {

class DamagedFolder {
public:
    DamagedFolder();

    const std::string& data() const { return data_; }
    const std::string& accountId() const { return accountId_; }

    // One more attached agent, restriction row or waiting message of the account.
    void attachDemoAgent();
    void addRestriction(const std::string& name);
    void addPendingMessage();
    // Changes the byte at offset of a data file; false (nothing changed)
    // when that byte is not `was`, so a tool's other layout is told.
    bool changeByte(const std::string& file, long offset, unsigned char was, unsigned char now);
    void zeroBytes(const std::string& file, long from, long to);
    // The offset of the nth (from 1) occurrence of text in a data file; -1 when none.
    long offsetOf(const std::string& file, const std::string& text, int nth) const;

    pid_t start(const std::string& program, const std::vector<std::string>& args = {"/SINGLEPASS"});
    test_support::ProgramExit run(const std::string& program, std::chrono::seconds limit);
    // A processor's status log from the program folder.
    std::string log(const std::string& fileName) const;

private:
    test_support::TempDir dir_{"dmg"};
    std::string config_, home_, data_, accountId_;
    int rows_ = 0;
};

// Whether the program stops using the processor (a box waits for the user)
// within the limit; false while it keeps computing.
bool settlesWithin(pid_t pid, std::chrono::seconds limit);

}  // namespace toolstest
