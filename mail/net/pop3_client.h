#pragma once
// The POP3 clients. TmsCustomPOP logs in and reads the mailbox status;
// TmsRemotePOP also keeps the size and header lines of every waiting message
// with marks for fetching and deleting, and transfers the marked messages,
// checking first that each is still the message that was inspected.

#include "mail/net/mail_base.h"
#include "mail/net/remote_info.h"

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

class TmsCustomPOP : public TmsMailBase {
public:
    using TmsNumNotifyEvent = std::function<void(TagSocket& Sender, int Num)>;

    TmsCustomPOP();

    std::string UserName;
    std::string Password;
    TmsNumNotifyEvent OnRetrieving, OnRetrieved, OnDeleting;

    // From the last STAT; -1 before the first.
    int MessageCount() const { return messageCount_; }
    int MailboxSize() const { return mailboxSize_; }

    // "+" is 1, "-" is -1, anything else 0.
    int GetReplyCode(std::string_view line) override;
    void Open() override;
    void Login() override;
    void Logout() override;
    void Close() override;
    virtual void CheckRequired();

    // One LIST and RETR of a message (index from 0), handed to SaveMessage.
    void RetrieveMessage(int index);
    // One DELE; a refusal raises EServerError.
    void DeleteMessage(int index);

protected:
    // Receives each fetched message, the stream positioned at its start.
    virtual void SaveMessage(int index, std::stringstream& contents) = 0;
    // Sends the command (none: reads the greeting) and requires a positive
    // reply in LastReply; a failure names the server and the command, and
    // a bare "-ERR" to PASS says that no reason was given.
    void Command(const std::string& line);
    const char* ProtocolName() const override { return "POP3"; }
    // LIST of one message: its size.
    int ListSize(int index);
    // A session logged in to another mailbox on the same server is no use.
    std::string SessionIdentity() const override { return Server() + '\n' + UserName; }

    // Whether the server takes commands without waiting for each answer
    // (RFC 2449 PIPELINING). Asked with CAPA once a session, and only of a
    // mailbox of two messages or more: for one, the saved round trips do
    // not pay for the question. A refused CAPA announces nothing.
    bool Pipelining();
    // Commands sent ahead of their answers: SendAhead queues one (`block`:
    // a data block follows a positive answer), FlushAhead sends the queue in
    // one write, ReadAhead reads the answer to the oldest command sent, which
    // must be positive as Command requires, and ReceiveAhead its data block.
    // An answer left unread (a failure ended the work) is read and dropped
    // before the next command, so the session stays in step.
    void SendAhead(const std::string& line, bool block);
    void FlushAhead();
    void ReadAhead();
    void ReceiveAhead(std::ostream& stream, long long expectedSize);
    // One step of work sent ahead: its commands (at most kInFlight) and the
    // reading of their answers.
    struct AheadStep {
        int commands;
        std::function<void()> send, read;
    };
    // Runs the steps in order with at most kInFlight commands unanswered.
    void RunAhead(const std::vector<AheadStep>& steps);
    static constexpr int kInFlight = 256;

private:
    struct Sent {
        std::string shown;  // as a failure names it
        bool block;
    };
    void ReadStatus();
    // Reads and drops every answer still owed to commands sent ahead.
    void SkipAhead();
    int messageCount_ = -1;
    int mailboxSize_ = -1;
    // Per session: asked with CAPA, and the answer.
    bool capabilitiesAsked_ = false;
    bool pipelining_ = false;
    // Commands queued and not yet sent: the last queuedCount_ of sent_.
    std::string queued_;
    std::size_t queuedCount_ = 0;
    // Commands whose answers are still to be read, oldest first.
    std::deque<Sent> sent_;
    // The answer ReadAhead read announced a data block not yet received.
    bool blockOwed_ = false;
};

class TmsRemotePOP : public TmsCustomPOP {
public:
    using TNotifyEvent = TagSocket::TNotifyEvent;
    using TmsUserMsgSaveEvent = std::function<void(TagSocket& Sender, int Num, std::stringstream& Contents)>;

    const std::string& MessageDirectory() const { return messageDirectory_; }
    // A folder name; a "/" is added unless it ends with one.
    void SetMessageDirectory(const std::string& value);

    TNotifyEvent OnUpdatingInfo, OnInfoUpdated, OnTransferringData, OnDataTransfered;
    TmsNumNotifyEvent OnNextInfoUpdated;
    // When set, it alone receives every fetched message.
    TmsUserMsgSaveEvent OnUserMessageSave;

    TmsRemoteInfo& RemoteInfo() { return remoteInfo_; }
    bool KeepConnected = false;

    // Reads the size and header lines of every waiting message.
    void UpdateInfo();
    // Reads the unique id of every message UpdateInfo read (UIDL). A server
    // that refuses the command keeps none: every id is then "".
    void UpdateUniqueIds();
    void GetInfo(int index, TmsRemoteInfoItem& item);
    void MarkForRetrieve(int index) { remoteInfo_.Items(index).SetMarkedForRetrieve(true); }
    void MarkForDelete(int index) { remoteInfo_.Items(index).SetMarkedForDelete(true); }
    void Unmark(int index) { remoteInfo_.Items(index).Unmark(); }
    // Whether two header sets describe the same message (fresh one first).
    static bool SameMessage(const TmsRemoteInfoItem& fresh, const TmsRemoteInfoItem& stored);
    // Reads the message's headers again; raises "IDs are different" when they
    // no longer match what UpdateInfo saw.
    bool VerifyMessage(int index);
    // Fetches and deletes the marked messages, then logs out.
    void TransferData();

protected:
    void SaveMessage(int index, std::stringstream& contents) override;

private:
    // Reads the answers to a LIST and a TOP sent ahead into the item.
    void ReadInfoAhead(TmsRemoteInfoItem& item);
    void ReadHeaders(TmsRemoteInfoItem& item);
    // Sends LIST and TOP of the message ahead.
    void SendInfoAhead(int index);
    void UpdateInfoAhead();
    // The transfer with commands sent ahead, a batch at a time: verify the
    // batch, fetch what held, verify what is to be deleted, delete it.
    void TransferAhead();
    std::vector<AheadStep> VerifySteps(const std::vector<int>& indexes);
    std::vector<AheadStep> FetchSteps(const std::vector<int>& indexes);
    std::vector<AheadStep> DeleteSteps(const std::vector<int>& indexes);
    // Raises "IDs are different" when fresh is not the scanned message.
    void CheckVerified(int index, const TmsRemoteInfoItem& fresh);

    std::string messageDirectory_;
    TmsRemoteInfo remoteInfo_;
};
