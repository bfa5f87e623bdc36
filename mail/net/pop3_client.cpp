#include "mail/net/pop3_client.h"

#include "mail/mail_error.h"
#include "mail/net/net_errors.h"
#include "mail/net/pop3_unique_ids.h"
#include "mail/net/reply_numbers.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <streambuf>

namespace {

// Where the data block of an answer nobody waits for any more goes.
class DroppedBytes : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// A batch of the transfer starts with one message and then two, so that a
// line that drops early leaves few messages fetched and not yet deleted
// (fetched again and compared at the next poll); from there it grows
// fourfold, so that a large mailbox takes few turns.
constexpr std::size_t kMaxBatch = 256;

std::size_t nextBatch(std::size_t size) { return std::min(size < 2 ? 2 * size : 4 * size, kMaxBatch); }

// Whether a CAPA listing names PIPELINING (a line of its own; case ignored).
bool announcesPipelining(const std::string& listing)
{
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::string word = line.substr(0, line.find_first_of(" \t\r"));
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
        if (word == "PIPELINING")
            return true;
    }
    return false;
}

// "-ERR" with nothing after it but blanks.
bool bareRefusal(std::string_view reply)
{
    while (!reply.empty() && (reply.back() == ' ' || reply.back() == '\t'))
        reply.remove_suffix(1);
    return reply == "-ERR";
}

}  // namespace

TmsCustomPOP::TmsCustomPOP()
{
    serviceName_ = "pop3";
    SetDefaultPort(110);
}

int TmsCustomPOP::GetReplyCode(std::string_view line)
{
    if (line.empty())
        return 0;
    if (line[0] == '+')
        return 1;
    if (line[0] == '-')
        return -1;
    return 0;
}

void TmsCustomPOP::CheckRequired()
{
    if (UserName.empty())
        RaiseError(mail::kUserNameRequired);
    if (Password.empty())
        RaiseError(mail::kPasswordRequired);
}

void TmsCustomPOP::Open()
{
    CheckRequired();
    Reset();
    TmsMailBase::Open();
}

void TmsCustomPOP::Command(const std::string& line)
{
    SkipAhead();
    // A failure names the command, but never the password.
    const std::string shown = line.rfind("PASS ", 0) == 0 ? std::string("PASS") : line;
    if (line.empty()) {
        SetStep(Step::Greeting);
    } else {
        SetStep(Step::Sending, shown);
        SendLine(line);
        SetStep(Step::Answer, shown);
    }
    if (!ReadLineRaw(lastReply_))
        RaiseIfNoLine();
    if (GetReplyCode(lastReply_) != 1) {
        // Some servers answer a log-in they refuse, or a mailbox they cannot
        // open, with "-ERR" alone; as it stands it reads like a wrong password.
        if (shown == "PASS" && bareRefusal(lastReply_))
            throw EServerError(ServerName() + " refused the log-in or the mailbox without giving a reason "
                                              "(\"-ERR\" alone in its answer to PASS)");
        RaiseRefused();
    }
    // A data block may follow the positive reply.
    if (!line.empty())
        SetStep(Step::Receiving, shown);
}

void TmsCustomPOP::Login()
{
    Reset();
    capabilitiesAsked_ = false;
    pipelining_ = false;
    ConnectSocket();
    Command("");  // the greeting
    Command("USER " + UserName);
    Command("PASS " + Password);
    Command("STAT");
    ReadStatus();
    SessionStarted();
}

void TmsCustomPOP::ReadStatus()
{
    std::string rest = lastReply_.size() > 4 ? lastReply_.substr(4) : std::string();
    std::size_t blank = rest.find(' ');
    if (blank == std::string::npos)
        return;
    int count = mail::net::strictInteger(rest.substr(0, blank));
    rest.erase(0, blank + 1);
    int size = mail::net::strictInteger(rest.substr(0, rest.find(' ')));
    messageCount_ = count;
    mailboxSize_ = size;
}

void TmsCustomPOP::Logout() { Command("QUIT"); }

void TmsCustomPOP::Close()
{
    queued_.clear();
    queuedCount_ = 0;
    sent_.clear();
    blockOwed_ = false;
    TmsMailBase::Close();
}

