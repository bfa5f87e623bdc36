// Real-world messages (Python's e-mail test messages, bounces written by
// many mail servers, the structures today's mail programs send) through the
// reader and the writer: each loads, saves and loads again the same, and an
// independent reader finds in the written file what it finds in the
// original, every leaf part with its type and content among it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mail/message.h"
#include "tests/support/mail_corpus.h"
#include "tests/support/python_mail_reading.h"
#include "tests/support/temp_dir.h"

namespace {

// The lines of an attached message with CR LF ends, the form it is sent in.
std::string canonicalLines(const std::string& contents)
{
    std::string text;
    for (const std::string& line : mail::splitLines(contents))
        text += line + "\r\n";
    return text;
}

// What the model holds of a message, to compare two loads. (An attached
// message is written in its lines.)
std::string modelOf(TmsMessage& message)
{
    std::string text = message.Sender().Name() + " <" + message.Sender().Address() + ">\n" + message.Subject() + "\n";
    for (int i = 0; i < message.Recipients().Count(); ++i)
        text += message.Recipients().Items(i).Name() + " <" + message.Recipients().Items(i).Address() + ">\n";
    for (const std::string& line : message.Body())
        text += line + "\n";
    for (int i = 0; i < message.Attachments().Count(); ++i) {
        const TmsAttItem& item = message.Attachments().Items(i);
        const bool message = item.ContentType().rfind("message/", 0) == 0;
        text += item.FileName() + " " + item.ContentType() + "\n" +
                (message ? canonicalLines(item.Contents()) : item.Contents()) + "\n";
    }
    return text;
}

TEST(RealWorldMail, EveryMessageLoadsSavesAndLoadsAgainTheSame)
{
    for (const test_support::CorpusMessage& corpus : test_support::realWorldMessages()) {
        TmsMessage first;
        ASSERT_NO_THROW(first.LoadFromFile(corpus.path)) << corpus.name;
        const std::string saved = first.SaveToString();
        TmsMessage second;
        second.LoadFromString(saved);
        EXPECT_EQ(modelOf(second), modelOf(first)) << corpus.name;
        // Parts written as they nest are written again the same, so a copy
        // kept here is known again by its text.
        const std::string savedAgain = second.SaveToString();
        if (first.PartTree()) {
            EXPECT_EQ(savedAgain, saved) << corpus.name;
        }
        TmsMessage third;
        third.LoadFromString(savedAgain);
        EXPECT_EQ(modelOf(third), modelOf(second)) << corpus.name;
    }
}

TEST(RealWorldMail, PythonReadsFromTheWrittenFileWhatItReadsFromTheOriginal)
{
    test_support::TempDir dir("real_world_mail");
    std::string failures;
    int compared = 0;
    for (const test_support::CorpusMessage& corpus : test_support::realWorldMessages()) {
        TmsMessage message;
        message.LoadFromFile(corpus.path);
        const std::string written = dir.file("written.eml");
        message.SaveToFile(written);
        const std::string differences = test_support::differencesSeenByPython(corpus.path, written);
        if (!differences.empty())
            failures += corpus.name + ":\n" + differences;
        ++compared;
    }
    EXPECT_GT(compared, 150);
    EXPECT_EQ(failures, "");
}

// A forward puts its lines before the body text and changes nothing else:
// every other part goes with it, and a message without text gets one.
TEST(RealWorldMail, LinesPutBeforeTheTextLeaveEveryOtherPart)
{
    test_support::TempDir dir("real_world_forward");
    std::string failures;
    for (const test_support::CorpusMessage& corpus : test_support::realWorldMessages()) {
        TmsMessage message;
        message.LoadFromFile(corpus.path);
        auto& body = message.Body();
        body.insert(body.begin(), {"Forwarded Message:  Originally from: Ann ann@host", std::string(50, '-')});
        const std::string written = dir.file("forwarded.eml");
        message.SaveToFile(written);
        const std::string differences = test_support::differencesSeenByPython(corpus.path, written, 2);
        if (!differences.empty())
            failures += corpus.name + ":\n" + differences;
    }
    EXPECT_EQ(failures, "");
}

}  // namespace
