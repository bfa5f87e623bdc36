#include "store/ini_snapshot.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace store {

namespace {

std::string load(const std::string& fileName)
{
    const std::string path = fileName.find('/') == std::string::npos ? platform::ConfigDir() + fileName : fileName;
    const auto existing = platform::FindIgnoreCase(path);
    if (!existing)
        return {};
    try {
        return platform::ReadRegularFile(*existing, platform::kIniFileLimit);
    } catch (const platform::FileError&) {
        return {};
    }
}

}  // namespace

IniSnapshot::IniSnapshot(const std::string& fileName) : text_(load(fileName)) {}

IniSnapshot IniSnapshot::OfText(std::string_view text) { return IniSnapshot(platform::IniText(text)); }

std::string IniSnapshot::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const
{
    auto value = text_.value(section, key);
    return value ? *value : defaultValue;
}

int IniSnapshot::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    int value = defaultValue;
    platform::ParseIniInteger(ReadString(section, key), value);
    return value;
}

}  // namespace store
