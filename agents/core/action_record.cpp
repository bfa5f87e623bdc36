#include "agents/core/action_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/scoped_fd.h"
#include "platform/sibling_temp.h"

namespace agents {

namespace {

constexpr std::string_view kSuffix = ".done";
// A line per action done: a record is far smaller.
constexpr std::size_t kRecordLimit = platform::kIniFileLimit;

std::string recordPath(const std::string& pendingPath)
{
    const auto slash = pendingPath.find_last_of('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return pendingPath.substr(0, name) + "." + pendingPath.substr(name) + std::string(kSuffix);
}

// A new file of an old name has other bytes: their length and a 64-bit
// FNV-1a hash tell it from the old one.
std::string identityOf(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[64];
    std::snprintf(text, sizeof text, "tarsel-actions %zu %016llx", bytes.size(), static_cast<unsigned long long>(hash));
    return text;
}

std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string lineOf(const ActionKey& key)
{
    return oneLine(key.agentId) + '\t' + std::to_string(key.index) + '\t' + oneLine(key.name);
}

[[noreturn]] void fail(const std::string& path)
{
    throw platform::FileError("Unable to write to " + path + ": " + std::strerror(errno));
}

}  // namespace

void ActionRecord::Open(const std::string& path, std::string_view bytes)
{
    path_ = recordPath(path);
    identity_ = identityOf(bytes);
    done_.clear();
    onDisk_ = false;
    endsInLineBreak_ = true;
    std::string reason;
    const auto text = platform::TryReadRegularFile(path_, kRecordLimit, reason);
    if (!text || text->compare(0, identity_.size() + 1, identity_ + "\n") != 0)
        return;
    onDisk_ = true;
    endsInLineBreak_ = text->back() == '\n';
    // A line cut short by a crash was never flushed: it says nothing.
    for (std::size_t at = identity_.size() + 1; at < text->size();) {
        const std::size_t end = text->find('\n', at);
        if (end == std::string::npos)
            break;
        done_.insert(text->substr(at, end - at));
        at = end + 1;
    }
}

bool ActionRecord::Holds(const ActionKey& key) const { return done_.count(lineOf(key)) != 0; }

void ActionRecord::Add(const ActionKey& key)
{
    const std::string line = lineOf(key);
    if (!onDisk_) {
        // Made whole or not at all: a record of an older file of the name
        // is replaced in one step.
        platform::WriteFileAtomic(path_, identity_ + "\n" + line + "\n");
        onDisk_ = true;
    } else {
        const std::string text = (endsInLineBreak_ ? "" : "\n") + line + "\n";
        platform::ScopedFd file(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        if (file.fd < 0)
            fail(path_);
        if (::write(file.fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fdatasync(file.fd) != 0) {
            // Part of the line may be there: the next one starts on a line of its own.
            endsInLineBreak_ = false;
            fail(path_);
        }
        endsInLineBreak_ = true;
    }
    done_.insert(line);
}

void ActionRecord::Remove()
{
    if (!path_.empty())
        ::unlink(path_.c_str());
    *this = ActionRecord();
}

void ActionRecord::RemoveOrphans(const std::string& folder)
{
    for (const std::string& name : platform::FindFiles(folder, ".*" + std::string(kSuffix))) {
        const std::string pending = name.substr(1, name.size() - 1 - kSuffix.size());
        if (!pending.empty() && !platform::FileExists(folder + pending))
            platform::DeleteFile(folder + name);
    }
}

}  // namespace agents