bool TmsCustomPOP::Pipelining()
{
    if (capabilitiesAsked_ || MessageCount() < 2)
        return pipelining_;
    capabilitiesAsked_ = true;
    try {
        Command("CAPA");
    } catch (const EServerError&) {
        return pipelining_;  // a server of RFC 1939 alone
    }
    std::ostringstream listing;
    ReceiveData(listing, -1);
    pipelining_ = announcesPipelining(listing.str());
    return pipelining_;
}

void TmsCustomPOP::SendAhead(const std::string& line, bool block)
{
    queued_ += line;
    queued_ += "\r\n";
    sent_.push_back({line, block});
    ++queuedCount_;
}

void TmsCustomPOP::FlushAhead()
{
    if (queued_.empty())
        return;
    SetStep(Step::Sending, sent_.back().shown);
    const std::string lines = std::move(queued_);
    queued_.clear();
    queuedCount_ = 0;
    SendLines(lines);
}

void TmsCustomPOP::ReadAhead()
{
    FlushAhead();
    const Sent command = sent_.front();
    sent_.pop_front();
    SetStep(Step::Answer, command.shown);
    if (!ReadLineRaw(lastReply_))
        RaiseIfNoLine();
    if (GetReplyCode(lastReply_) != 1)
        RaiseRefused();
    blockOwed_ = command.block;
    SetStep(Step::Receiving, command.shown);
}

void TmsCustomPOP::ReceiveAhead(std::ostream& stream, long long expectedSize)
{
    ReceiveData(stream, expectedSize);
    blockOwed_ = false;
}

void TmsCustomPOP::SkipAhead()
{
    // What was never sent stays unsent: it may be a DELE.
    sent_.resize(sent_.size() - queuedCount_);
    queued_.clear();
    queuedCount_ = 0;
    if (sent_.empty() && !blockOwed_)
        return;
    DroppedBytes dropped;
    std::ostream sink(&dropped);
    if (blockOwed_)
        ReceiveAhead(sink, -1);
    while (!sent_.empty()) {
        const bool block = sent_.front().block;
        try {
            ReadAhead();
        } catch (const EServerError&) {
            continue;  // a refusal brings no block
        }
        if (block)
            ReceiveAhead(sink, -1);
    }
}

void TmsCustomPOP::RunAhead(const std::vector<AheadStep>& steps)
{
    std::size_t next = 0;
    int inFlight = 0;
    for (const AheadStep& step : steps) {
        // Topped up once half the answers are in: one write for many
        // commands, not one for each answer read.
        if (inFlight <= kInFlight / 2)
            while (next < steps.size() && inFlight + steps[next].commands <= std::max(kInFlight, step.commands)) {
                steps[next].send();
                inFlight += steps[next++].commands;
            }
        step.read();
        inFlight -= step.commands;
    }
}

int TmsCustomPOP::ListSize(int index)
{
    Command("LIST " + std::to_string(index + 1));
    return mail::net::listedSize(lastReply_);
}

void TmsCustomPOP::RetrieveMessage(int index)
{
    int size = ListSize(index);
    if (OnRetrieving)
        OnRetrieving(*this, index);
    Command("RETR " + std::to_string(index + 1));
    std::stringstream contents;
    ReceiveData(contents, size);
    contents.seekg(0);
    SaveMessage(index, contents);
    if (OnRetrieved)
        OnRetrieved(*this, index);
}

void TmsCustomPOP::DeleteMessage(int index)
{
    if (OnDeleting)
        OnDeleting(*this, index);
    // A refused DELE leaves the message on the server: the caller must know.
    Command("DELE " + std::to_string(index + 1));
}

void TmsRemotePOP::SetMessageDirectory(const std::string& value)
{
    messageDirectory_ = value;
    if (!value.empty() && value.back() != '/')
        messageDirectory_ += '/';
}

void TmsRemotePOP::GetInfo(int index, TmsRemoteInfoItem& item)
{
    item.Size = ListSize(index);
    Command("TOP " + std::to_string(index + 1) + " 1");
    std::ostringstream block;
    ReceiveData(block, -1);
    item.Headers().SetText(block.str());
    item.Headers().CutAtBlankLine();
}

