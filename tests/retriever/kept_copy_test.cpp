// Whether a mail file kept here is a copy of a message fetched again: a
// copy holds the server's very bytes; an earlier version wrote the message
// as the mail writer writes it, drawing new boundaries at every save; two
// messages with the very same headers, or that the writer would write the
// same, are still two messages.
#include "retriever/core/kept_copy.h"

#include "mail/message.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using retriever::IsCopyOf;
using retriever::MatchesListing;
using retriever::SameWhenWritten;
using retriever::WithoutDrawnBoundaries;

// A message with a text part, an HTML alternative and an attachment.
std::string Multipart(const std::string& text, const std::string& attachment)
{
    return "From: Ann <ann@example.org>\r\nTo: desk@example.org\r\nSubject: Report\r\n"
           "Date: Tue, 08 Dec 2026 03:00:00 +0100\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
           "--outer\r\nContent-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
           "--inner\r\nContent-Type: text/plain\r\n\r\n" +
           text + "\r\n--inner\r\nContent-Type: text/html\r\n\r\n<p>" + text +
           "</p>\r\n--inner--\r\n--outer\r\nContent-Type: application/octet-stream; name=\"a.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           attachment + "\r\n--outer--\r\n";
}

// The message as an earlier postp wrote it into its pending file.
std::string Written(const std::string& text)
{
    TmsMessage message;
    message.LoadFromString(text);
    return message.SaveToString();
}

// Whether the file is a copy of the fetched `raw` message.
bool IsCopyOfFetched(const std::string& path, const std::string& raw)
{
    return IsCopyOf(path, raw, [&] { return WithoutDrawnBoundaries(Written(raw)); });
}

class KeptCopy : public ::testing::Test {
protected:
    std::string keep(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.file(name);
        platform::WriteFileAtomic(path, bytes);
        return path;
    }
    test_support::TempDir dir{"kc"};
};

TEST_F(KeptCopy, AMessageWrittenAgainIsItsCopyWhateverBoundariesWereDrawn)
{
    for (const std::string& text : {Multipart("disk at 45%", "AAECAw=="),
                                    std::string("From: a@x\r\nSubject: plain\r\n\r\nline one\r\nline two\r\n")}) {
        const std::string kept = keep("kept.eml", Written(text));
        EXPECT_TRUE(IsCopyOfFetched(kept, text)) << text;
        EXPECT_TRUE(SameWhenWritten(Written(text), WithoutDrawnBoundaries(Written(text)))) << text;
        const bool multipart = text.find("multipart") != std::string::npos;
        EXPECT_EQ(WithoutDrawnBoundaries(Written(text)) != Written(text), multipart) << text;
    }
}

TEST_F(KeptCopy, MessagesThatDifferOnlyInTheirBodyAreNotCopies)
{
    for (const auto& kept : {Multipart("disk at 45%", "AAECAw=="), Written(Multipart("disk at 45%", "AAECAw=="))}) {
        const std::string path = keep("kept.eml", kept);
        EXPECT_FALSE(IsCopyOfFetched(path, Multipart("disk at 46%", "AAECAw==")));
        EXPECT_FALSE(IsCopyOfFetched(path, Multipart("disk at 45%", "AAECBA==")));
    }
    for (const auto& kept : {std::string("From: a@x\r\nSubject: s\r\n\r\nok\r\n"),
                             Written("From: a@x\r\nSubject: s\r\n\r\nok\r\n")})
        EXPECT_FALSE(IsCopyOfFetched(keep("plain.eml", kept), "From: a@x\r\nSubject: s\r\n\r\nok\r\nmore\r\n"));
}

// The earlier comparison of a written file reads it and writes it again
// when it was not written as the writer writes it now.
TEST_F(KeptCopy, ACopyWrittenDifferentlyIsReadAndWrittenAgainBeforeItIsCompared)
{
    const std::string text = Multipart("disk at 45%", "AAECAw==");
    EXPECT_TRUE(SameWhenWritten(text, WithoutDrawnBoundaries(Written(text))));
    EXPECT_FALSE(SameWhenWritten(Multipart("disk at 46%", "AAECAw=="), WithoutDrawnBoundaries(Written(text))));
    EXPECT_TRUE(IsCopyOfFetched(keep("raw.eml", text), text));
    EXPECT_FALSE(IsCopyOfFetched(dir.file("missing.eml"), text));
}

