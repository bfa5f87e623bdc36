#include "tests/support/leaf_parts_reading.h"

#include <stdexcept>

#include "tests/support/command_output.h"

namespace test_support {

namespace {

std::string run(const std::string& arguments)
{
    const std::string script = std::string(TARSEL_SOURCE_DIR_SUPPORT) + "/tests/support/leaf_parts.py";
    CommandOutput done = runCommand("/usr/bin/python3 " + shellQuoted(script) + " " + arguments);
    if (done.status != 0)
        throw std::runtime_error("leaf_parts.py failed: " + done.output);
    return std::move(done.output);
}

}  // namespace

std::string originalsShortOfCopies(int count, const std::vector<std::string>& originals,
                                   const std::vector<std::string>& written)
{
    std::string arguments = "copies " + std::to_string(count);
    for (const std::string& path : originals)
        arguments += " " + shellQuoted(path);
    arguments += " --";
    for (const std::string& path : written)
        arguments += " " + shellQuoted(path);
    return run(arguments);
}

}  // namespace test_support