void TmsRemotePOP::ReadHeaders(TmsRemoteInfoItem& item)
{
    std::ostringstream block;
    ReceiveAhead(block, -1);
    item.Headers().SetText(block.str());
    item.Headers().CutAtBlankLine();
}

void TmsRemotePOP::SendInfoAhead(int index)
{
    const std::string number = std::to_string(index + 1);
    SendAhead("LIST " + number, false);
    SendAhead("TOP " + number + " 1", true);
}

void TmsRemotePOP::ReadInfoAhead(TmsRemoteInfoItem& item)
{
    ReadAhead();
    item.Size = mail::net::listedSize(lastReply_);
    ReadAhead();
    ReadHeaders(item);
}

void TmsRemotePOP::UpdateInfoAhead()
{
    std::vector<AheadStep> steps;
    for (int index = 0; index < MessageCount(); ++index)
        steps.push_back({2, [this, index] { SendInfoAhead(index); }, [this] {
                             auto item = std::make_unique<TmsRemoteInfoItem>();
                             ReadInfoAhead(*item);
                             remoteInfo_.Add(std::move(item));
                             if (OnNextInfoUpdated)
                                 OnNextInfoUpdated(*this, remoteInfo_.Count() - 1);
                         }});
    RunAhead(steps);
}

void TmsRemotePOP::UpdateInfo()
{
    Connect();
    if (OnUpdatingInfo)
        OnUpdatingInfo(*this);
    remoteInfo_.Clear();
    if (Pipelining()) {
        UpdateInfoAhead();
    } else {
        for (int index = 0; index < MessageCount(); ++index) {
            auto item = std::make_unique<TmsRemoteInfoItem>();
            GetInfo(index, *item);
            remoteInfo_.Add(std::move(item));
            if (OnNextInfoUpdated)
                OnNextInfoUpdated(*this, remoteInfo_.Count() - 1);
        }
    }
    if (!KeepConnected)
        Disconnect();
    if (OnInfoUpdated)
        OnInfoUpdated(*this);
}

void TmsRemotePOP::UpdateUniqueIds()
{
    const int count = remoteInfo_.Count();
    for (int index = 0; index < count; ++index)
        remoteInfo_.Items(index).UniqueId.clear();
    if (count == 0)
        return;
    try {
        Command("UIDL");
    } catch (const EServerError&) {
        return;  // an optional command: the server keeps no ids
    }
    std::ostringstream block;
    ReceiveData(block, -1);
    const std::vector<std::string> ids = mail::net::uniqueIdsOfListing(block.str(), count);
    for (int index = 0; index < count; ++index)
        remoteInfo_.Items(index).UniqueId = ids[static_cast<std::size_t>(index)];
}

bool TmsRemotePOP::SameMessage(const TmsRemoteInfoItem& fresh, const TmsRemoteInfoItem& stored)
{
    std::string freshId = fresh.Headers().GetFieldValue("Message-ID");
    std::string storedId = stored.Headers().GetFieldValue("Message-ID");
    if (!freshId.empty() && !storedId.empty())
        return freshId == storedId;
    int common = std::min(fresh.Headers().Count(), stored.Headers().Count());
    for (int line = 0; line < common; ++line)
        if (fresh.Headers()[line] != stored.Headers()[line])
            return false;
    return true;
}

void TmsRemotePOP::CheckVerified(int index, const TmsRemoteInfoItem& fresh)
{
    if (!SameMessage(fresh, remoteInfo_.Items(index)))
        RaiseError(mail::kIdsDifferent);
}

bool TmsRemotePOP::VerifyMessage(int index)
{
    TmsRemoteInfoItem fresh;
    GetInfo(index, fresh);
    CheckVerified(index, fresh);
    return true;
}

std::vector<TmsCustomPOP::AheadStep> TmsRemotePOP::VerifySteps(const std::vector<int>& indexes)
{
    std::vector<AheadStep> steps;
    for (const int index : indexes)
        steps.push_back({2, [this, index] { SendInfoAhead(index); }, [this, index] {
                             TmsRemoteInfoItem fresh;
                             ReadInfoAhead(fresh);
                             CheckVerified(index, fresh);
                         }});
    return steps;
}

