#pragma once
// Real-world messages shipped in Debian packages that the dependency script
// installs: the e-mail test messages of Python's own test suite (MIME,
// malformed, many charsets) and a collection of bounces written by many
// different mail servers. Tests read them where the packages put them.
// Beside them, the structures today's mail programs send (nested
// alternative and related parts, signed mail, invitations, reports...),
// kept in tests/data/mail/programs/.

#include <string>
#include <vector>

namespace test_support {

struct CorpusMessage {
    std::string name;  // "<collection>/<file name>", for a failing test's message
    std::string path;
};

// Every message of the collections, the mail programs' included, in name
// order. Throws std::runtime_error when a collection is missing, so a
// machine without the packages fails rather than tests nothing.
std::vector<CorpusMessage> realWorldMessages();
// Only the structures of the mail programs ("programs/<file name>").
std::vector<CorpusMessage> programMessages();
// Only the bounces (delivery status notifications and their relatives).
std::vector<CorpusMessage> realWorldBounces();
// Mail with raw 8-bit bytes where senders leave them undeclared: in an
// embedded message's text and header lines, in a sender's name
// ("eight-bit/<file name>", from tests/data/mail/eight_bit/).
std::vector<CorpusMessage> eightBitMessages();

}  // namespace test_support
