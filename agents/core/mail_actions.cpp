// The actions that send mail through the account's SMTP server: the
// automatic reply built from a template, forward and redirect.
#include <exception>
#include <optional>

#include "agents/core/agent_pass.h"
#include "agents/core/automatic_mail.h"
#include "agents/core/reply_address.h"
#include "agents/merge/merge_codes.h"
#include "mail/headers.h"
#include "mail/mail_error.h"
#include "mail/new_message_fields.h"
#include "platform/error.h"
#include "platform/files.h"

namespace agents {

namespace {

const std::string kDashes(50, '-');

// A name or address from a table, an agent file or a merge, as mail may carry
// it: a line break in it would begin a header of its own.
std::string oneLine(const std::string& text) { return mail::withoutControlCharacters(text); }

// Forward and redirect go to the one given address only.
void sendOnlyTo(TmsMessage& message, const std::string& address)
{
    message.Recipients().Clear();
    message.Recipients().AddAddress(oneLine(address), "");
    message.CC().Clear();
    message.BCC().Clear();
}

void insertBodyLine(TmsMessage& message, const std::string& line)
{
    message.Body().insert(message.Body().begin(), line);
}

void removeEveryField(TmsHeaders& headers, const char* name)
{
    const auto present = [&] {
        for (const std::string& line : headers.lines())
            if (mail::headerLineMatches(line, name))
                return true;
        return false;
    };
    while (present())
        headers.RemoveField(name);
}

// A message the account sends as its own gets a date and an id of its own:
// a server that already has the id of the mail it was made from may drop
// it as a copy.
void markAsNewMessage(TmsHeaders& headers, const std::string& accountAddress)
{
    removeEveryField(headers, "Date");
    removeEveryField(headers, "Message-ID");
    headers.Add("Date: " + mail::MailDateNow());
    headers.Add("Message-ID: " + mail::NewMessageId(accountAddress));
}

// A reply is marked as automatic so that other responders leave it
// unanswered. A template saved from a received mail must not lend it that
// mail's date and id.
void markAsNewAutomaticReply(TmsHeaders& headers, const std::string& accountAddress)
{
    removeEveryField(headers, "X-TarselAuto-Reply");
    removeEveryField(headers, "Auto-Submitted");
    headers.Add("X-TarselAuto-Reply: True");
    headers.Add("Auto-Submitted: auto-replied");
    markAsNewMessage(headers, accountAddress);
}

}  // namespace

const TmsMessage& AgentPass::replySource()
{
    if (!incomingChanged_)
        return currentMailMessage_;
    replySource_.Clear();
    replySource_.LoadFromString(fileBytes_);
    return replySource_;
}

void AgentPass::autoReply(const std::string& templateFile)
{
    TmsMessage& out = currentoutmailmessage_;
    out.Clear();
    const std::string path = templatePath(templateFile);
    // A template that cannot be loaded costs this reply only: the agent's
    // other actions still run.
    std::string unloadable;
    try {
        out.LoadFromString(templateText(path));
    } catch (const platform::FileError& error) {
        unloadable = error.what();
    } catch (const mail::EMailError& error) {
        unloadable = path + ": " + error.what();
    }
    if (!unloadable.empty()) {
        host_.Beep();
        replyNotSent("Unable to load outgoing mail message for auto-reply -- " + unloadable,
                     "AutoReply Not Sent, template not loaded: " + unloadable);
        return;
    }
    // Answering automatic mail makes mail loops: no reply, the rest of the
    // agent's actions still run.
    const TmsMessage& incoming = replySource();
    const std::string automatic = AutomaticMailMark(incoming);
    if (!automatic.empty()) {
        replyNotSent("Agent not Auto-Replying to automatic mail, " + automatic + " Subject: " + incoming.Subject(),
                     "AutoReply Not Sent, automatic mail: " + automatic);
        return;
    }
    // A reply that will likely be sent: the server makes its greeting while
    // the reply is merged.
    agentSMTP_.SetServer(account_.smtp);
    if (IsMailAddress(incoming.Sender().Address()))
        agentSMTP_.ConnectAhead();
    try {
        mergeReply(out);
    } catch (...) {
        agentSMTP_.Close();
        throw;
    }
    // A sender that is a name alone, or a merged To line that holds no
    // address, leaves nobody to answer.
    const std::string to = out.Recipients().Items(0).Address();
    if (!IsMailAddress(to)) {
        agentSMTP_.Close();
        const std::string field = toOverride_.empty() ? FieldMark("From", incoming.Headers().GetFieldValue("From"))
                                                      : FieldMark("To", toOverride_);
        replyNotSent("Agent not Auto-Replying, no address to reply to, " + field + " Subject: " + incoming.Subject(),
                     "AutoReply Not Sent, no address: " + field);
        return;
    }
    const std::string subject = out.Subject();
    log("Agent Auto-Replying with " + subject);
    send(out, "AutoReply Generated, SUBJECT: " + subject, "AutoReply to: " + to);
}

void AgentPass::replyNotSent(const std::string& logLine, const std::string& row)
{
    currentoutmailmessage_.Clear();
    log(logLine);
    AddAgentEntry(messageId_, row);
}

void AgentPass::mergeReply(TmsMessage& out)
{
    const TmsMessage& incoming = replySource();
    out.Sender().SetName(oneLine(account_.node));
    out.Sender().SetAddress(oneLine(account_.address));
    out.Recipients().Clear();
    out.Recipients().AddAddress(incoming.Sender().Address(), incoming.Sender().Name());
    markAsNewAutomaticReply(out.Headers(), account_.address);

    toOverride_.clear();
    ProccessMergeCodes(out, incoming, toOverride_, merge::MergeAccount{account_.node, account_.address},
                       [this](const std::string& text) { log(text); });
    if (!toOverride_.empty()) {
        out.Recipients().Clear();
        out.Recipients().AddAddress(oneLine(toOverride_), "");
    }
}

std::string AgentPass::templatePath(const std::string& name) const
{
    if (name.find('/') != std::string::npos || templatesFolder_.empty())
        return name;
    return templatesFolder_ + name;
}

std::string AgentPass::templateText(const std::string& path)
{
    const std::optional<FileStamp> stamp = StampOf(path);
    if (stamp && template_.path == path && template_.stamp == *stamp)
        return template_.bytes;
    template_ = {};
    // A file that is missing or no regular file says why when it is read.
    std::string bytes = platform::ReadRegularFile(path, platform::kTemplateFileLimit);
    if (stamp && IsSettled(*stamp))
        template_ = {path, *stamp, bytes};
    return bytes;
}

void AgentPass::forwardTo(TmsMessage& message, const std::string& address, const std::string& text)
{
    incomingChanged_ = true;
    if (!text.empty())
        insertBodyLine(message, text);
    sendOnlyTo(message, address);
    message.Headers().Add("X-TarselForward: True");
    markAsNewMessage(message.Headers(), account_.address);
    const std::string name = message.Sender().Name();
    const std::string from = message.Sender().Address();
    message.Sender().SetName(oneLine(account_.node));
    message.Sender().SetAddress(oneLine(account_.address));
    insertBodyLine(message, kDashes);
    insertBodyLine(message, "Forwarded Message:  Originally from: " + name + " " + from);
    log("Agent Forwarding " + message.Subject());
    send(message, "Message Forwarded to: " + address, "Message Forwarded to: " + address);
}

void AgentPass::redirectTo(TmsMessage& message, const std::string& address, const std::string& text)
{
    incomingChanged_ = true;
    if (!text.empty())
        insertBodyLine(message, text);
    sendOnlyTo(message, address);
    message.Headers().Add("X-TarselRedirect: True");
    insertBodyLine(message, kDashes);
    insertBodyLine(message, "Redirected Message:  Originally To: " + account_.address + " " + account_.node);
    log("Agent redirecting " + message.Subject());
    // The mail is passed on as it came, From, Date and Message-ID included;
    // the envelope names the account that passes it on. A sender without an
    // address ("<>", a name alone) would make a From no server takes: the
    // account's address stands in, under the sender's name, for this send.
    struct Restore {
        TmsSMTP& smtp;
        TmsMailAddress& sender;
        TmsMailAddress was;
        ~Restore()
        {
            smtp.SetEnvelopeSender({});
            sender.Assign(was);
        }
    } restore{agentSMTP_, message.Sender(), message.Sender()};
    if (!IsMailAddress(message.Sender().Address())) {
        if (message.Sender().Name().empty())
            message.Sender().SetName(message.Sender().Address());
        message.Sender().SetAddress(oneLine(account_.address));
    }
    agentSMTP_.SetEnvelopeSender(oneLine(account_.address));
    send(message, "Message Redirected to: " + address, "Message Redirected to: " + address);
}

void AgentPass::send(TmsMessage& message, const std::string& historyText, const std::string& action)
{
    if (actionDone_)
        return;  // an earlier pass sent it, or tried and was refused
    const std::string subject = message.Subject();
    agentSMTP_.SetServer(account_.smtp);
    agentSMTP_.SetMailMessage(&message);
    // The history row says the mail went out: it is written the moment the
    // server has taken it (before the farewell), never for a mail refused
    // or cut off by a kill, so the row and the mail come together.
    bool accepted = false;
    std::exception_ptr rowFailure;
    agentSMTP_.OnMailSent = [&](TagSocket&) {
        accepted = true;
        try {
            AddAgentEntry(messageId_, historyText);
        } catch (...) {
            rowFailure = std::current_exception();
        }
    };
    std::optional<std::string> failure;
    try {
        agentSMTP_.SendMail();
    } catch (const std::bad_alloc&) {
        agentSMTP_.OnMailSent = nullptr;
        throw;
    } catch (const std::exception& error) {
        // A farewell that fails after the server took the mail is no failure to send.
        if (!accepted) {
            log("ERROR -- Could not send outgoing mail " + std::string(error.what()) + " Subject: " + subject +
                " -- " + action);
            failure = TmsSMTP::FailureReason(error);
        }
    }
    agentSMTP_.OnMailSent = nullptr;
    agentSMTP_.SetMailMessage(nullptr);
    if (rowFailure)
        std::rethrow_exception(rowFailure);
    // Nothing is sent again later: the history says what did not go.
    if (failure)
        AddAgentEntry(messageId_, action + " -- not sent: " + mail::blankControlBreaks(*failure));
}

}  // namespace agents
