#pragma once
// What a POP3 server sends of every message in a mailbox, read by an
// independent client (pop3_mailbox.py, run with /usr/bin/python3): the
// bytes of each message after the dot-unstuffing, line ends as sent.

#include <string>
#include <vector>

namespace test_support {

// The messages in the server's numbering; nothing is deleted. Throws
// std::runtime_error when the script cannot run or the server refuses.
std::vector<std::string> readMailboxWithPython(const std::string& address, const std::string& user,
                                               const std::string& password);

}  // namespace test_support
