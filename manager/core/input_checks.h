#pragma once
// What the windows refuse as typed, so that no row or file is written from
// it: a line break in a one-line field, a name of blanks only, a server text
// that is not "host" or "host:port", a polling interval outside what the
// schedule offers. Each check throws ManagerError with the text the window
// shows.

#include <string>
#include <string_view>

namespace manager {

// The polling interval the properties window's spin edit keeps.
inline constexpr int kFewestMinutes = 1;
inline constexpr int kMostMinutes = 600;

// Whether the text holds no line break or other control character (C0, DEL,
// C1 and the Unicode line and paragraph separators).
bool IsOneLine(std::string_view text);
// Every one-line field a command writes (names, addresses, servers, log-in,
// password, subjects, paths, trigger values, action parameters) goes
// through this check: written into a mail header, a mail or POP3 command or
// an agent file, a line break would start a line of the user's text.
void CheckOneLine(const std::string& what, const std::string& text);

// `what` names the field: "folder name", "account name".
void CheckName(const std::string& what, const std::string& name);

// `what` names the field: "SMTP server address", "POP server address". An
// empty text passes (the retriever falls back from POP to SMTP); otherwise
// a host without blanks, and after a ":" a port from 1 to 65535.
void CheckServerAddress(const std::string& what, const std::string& address);

// The whole minutes of a polling interval typed as text.
int ReadPollingInterval(const std::string& minutes);

}  // namespace manager
