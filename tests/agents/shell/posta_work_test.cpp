// posta's work on the shell, in-process: a single pass shows its count and
// the last agent's trigger results in the status window, and sounds never
// hold the pass up.
#include "agents/posta_work.h"
#include "platform/qt/sound_player.h"
#include "fixtures/agent_fixture.h"

#include "controls/qt_text.h"
#include "platform/files.h"
#include "processor/processor_shell.h"
#include "processor/tfrm_main.h"
#include "store/data_folder.h"
#include "store/folder_tree.h"
#include "store/table_layouts.h"
#include "tables/apollo_env.h"
#include "tables/table.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_file.h"
#include "ui_tfrm_main.h"
#include "xbase/sx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void appendRow(const std::string& folder, const char* file, const std::vector<std::pair<const char*, std::string>>& fields)
{
    TApolloEnv env;
    env.SetDeleted(true);
    TTable table;
    table.DatabaseName = folder;
    table.TableName = file;
    table.TableType = ttSXFOX;
    table.Open();
    table.Append();
    for (const auto& [name, value] : fields)
        table.FieldByName(name).SetAsString(value);
    table.Post();
    table.Close();
    sx_SetDeleted(0);
}

// Settings and data folders for posta, with one account "acc" that has the
// agent "Mixed" attached and one pending message.
struct PostaHome {
    PostaHome()
    {
        store::CreateDataFolder(home, false);
        platform::ForceDirectories(dir.path() + "/config");
        test_support::writeFile(dir.path() + "/config/tarsel.ini",
                                "[Folders]\nMessages=" + messages + "\nAgents=" + agentsFolder + "\n");
        appendRow(home, store::kNodesTable, {{"UNIQUE_ID", "acc"}, {"NODE", "Desk"}});
        appendRow(home, store::kAgentsTable, {{"UNIQUE_ID", "at1"}, {"LINK_ID", "acc"}, {"AGENT", "Mixed"}});
        platform::ForceDirectories(agentsFolder);
        platform::ForceDirectories(store::PendingFolder(messages, "acc"));
        test_support::writeFile(store::PendingFolder(messages, "acc") + "a.eml",
                                agents_test::MailText("<a@x>", "hello"));
    }

    void writeAgent(const std::vector<store::AgentTrigger>& triggers, const std::vector<store::AgentAction>& actions)
    {
        store::WriteAgentFile(store::AgentFilePath(agentsFolder, "Mixed"), "MESSAGE", triggers, actions,
                              platform::Now());
    }

    std::vector<std::string> historyTexts() const
    {
        TApolloEnv env;
        env.SetDeleted(true);
        TTable table;
        table.DatabaseName = home;
        table.TableName = store::kActionsTable;
        table.TableType = ttSXFOX;
        table.Open();
        std::vector<std::string> texts;
        for (table.First(); !table.Eof(); table.Next())
            texts.push_back(table.FieldByName("ACTION").AsString());
        table.Close();
        sx_SetDeleted(0);
        return texts;
    }

    test_support::TempDir dir{"pw"};
    const std::string home = dir.path() + "/home/", messages = dir.path() + "/messages/",
                      agentsFolder = dir.path() + "/agents/";
    test_support::ScopedEnv config{"TARSEL_CONFIG_DIR", dir.path() + "/config"};
    test_support::ScopedEnv data{"TARSEL_HOME", home};
};

std::unique_ptr<shell::ProcessorShell> singlePass()
{
    auto sh = std::make_unique<shell::ProcessorShell>(
        shell::AgentProcessorProfile(), [](shell::TfrmMain& m) { return std::make_unique<agents::AgentWork>(m); });
    sh->Start({"/SINGLEPASS"});
    return sh;
}

bool logHolds(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(PostaWork, SinglePassShowsPassCountAndTriggerResults)
{
    PostaHome h;
    h.writeAgent({{"Subject", "contains", "hello"}, {"Subject", "contains", "nothing"}}, {});
    {
        const auto sh = singlePass();
        ASSERT_TRUE(sh->Ended());
        Ui::TfrmMain* ui = sh->FrmMain().ui();
        EXPECT_EQ(QStringToBytes(ui->lblScanPasses->text()), "1 Total Scan Passes");
        ASSERT_EQ(ui->lstTriggeredArray->count(), 2);
        EXPECT_EQ(QStringToBytes(ui->lstTriggeredArray->item(0)->text()), "TRUE");
        EXPECT_EQ(QStringToBytes(ui->lstTriggeredArray->item(1)->text()), "FALSE");
        EXPECT_EQ(sh->FrmMain().State().ScanPasses, 1);
        EXPECT_TRUE(logHolds(sh->FrmMain().LogLines(), " -- Processing message a.eml"));
    }
    EXPECT_TRUE(platform::FindFiles(store::PendingFolder(h.messages, "acc"), "*.eml").empty());
}

TEST(PostaWork, AMissingSoundFileIsLoggedAndRecordedAsNotPlayed)
{
    PostaHome h;
    const std::string sound = h.dir.file("ding.wav");
    h.writeAgent({agents_test::Always()}, {{"PLAY SOUND", sound, ""}});
    {
        const auto sh = singlePass();
        ASSERT_TRUE(sh->Ended());
        EXPECT_TRUE(logHolds(sh->FrmMain().LogLines(),
                             " -- Sound not played: " + sound + ": No such file or directory"));
    }
    EXPECT_EQ(h.historyTexts(),
              std::vector<std::string>{"Sound not played: " + sound + ": No such file or directory"});
}

TEST(SoundPlayer, MissingFilesAndRealOnesNeverBlock)
{
    test_support::TempDir dir("snd");
    const std::string wav = dir.file("ding.wav");
    test_support::writeFile(wav, test_support::waveFile());
    platform::SoundPlayer player;
    player.play(dir.file("none.wav"));
    player.play(wav);
    player.play(wav);  // replaces the one that may still play
    SUCCEED();
}

TEST(SoundPlayer, SaysWhyNothingPlays)
{
    test_support::TempDir dir("snd");
    const std::string wav = dir.file("ding.wav");
    test_support::writeFile(wav, test_support::waveFile());
    test_support::writeFile(dir.file("song.mp3"), "ID3 tags and frames, but no wave");
    platform::ForceDirectories(dir.file("folder.wav"));

    platform::SoundPlayer silent([] { return false; });
    EXPECT_EQ(silent.play(dir.file("none.wav")), "No such file or directory");
    EXPECT_EQ(silent.play(dir.file("folder.wav")), "Is a directory");
    EXPECT_EQ(silent.play(dir.file("song.mp3")), "not a WAV sound file");
    EXPECT_EQ(silent.play(wav), "no audio output device");

    platform::SoundPlayer heard([] { return true; });
    EXPECT_EQ(heard.play(wav), "");
    EXPECT_EQ(heard.play(dir.file("none.wav")), "No such file or directory");
    if (::geteuid() != 0) {  // the superuser reads any file
        ::chmod(wav.c_str(), 0);
        EXPECT_EQ(heard.play(wav), "Permission denied");
    }
}

}  // namespace