// A file holding a server's bytes is a copy of those bytes only: a message
// that differs in what the writer does not keep (here how a part's base64
// lines are cut) is another text, though both would be written the same.
TEST_F(KeptCopy, AServersTextIsACopyOnlyOfTheSameBytes)
{
    const auto coded = [](const std::string& base64) {
        return "From: Ann <ann@example.org>\r\nSubject: Scan\r\nMIME-Version: 1.0\r\n"
               "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
               "see attached\r\n--b\r\nContent-Type: application/octet-stream; name=\"s.bin\"\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" + base64 + "\r\n--b--\r\n";
    };
    const std::string first = coded("AAECAw=="), second = coded("AAEC\r\nAw==");
    ASSERT_EQ(WithoutDrawnBoundaries(Written(first)), WithoutDrawnBoundaries(Written(second)))
        << "the writer keeps the cut of base64 lines: pick a detail it leaves out";
    const std::string kept = keep("kept.eml", first);
    EXPECT_TRUE(IsCopyOfFetched(kept, first));
    EXPECT_FALSE(IsCopyOfFetched(kept, second));
    // Line ends are part of the bytes.
    std::string lineFeeds = first;
    for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;)
        lineFeeds.replace(at, 2, "\n");
    EXPECT_FALSE(IsCopyOfFetched(kept, lineFeeds));
}

// An earlier version's file is what the writer made of the message, and is
// still that message's copy; the writer's output is never asked for a file
// that holds the same bytes.
TEST_F(KeptCopy, AFileTheWriterWroteIsComparedAsWrittenAndOnlyThen)
{
    const std::string text = Multipart("disk at 45%", "AAECAw==");
    int asked = 0;
    const auto written = [&] {
        ++asked;
        return WithoutDrawnBoundaries(Written(text));
    };
    EXPECT_TRUE(IsCopyOf(keep("same.eml", text), text, written));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(IsCopyOf(keep("old.eml", Written(text)), text, written));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(retriever::WrittenByMailWriter(Written(text)));
    EXPECT_FALSE(retriever::WrittenByMailWriter(text));
}

// The file a unique id names may spare a fetch only when the server lists
// the message with the file's size and header lines.
TEST_F(KeptCopy, AListingMatchesOnlyTheFilesSizeAndHeaderLines)
{
    const std::string text = "From: a@x\r\nSubject: s\r\n\r\nbody\r\n";
    const std::string path = keep("kept.eml", text);
    const TmsHeaders headers({"From: a@x", "Subject: s"});
    EXPECT_TRUE(MatchesListing(path, static_cast<long long>(text.size()), headers));
    EXPECT_FALSE(MatchesListing(path, static_cast<long long>(text.size()) + 1, headers));
    EXPECT_FALSE(MatchesListing(path, static_cast<long long>(text.size()), TmsHeaders({"From: a@x", "Subject: t"})));
    EXPECT_FALSE(MatchesListing(path, static_cast<long long>(text.size()), TmsHeaders({"From: a@x"})));
    EXPECT_FALSE(MatchesListing(dir.file("missing.eml"), 0, TmsHeaders()));
}

TEST_F(KeptCopy, OnlyDeclaredBoundariesAreReplacedAndEachKeepsItsRank)
{
    const std::string text = "Content-Type: multipart/mixed; boundary=\"12345678\"\r\n\r\n--12345678\r\n"
                             "Content-Type:  multipart/alternative; boundary=\"87654321\"\n\n--87654321\n"
                             "--11111111\r\n--87654321--\r\n--12345678--\r\n--12345678 trailing\r\n";
    EXPECT_EQ(WithoutDrawnBoundaries(text),
              "Content-Type: multipart/mixed; boundary=\"1\"\r\n\r\n--1\r\n"
              "Content-Type:  multipart/alternative; boundary=\"2\"\n\n--2\n"
              "--11111111\r\n--2--\r\n--1--\r\n--12345678 trailing\r\n");
    // Outer and inner boundaries do not stand for each other.
    EXPECT_NE(WithoutDrawnBoundaries("Content-Type: m; boundary=\"a\"\r\nContent-Type: m; boundary=\"b\"\r\n--a\r\n"),
              WithoutDrawnBoundaries("Content-Type: m; boundary=\"a\"\r\nContent-Type: m; boundary=\"b\"\r\n--b\r\n"));
    EXPECT_EQ(WithoutDrawnBoundaries("no break at the end"), "no break at the end");
    EXPECT_EQ(WithoutDrawnBoundaries("Content-Type: x; boundary=\"\"\r\n--\r\n"), "Content-Type: x; boundary=\"\"\r\n--\r\n");
}

}  // namespace
