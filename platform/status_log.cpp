#include "platform/status_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/status_log_file.h"

namespace platform {

std::string LogJournalPath(const std::string& logPath) { return logPath + ".journal"; }

StatusLog::StatusLog(std::string path, std::size_t newestLines) : path_(std::move(path)), limit_(newestLines) {}

std::string StatusLog::JournalPath() const { return LogJournalPath(path_); }

void StatusLog::Open()
{
    if (path_.empty())
        return;
    journal_.Close();
    RemoveStaleLogTemps(path_);
    fold();
    newest_.clear();
    for (RichTextParagraph& paragraph : ReadNewestParagraphs(path_, limit_))
        newest_.push_back(std::move(paragraph));
    added_ = newest_.size();
    startJournal();
}

void StatusLog::startJournal()
{
    try {
        journal_.Create(JournalPath());
    } catch (const std::exception& error) {
        unwritten_ = error.what();
        throw;
    }
    unwritten_.clear();
}

void StatusLog::Add(const std::string& line)
{
    if (journal_.IsOpen()) {
        if (journal_.Append(line)) {
            unwritten_.clear();
            said_.clear();
        } else {
            unwritten_ = "Unable to write to " + JournalPath() + ": " + std::strerror(errno);
        }
    }
    // A line the file cannot take is not lost to whoever runs the program:
    // it goes to standard error, after what keeps it from the file.
    if (!unwritten_.empty()) {
        if (unwritten_ != said_)
            std::fprintf(stderr, "%s\n", unwritten_.c_str());
        said_ = unwritten_;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    push({{{.text = line}}});
}

void StatusLog::push(RichTextParagraph paragraph)
{
    newest_.push_front(std::move(paragraph));
    if (newest_.size() > limit_)
        newest_.pop_back();
    ++added_;
}

void StatusLog::Save()
{
    if (path_.empty())
        return;
    fold();
    startJournal();
}

void StatusLog::Close()
{
    if (path_.empty())
        return;
    fold();
}

void StatusLog::fold()
{
    journal_.Close();
    try {
        FoldJournalIntoLog(path_, JournalPath());
    } catch (const std::exception& error) {
        unwritten_ = error.what();
        throw;
    }
}

std::vector<std::string> StatusLog::NewestPlainLines() const
{
    std::vector<std::string> lines;
    lines.reserve(newest_.size());
    for (const RichTextParagraph& paragraph : newest_)
        lines.push_back(paragraph.PlainText());
    return lines;
}

std::size_t StatusLog::TakeAddedCount()
{
    const std::size_t added = added_;
    added_ = 0;
    return added;
}

}  // namespace platform
