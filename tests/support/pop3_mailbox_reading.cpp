#include "tests/support/pop3_mailbox_reading.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/support/command_output.h"
#include "tests/support/temp_dir.h"

namespace test_support {

std::vector<std::string> readMailboxWithPython(const std::string& address, const std::string& user,
                                               const std::string& password)
{
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos)
        throw std::runtime_error("no port in " + address);
    TempDir folder("pm");
    const std::string script = std::string(TARSEL_SOURCE_DIR_SUPPORT) + "/tests/support/pop3_mailbox.py";
    const CommandOutput done =
        runCommand("/usr/bin/python3 " + shellQuoted(script) + " " + shellQuoted(address.substr(0, colon)) + " " +
                   shellQuoted(address.substr(colon + 1)) + " " + shellQuoted(user) + " " + shellQuoted(password) +
                   " " + shellQuoted(folder.path()));
    if (done.status != 0)
        throw std::runtime_error("pop3_mailbox.py failed: " + done.output);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> messages;
    for (const std::string& name : names)
        messages.push_back(readFile(name));
    return messages;
}

}  // namespace test_support
