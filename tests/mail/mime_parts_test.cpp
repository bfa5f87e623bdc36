// Messages read as MIME parts and written again: what MIME is, how parts
// nest, what each part keeps of its own fields, and what a change to the
// body or the attachments leaves of the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "crlf_text.h"
#include "mail/message.h"
#include "tests/support/mail_corpus.h"
#include "tests/support/temp_dir.h"

namespace {

using mailtest::crlf;

std::string programMessage(const std::string& file)
{
    for (const test_support::CorpusMessage& message : test_support::programMessages())
        if (message.name == "programs/" + file)
            return message.path;
    ADD_FAILURE() << "no program message " << file;
    return {};
}

// The attachments' types, in order.
std::vector<std::string> typesOf(const TmsMessage& message)
{
    std::vector<std::string> types;
    for (int i = 0; i < message.Attachments().Count(); ++i)
        types.push_back(message.Attachments().Items(i).ContentType());
    return types;
}

const TmsAttItem* findType(const TmsMessage& message, const std::string& prefix)
{
    for (int i = 0; i < message.Attachments().Count(); ++i)
        if (message.Attachments().Items(i).ContentType().rfind(prefix, 0) == 0)
            return &message.Attachments().Items(i);
    return nullptr;
}

std::string mixedWithPicture(const std::string& versionLine)
{
    std::vector<std::string> lines = {"From: a@host", "To: b@host", "Subject: s"};
    if (!versionLine.empty())
        lines.push_back(versionLine);
    std::string head;
    for (const std::string& line : lines)
        head += line + "\r\n";
    return head + crlf({"Content-Type: multipart/mixed; boundary=\"q\"", "", "--q",
                        "Content-Type: text/plain; charset=us-ascii", "", "see the picture", "--q",
                        "Content-Type: image/png; name=\"p.png\"", "Content-Transfer-Encoding: base64", "", "iVBORw==",
                        "--q--"});
}

TEST(MailPartsReading, AVersionWithACommentOrBlanksIsMime)
{
    for (const char* version : {"Mime-Version: 1.0 (Mac OS X Mail 16.0 \\(3731.700.6\\))", "MIME-Version:  1.0  ",
                                "MIME-Version: (produced by a script) 1.0"}) {
        TmsMessage message;
        message.LoadFromString(mixedWithPicture(version));
        EXPECT_EQ(message.Body(), (std::vector<std::string>{"see the picture"})) << version;
        ASSERT_EQ(message.Attachments().Count(), 1) << version;
        EXPECT_EQ(message.Attachments().Items(0).Contents(), "\x89PNG") << version;
    }
    TmsMessage other;
    other.LoadFromString("From: a@host\r\nMime-Version: 2.0\r\nContent-Type: text/plain\r\n\r\nline\r\n");
    EXPECT_EQ(other.Body(), (std::vector<std::string>{"line"}));
}

TEST(MailPartsReading, MultipartWithoutAVersionIsMime)
{
    TmsMessage message;
    message.LoadFromString(mixedWithPicture(""));
    EXPECT_EQ(message.Body(), (std::vector<std::string>{"see the picture"}));
    ASSERT_EQ(message.Attachments().Count(), 1);
    EXPECT_EQ(message.Attachments().Items(0).FileName(), "p.png");
    EXPECT_NE(message.SaveToString().find("Mime-Version: 1.0\r\n"), std::string::npos);
}

TEST(MailPartsReading, APartKeepsTheTypeItDeclaresWhateverItsName)
{
    TmsMessage message;
    message.LoadFromString(crlf({"From: a@host", "Mime-Version: 1.0", "Content-Type: multipart/mixed; boundary=q", "",
                                 "--q", "", "text", "--q",
                                 "Content-Type: application/pgp-signature; name=\"signature.asc\"", "", "sig", "--q",
                                 "Content-Type: application/x-zip-compressed; name=\"a.zip\"",
                                 "Content-Transfer-Encoding: base64", "", "UEs=", "--q",
                                 "Content-Type: text/x-markdown; charset=UTF-8; name=\"README.md\"", "", "# Title",
                                 "--q--"}));
    const std::vector<std::string> declared = {"application/pgp-signature", "application/x-zip-compressed",
                                               "text/x-markdown; charset=\"UTF-8\""};
    EXPECT_EQ(typesOf(message), declared);
    TmsMessage again;
    again.LoadFromString(message.SaveToString());
    EXPECT_EQ(typesOf(again), declared);
}

TEST(MailPartsReading, ASinglePartTextOtherThanABodyStaysItsType)
{
    TmsMessage message;
    message.LoadFromString(crlf({"From: a@host", "Mime-Version: 1.0",
                                 "Content-Type: text/calendar; charset=UTF-8; method=REQUEST", "", "BEGIN:VCALENDAR",
                                 "END:VCALENDAR"}));
    ASSERT_EQ(message.Attachments().Count(), 1);
    const std::string saved = message.SaveToString();
    EXPECT_NE(saved.find("Content-Type: text/calendar; charset=UTF-8; method=REQUEST\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BEGIN:VCALENDAR\r\nEND:VCALENDAR"), std::string::npos) << saved;
}

TEST(MailPartsReading, AStructureTheReaderCannotFollowKeepsItsSourceWhole)
{
    // The inner part names a boundary that never comes.
    const std::string source = crlf({"From: a@host", "Mime-Version: 1.0", "Content-Type: multipart/mixed; boundary=q",
                                     "", "--q", "Content-Type: multipart/related; boundary=r", "", "no delimiter",
                                     "--q", "", "text", "--q--"});
    TmsMessage message;
    message.LoadFromString(source);
    ASSERT_GE(message.Attachments().Count(), 1);
    const TmsAttItem& original = message.Attachments().Items(message.Attachments().Count() - 1);
    EXPECT_EQ(original.FileName(), "original.eml");
    EXPECT_EQ(original.Contents(), source);
    TmsMessage again;
    again.LoadFromString(message.SaveToString());
    EXPECT_EQ(again.Attachments().Items(again.Attachments().Count() - 1).Contents(), source);
}

TEST(MailPartsWriting, NestedMultipartsKeepTheirTypesAndParameters)
{
    TmsMessage message;
    message.LoadFromFile(programMessage("thunderbird_mixed.eml"));
    const std::string saved = message.SaveToString();
    for (const char* expected :
         {"Content-Type: multipart/mixed;\r\n boundary=\"------------mXk3BqS7yT2fRc0Zp9LdVw1H\"\r\n",
          "Content-Type: multipart/alternative;\r\n boundary=\"------------Q4nJ8sWv1aTg6hPo3KeYu0Rx\"\r\n",
          "Content-Type: multipart/related;\r\n boundary=\"------------Zb2mF7cD9xLq4sNw8eVt3Ja1\"\r\n",
          "Content-Id: <part1.Kq3Xy7Lm.Wd2Pn9Rs@example.net>\r\n",
          "Content-Disposition: inline; filename=\"chart.png\"\r\n"})
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << "\n" << saved;
    TmsMessage again;
    again.LoadFromString(saved);
    EXPECT_EQ(typesOf(again), typesOf(message));
    EXPECT_EQ(again.Body(), message.Body());
    EXPECT_EQ(again.SaveToString(), saved);
}

TEST(MailPartsWriting, SignedMailGoesOutAsItWasSigned)
{
    const std::string path = programMessage("pgp_signed.eml");
    TmsMessage message;
    message.LoadFromFile(path);
    ASSERT_NE(findType(message, "application/pgp-signature"), nullptr);
    const std::string saved = message.SaveToString();
    const std::string original = test_support::readFile(path);
    const std::string signedFrom = "--------------sIgN3dV7b2Kq9Lm4Xw1Zp6Rt\r\nContent-Type: multipart/mixed;";
    const std::size_t start = original.find(signedFrom);
    ASSERT_NE(start, std::string::npos);
    const std::string signedText = original.substr(start);
    EXPECT_NE(saved.find(signedText), std::string::npos) << saved;
    EXPECT_NE(saved.find("Content-Type: multipart/signed; micalg=pgp-sha256;\r\n protocol=\"application/pgp-signature\";"),
              std::string::npos)
        << saved;

    // A forward that adds a line changes the signed text: it is written
    // from its parts, which all stay.
    message.Body().insert(message.Body().begin(), "Forwarded Message:");
    const std::string forwarded = message.SaveToString();
    EXPECT_EQ(forwarded.find(signedText), std::string::npos);
    TmsMessage again;
    again.LoadFromString(forwarded);
    EXPECT_EQ(again.Body().front(), "Forwarded Message:");
    EXPECT_EQ(typesOf(again), typesOf(message));
}

TEST(MailPartsWriting, InlineTextPartsAfterTheFirstGetNoNameAndKeepTheirType)
{
    TmsMessage message;
    message.LoadFromFile(programMessage("inline_text_parts.eml"));
    const std::string saved = message.SaveToString();
    EXPECT_EQ(saved.find("att."), std::string::npos) << saved;
    TmsMessage again;
    again.LoadFromString(saved);
    EXPECT_EQ(typesOf(again), (std::vector<std::string>{"image/png", "text/plain; charset=\"iso-8859-1\"",
                                                        "text/html; charset=\"us-ascii\""}));
}

TEST(MailPartsWriting, OnlyCodingTokensAreWritten)
{
    TmsMessage message;
    message.LoadFromFile(programMessage("forwarded_as_attachment.eml"));
    auto added = std::make_unique<TmsAttItem>();
    added->SetFileName("note.eml");
    added->SetContentType("message/rfc822");
    added->SetEncoding(mail::AttEncoding::None);
    added->Contents() = "Subject: Gr\xC3\xBC\xC3\x9F" "e\r\n\r\nbody\r\n";
    message.Attachments().Add(std::move(added));
    const std::string saved = message.SaveToString();
    const std::regex field("Content-Transfer-Encoding: *([^\r]*)\r\n", std::regex::icase);
    int seen = 0;
    for (auto it = std::sregex_iterator(saved.begin(), saved.end(), field); it != std::sregex_iterator(); ++it, ++seen) {
        std::string token = (*it)[1].str();
        std::transform(token.begin(), token.end(), token.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(token == "7bit" || token == "8bit" || token == "base64" || token == "quoted-printable")
            << token;
    }
    EXPECT_GE(seen, 3);
    // An attached message holding 8-bit text goes as it is, so it is 8bit.
    EXPECT_NE(saved.find("Content-Transfer-Encoding: 8bit\r\n"), std::string::npos) << saved;
}

TEST(MailPartsWriting, ChangedBodyAndAttachmentsGoWhereTheyBelong)
{
    test_support::TempDir dir("mail_parts");
    TmsMessage message;
    message.LoadFromFile(programMessage("scanner_pdf.eml"));
    ASSERT_TRUE(message.Body().empty());
    // A forward's lines on a message without text, and a file from disk.
    message.Body().push_back("Forwarded Message:");
    const std::string file = dir.file("notes.txt");
    std::ofstream(file) << "notes\n";
    message.Attachments().AddFile(file);
    TmsMessage again;
    again.LoadFromString(message.SaveToString());
    EXPECT_EQ(again.Body(), (std::vector<std::string>{"Forwarded Message:"}));
    EXPECT_EQ(typesOf(again), (std::vector<std::string>{"application/pdf", GetMimeTypeOfFile("notes.txt")}));
    EXPECT_EQ(again.Attachments().Items(0).FileName(), "scan_20261211_164821.pdf");

    // A part taken away is gone; the others keep their places.
    TmsMessage mixed;
    mixed.LoadFromFile(programMessage("gmail_mixed.eml"));
    ASSERT_EQ(typesOf(mixed), (std::vector<std::string>{"text/html; charset=\"UTF-8\"", "image/png", "application/pdf"}));
    TmsAttList kept;
    kept.Add(std::make_unique<TmsAttItem>(mixed.Attachments().Items(0)));
    kept.Add(std::make_unique<TmsAttItem>(mixed.Attachments().Items(2)));
    mixed.Attachments().Assign(kept);
    TmsMessage shorter;
    shorter.LoadFromString(mixed.SaveToString());
    EXPECT_EQ(typesOf(shorter), (std::vector<std::string>{"text/html; charset=\"UTF-8\"", "application/pdf"}));
}

TEST(MailPartsWriting, AMessageReadOnTopOfAnotherKeepsThePartsOfBoth)
{
    TmsMessage message;
    message.LoadFromString(mixedWithPicture("Mime-Version: 1.0"));
    message.LoadFromString(test_support::readFile(programMessage("gmail_mixed.eml")));
    ASSERT_EQ(message.Attachments().Count(), 4);
    TmsMessage again;
    again.LoadFromString(message.SaveToString());
    EXPECT_EQ(typesOf(again), typesOf(message));
    ASSERT_EQ(again.Attachments().Count(), 4);
    EXPECT_EQ(again.Attachments().Items(0).FileName(), "p.png");
}

TEST(MailPartsWriting, APartWithoutFieldsIsGivenNone)
{
    TmsMessage message;
    message.LoadFromString(crlf({"From: a@host", "Mime-Version: 1.0", "Content-Type: multipart/mixed; boundary=q", "",
                                 "--q", "Content-Type: text/plain", "", "first", "--q", "", "second", "--q--"}));
    ASSERT_EQ(message.Attachments().Count(), 1);
    const std::string saved = message.SaveToString();
    EXPECT_EQ(saved.find("att.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("--q\r\nContent-Transfer-Encoding: 7bit\r\n\r\nsecond\r\n"), std::string::npos) << saved;
}

}  // namespace
