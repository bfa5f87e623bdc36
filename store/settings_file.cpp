#include "store/settings_file.h"

#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/paths.h"

#include <strings.h>

namespace store {

namespace {

// The sections the programs keep in the settings file.
bool isSettingsSection(const std::string& name)
{
    for (const char* known : {"Folders", "RAS", "Connect", "Misc", "AgentSettings", "ProcessorSettings"})
        if (::strcasecmp(name.c_str(), known) == 0)
            return true;
    return false;
}

// Why a text read from the settings file is not one. A file without the
// [Folders] section is sound as long as it holds nothing but the programs'
// own sections (the processors write their on/off keys alone, before the
// manager ever wrote the folders).
std::string faultOf(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        return "it holds NUL bytes";
    const platform::IniText ini(text);
    if (ini.hasSection("Folders"))
        return {};
    if (ini.hasStrayLines())
        return "it is not a settings file";
    for (const std::string& name : ini.sectionNames())
        if (!isSettingsSection(name))
            return "it has no [Folders] section";
    return {};
}

}  // namespace

SettingsFileText ReadSettingsFile(const std::string& fileName)
{
    SettingsFileText file;
    file.path = fileName.find('/') == std::string::npos ? platform::ConfigDir() + fileName : fileName;
    const auto existing = platform::FindIgnoreCase(file.path);
    if (!existing)
        return file;
    file.path = *existing;
    std::string reason;
    const auto text = platform::TryReadRegularFile(file.path, platform::kIniFileLimit, reason);
    if (!text) {
        file.fault = reason;
        return file;
    }
    file.fault = faultOf(*text);
    if (file.fault.empty())
        file.text = *text;
    return file;
}

std::string RefusedSettingsText(const SettingsFileText& file)
{
    return "Unable to read the settings file " + file.path + ": " + file.fault + "; the default settings are used";
}

}  // namespace store
