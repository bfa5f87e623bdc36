// What the composer keeps of a mail it opened when it saves it or previews
// it: every part the user left alone, as it nests and with its own fields,
// as Python's email package reads the written file; attachments removed
// are gone, files added from disk are typed by their names.
#include "core_fixture.h"

#include <sstream>

#include "manager/core/attachment_folder.h"
#include "manager/core/composer_message.h"
#include "manager/core/merge_preview.h"
#include "tests/support/mail_corpus.h"
#include "tests/support/python_mail_reading.h"

namespace managertest {
namespace {

using manager::ComposerDraft;

// The composer with a mail file opened: its subject, body and attachments
// as the window lists them, each attachment written into the window's
// folder; no sender from the opener.
struct OpenedMail {
    TmsMessage loaded;
    manager::AttachmentFolder folder;
    ComposerDraft draft;

    explicit OpenedMail(const std::string& path)
    {
        loaded.LoadFromFile(path);
        draft.subject = loaded.Subject();
        draft.body = loaded.Body();
        for (int i = 0; i < loaded.Attachments().Count(); ++i)
            draft.attachments.push_back({loaded.Attachments().Items(i).FileName(), folder.Save(loaded, i)});
    }

    void remove(const std::string& name)
    {
        std::erase_if(draft.attachments, [&](const manager::ComposerAttachment& entry) { return entry.name == name; });
    }

    void saveTo(const std::string& path) const
    {
        TmsMessage message;
        manager::PopulateTMessageObject(message, draft, loaded);
        message.SaveToFile(path);
    }
};

// What Python reads differently from the written file; a template keeps no
// recipients, so those are not compared.
std::string differencesBut(const std::string& original, const std::string& written)
{
    std::istringstream lines(test_support::differencesSeenByPython(original, written));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("to: ", 0) != 0 && line.rfind("cc: ", 0) != 0)
            kept += line + "\n";
    return kept;
}

std::string programMessage(const std::string& file)
{
    for (const test_support::CorpusMessage& corpus : test_support::programMessages())
        if (corpus.name == "programs/" + file)
            return corpus.path;
    throw std::runtime_error("no such message: " + file);
}

const test_support::PythonMailReading::Part* partNamed(const test_support::PythonMailReading& reading,
                                                       const std::string& name)
{
    for (const auto& part : reading.parts)
        if (part.name == name)
            return &part;
    return nullptr;
}

std::string withoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

class ComposerParts : public ManagerCoreTest {
protected:
    ScopedEnv cache{"XDG_CACHE_HOME", dir.path() + "/cache"};
};

// Saved or previewed without a change, the mail of every mail program
// keeps every part; a signed one its signed text byte for byte.
TEST_F(ComposerParts, AMailOpenedAndSavedUnchangedKeepsEveryPart)
{
    std::string failures;
    for (const test_support::CorpusMessage& corpus : test_support::programMessages()) {
        OpenedMail opened(corpus.path);
        const std::string saved = dir.path() + "/saved.eml";
        opened.saveTo(saved);
        std::string differences = differencesBut(corpus.path, saved);
        if (!differences.empty())
            failures += corpus.name + " saved:\n" + differences;

        TmsMessage message;
        manager::PopulateTMessageObject(message, opened.draft, opened.loaded);
        const std::string preview = dir.path() + "/Temp.eml";
        manager::WriteMergePreview(message, TmsMessage(), preview);
        differences = differencesBut(corpus.path, preview);
        if (!differences.empty())
            failures += corpus.name + " previewed:\n" + differences;
    }
    EXPECT_EQ(failures, "");

    const std::string signedMail = programMessage("pgp_signed.eml");
    const std::string original = withoutCarriageReturns(test_support::readFile(signedMail));
    const std::string signedText =
        original.substr(original.find("--------------"), original.find("-----BEGIN PGP SIGNATURE") -
                                                              original.find("--------------"));
    const std::string saved = dir.path() + "/signed.eml";
    OpenedMail(signedMail).saveTo(saved);
    EXPECT_NE(withoutCarriageReturns(test_support::readFile(saved)).find(signedText), std::string::npos)
        << test_support::readFile(saved);
}

// The report removed: it is gone, and the text, the page and its picture
// still stand as they nested.
TEST_F(ComposerParts, ARemovedAttachmentIsGoneAndTheOthersStay)
{
    const std::string path = programMessage("thunderbird_mixed.eml");
    OpenedMail opened(path);
    opened.remove("Q3 report.pdf");
    const std::string saved = dir.path() + "/saved.eml";
    opened.saveTo(saved);
    const std::string differences = differencesBut(path, saved);
    EXPECT_NE(differences.find("application/pdf"), std::string::npos) << differences;
    EXPECT_EQ(differences.find("text/"), std::string::npos) << differences;
    EXPECT_EQ(differences.find("image/png"), std::string::npos) << differences;
    const test_support::PythonMailReading reading = test_support::readMailWithPython(saved);
    EXPECT_EQ(partNamed(reading, "Q3 report.pdf"), nullptr) << reading.output;
    const std::string text = test_support::readFile(saved);
    EXPECT_NE(text.find("Content-Id: <part1.Kq3Xy7Lm.Wd2Pn9Rs@example.net>"), std::string::npos) << text;
    EXPECT_NE(text.find("Content-Type: multipart/related;"), std::string::npos) << text;
}

// Files from disk are typed by their names, one named as an opened
// attachment but holding other bytes too; the opened parts stay.
TEST_F(ComposerParts, AFileAddedFromDiskIsTypedByItsName)
{
    const std::string path = programMessage("pgp_signed.eml");
    OpenedMail opened(path);
    test_support::writeFile(dir.path() + "/figures.csv", "a,b\r\n1,2\r\n");
    test_support::writeFile(dir.path() + "/build.log", "another build\r\n");
    opened.remove("build.log");
    opened.draft.attachments.push_back({"figures.csv", dir.path() + "/figures.csv"});
    opened.draft.attachments.push_back({"build.log", dir.path() + "/build.log"});
    const std::string saved = dir.path() + "/saved.eml";
    opened.saveTo(saved);

    TmsMessage message;
    message.LoadFromFile(saved);
    std::vector<std::string> types;
    for (int i = 0; i < message.Attachments().Count(); ++i)
        types.push_back(message.Attachments().Items(i).FileName() + " " +
                        message.Attachments().Items(i).ContentType());
    EXPECT_EQ(types, (std::vector<std::string>{"signature.asc application/pgp-signature",
                                               "figures.csv " + GetMimeTypeOfFile("figures.csv"),
                                               "build.log " + GetMimeTypeOfFile("build.log")}));
    // Python finds every part but the old log, the signature as it came.
    const std::string differences = differencesBut(path, saved);
    EXPECT_NE(differences.find("text/x-log"), std::string::npos) << differences;
    EXPECT_EQ(differences.find("pgp-signature"), std::string::npos) << differences;
    EXPECT_EQ(differences.find("text/plain"), std::string::npos) << differences;
}

}  // namespace
}  // namespace managertest
