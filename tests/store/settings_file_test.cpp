// A settings file that is there but cannot be used: every program takes the
// defaults and is told which file and why; a sound file, however few keys it
// holds, is read as it stands and says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/settings.h"
#include "store/settings_file.h"
#include "store_fixture.h"

namespace {

using store::Processor;
using store::Settings;

// Keys a sound file would set away from their defaults.
const std::string kKeys =
    "[Folders]\nMessages=/srv/m/\nAgents=/srv/a/\nDataBase=/srv/d/\nTemplates=/srv/t/\n"
    "[RAS]\nService=Office\n[Connect]\nMethod=RAS\n[Misc]\nSoundsDisabled=1\n"
    "[ProcessorSettings]\nAutoEnabled=0\n[AgentSettings]\nAutoEnabled=0\n";

class SettingsFileRefused : public storetest::StoreTest {
protected:
    void SetUp() override { platform::ForceDirectories(platform::ConfigDir()); }

    std::string path() const { return configFile("tarsel.ini"); }
    void write(const std::string& bytes) const { test_support::writeFile(path(), bytes); }

    // Every key is its default, and the one line names the file and why.
    void expectDefaultsBecause(const std::string& reason) const
    {
        const Settings settings;
        std::vector<std::string> notices;
        bool refused = false;
        const store::FolderSettings f = settings.ReadFolders(&notices, &refused);
        EXPECT_TRUE(refused);
        const store::FolderSettings defaults = Settings::DefaultFolders();
        EXPECT_EQ(f.messages, defaults.messages);
        EXPECT_EQ(f.agents, defaults.agents);
        EXPECT_EQ(f.database, defaults.database);
        EXPECT_EQ(f.templates, defaults.templates);
        EXPECT_EQ(settings.RasService(), "None");
        EXPECT_EQ(settings.ConnectMethod(), "LAN");
        EXPECT_FALSE(settings.SoundsDisabled());
        EXPECT_TRUE(settings.AutoEnabled(Processor::Retriever));
        EXPECT_TRUE(settings.AutoEnabled(Processor::AgentProcessor));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "Unable to read the settings file " + path() + ": " + reason +
                                  "; the default settings are used");
    }
};

TEST_F(SettingsFileRefused, GarbageAndBinary)
{
    write("Dear Ann,\nthanks for the offer.\n");
    expectDefaultsBecause("it is not a settings file");

    write("Messages=/srv/m/\nDataBase=/srv/d/\n");  // keys no section holds
    expectDefaultsBecause("it is not a settings file");

    std::string binary;
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    write(binary);
    expectDefaultsBecause("it holds NUL bytes");
}

TEST_F(SettingsFileRefused, NulBytesAmongSoundKeys)
{
    // A damaged value could name a folder nobody chose: nothing is taken.
    write(kKeys + std::string("\0\0\0\0", 4) + "\n");
    expectDefaultsBecause("it holds NUL bytes");

    write(std::string(4096, '\0'));
    expectDefaultsBecause("it holds NUL bytes");
}

TEST_F(SettingsFileRefused, NoFoldersSectionButSectionsOfSomethingElse)
{
    write("[Folder]\nMessages=/srv/m/\nDataBase=/srv/d/\n[AgentSettings]\nAutoEnabled=0\n");
    expectDefaultsBecause("it has no [Folders] section");
}

TEST_F(SettingsFileRefused, UnreadableOrAFolderInItsPlace)
{
    if (::geteuid() == 0) {
        // Reading this file fails even for root.
        ASSERT_EQ(::symlink("/proc/self/mem", path().c_str()), 0);
        expectDefaultsBecause("Input/output error");
    } else {
        write(kKeys);
        ::chmod(path().c_str(), 0);
        expectDefaultsBecause("Permission denied");
    }
    std::filesystem::remove(path());

    std::filesystem::create_directory(path());
    expectDefaultsBecause("Is a directory");
    std::filesystem::remove(path());

    // Found whatever the case of its name.
    std::filesystem::create_directory(configFile("TARSEL.INI"));
    const Settings settings;
    std::vector<std::string> notices;
    settings.ReadFolders(&notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Unable to read the settings file " + configFile("TARSEL.INI") +
                              ": Is a directory; the default settings are used");
}

TEST_F(SettingsFileRefused, ADeviceInItsPlaceIsNeitherReadNorWritten)
{
    ASSERT_EQ(::symlink("/dev/zero", path().c_str()), 0);
    expectDefaultsBecause("not a regular file");
    EXPECT_THROW(Settings().WriteAutoEnabled(Processor::AgentProcessor, false), platform::IniFileError);
}

using SettingsFileSound = SettingsFileRefused;

TEST_F(SettingsFileSound, FewKeysOrNoneAreNoFault)
{
    for (const std::string& text :
         {std::string(), std::string("\n\n"), std::string("; kept by hand\n"), std::string("[Misc]\n"),
          // A processor's switch written before the manager ever wrote the folders.
          std::string("[AgentSettings]\r\nAutoEnabled=0\r\n"),
          // A stray line beside the folders does not hide them.
          std::string("[Folders]\nMessages=/srv/m/\nnot a key\n")}) {
        SCOPED_TRACE(text);
        write(text);
        std::vector<std::string> notices;
        bool refused = true;
        Settings().ReadFolders(&notices, &refused);
        EXPECT_FALSE(refused);
        EXPECT_TRUE(notices.empty()) << notices.front();
    }
    EXPECT_EQ(Settings().ReadFolders().messages, "/srv/m/");

    write("[AgentSettings]\r\nAutoEnabled=0\r\n");
    EXPECT_FALSE(Settings().AutoEnabled(Processor::AgentProcessor));

    write(kKeys);
    const Settings settings;
    EXPECT_EQ(settings.ReadFolders().database, "/srv/d/");
    EXPECT_EQ(settings.RasService(), "Office");
    EXPECT_EQ(settings.ConnectMethod(), "RAS");
    EXPECT_TRUE(settings.SoundsDisabled());
    EXPECT_FALSE(settings.AutoEnabled(Processor::Retriever));
}

TEST_F(SettingsFileSound, AMissingFileIsAFirstStartNotAFault)
{
    const store::SettingsFileText file = store::ReadSettingsFile("tarsel.ini");
    EXPECT_EQ(file.path, path());
    EXPECT_TRUE(file.fault.empty());
    std::vector<std::string> notices;
    bool refused = true;
    Settings().ReadFolders(&notices, &refused);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(notices.empty());
}

}  // namespace