std::vector<TmsCustomPOP::AheadStep> TmsRemotePOP::FetchSteps(const std::vector<int>& indexes)
{
    std::vector<AheadStep> steps;
    for (const int index : indexes)
        steps.push_back({2,
                         [this, index] {
                             const std::string number = std::to_string(index + 1);
                             SendAhead("LIST " + number, false);
                             SendAhead("RETR " + number, true);
                         },
                         [this, index] {
                             ReadAhead();
                             const int size = mail::net::listedSize(lastReply_);
                             if (OnRetrieving)
                                 OnRetrieving(*this, index);
                             ReadAhead();
                             std::stringstream contents;
                             ReceiveAhead(contents, size);
                             contents.seekg(0);
                             SaveMessage(index, contents);
                             if (OnRetrieved)
                                 OnRetrieved(*this, index);
                         }});
    return steps;
}

std::vector<TmsCustomPOP::AheadStep> TmsRemotePOP::DeleteSteps(const std::vector<int>& indexes)
{
    std::vector<AheadStep> steps;
    for (const int index : indexes)
        steps.push_back({1,
                         [this, index] {
                             if (OnDeleting)
                                 OnDeleting(*this, index);
                             SendAhead("DELE " + std::to_string(index + 1), false);
                         },
                         [this] { ReadAhead(); }});
    return steps;
}

void TmsRemotePOP::TransferAhead()
{
    std::vector<int> marked;
    for (int index = 0; index < remoteInfo_.Count(); ++index)
        if (remoteInfo_.Items(index).MarkedForRetrieve() || remoteInfo_.Items(index).MarkedForDelete())
            marked.push_back(index);
    // The deletions of a batch go out with the first verifications of the
    // next: neither waits for the other's answers.
    std::vector<AheadStep> deletions;
    std::size_t from = 0;
    for (std::size_t size = 1; from < marked.size() || !deletions.empty(); size = nextBatch(size)) {
        const std::size_t to = std::min(marked.size(), from + size);
        std::vector<int> fetch, remove;
        for (std::size_t at = from; at < to; ++at)
            if (remoteInfo_.Items(marked[at]).MarkedForRetrieve())
                fetch.push_back(marked[at]);
        std::vector<AheadStep> steps = std::move(deletions);
        deletions.clear();
        for (AheadStep& step : VerifySteps(fetch))
            steps.push_back(std::move(step));
        RunAhead(steps);
        RunAhead(FetchSteps(fetch));
        // Marks are read after the saves: a handler unmarks a message it did not keep.
        for (std::size_t at = from; at < to; ++at)
            if (remoteInfo_.Items(marked[at]).MarkedForDelete())
                remove.push_back(marked[at]);
        RunAhead(VerifySteps(remove));
        deletions = DeleteSteps(remove);
        from = to;
    }
}

void TmsRemotePOP::TransferData()
{
    if (remoteInfo_.Count() == 0)
        return;
    Connect();
    if (OnTransferringData)
        OnTransferringData(*this);
    if (Pipelining()) {
        TransferAhead();
    } else {
        // Items are looked up by index each time: a handler may have refilled the list.
        for (int index = 0; index < remoteInfo_.Count(); ++index) {
            if (remoteInfo_.Items(index).MarkedForRetrieve() && VerifyMessage(index))
                RetrieveMessage(index);
            if (remoteInfo_.Items(index).MarkedForDelete() && VerifyMessage(index))
                DeleteMessage(index);
        }
    }
    if (OnDataTransfered)
        OnDataTransfered(*this);
    Disconnect();
}

void TmsRemotePOP::SaveMessage(int index, std::stringstream& contents)
{
    if (OnUserMessageSave) {
        OnUserMessageSave(*this, index, contents);
        return;
    }
    std::string path = messageDirectory_ + "msg_" + std::to_string(index) + ".eml";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw mail::EFCreateError("Cannot create file " + path);
    const std::string bytes = contents.str();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw mail::EInOutError("Cannot write file " + path);
}
