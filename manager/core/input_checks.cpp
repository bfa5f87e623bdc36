#include "manager/core/input_checks.h"

#include "mail/net/server_address.h"
#include "mail/text_case.h"
#include "manager/core/manager_error.h"

namespace manager {

namespace {

constexpr const char* kBlanks = " \t";

bool wellFormedServer(const std::string& address)
{
    // The retriever's own reading of the text, stricter where it would
    // quietly fall back: "host:", "host:pop3" and "host:0" reach the
    // service's default port, not the one the user meant.
    const std::string host = mail::net::serverHost(address);
    if (host.empty() || host.find_first_of(kBlanks) != std::string::npos)
        return false;
    int port = 0;
    return address.find(':') == std::string::npos ||
           mail::net::serverPort(address, port) == mail::net::PortText::Valid;
}

}  // namespace

bool IsOneLine(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // U+0080..U+009F, and U+2028 and U+2029, which some mail readers
        // take for line ends.
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F)
            return false;
        if (c == 0xE2 && next == 0x80 && i + 2 < text.size() &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            return false;
    }
    return true;
}

void CheckOneLine(const std::string& what, const std::string& text)
{
    if (!IsOneLine(text))
        throw ManagerError("The " + what + " cannot contain a line break or other control character.");
}

void CheckName(const std::string& what, const std::string& name)
{
    if (mail::trimmed(name).empty())
        throw ManagerError("The " + what + " cannot be blank.");
}

void CheckServerAddress(const std::string& what, const std::string& address)
{
    const std::string text = mail::trimmed(address);
    if (text.empty() || wellFormedServer(text))
        return;
    throw ManagerError("The " + what + " \"" + address +
                       "\" is not a host name, or a host name, a colon and a port from 1 to 65535.");
}

int ReadPollingInterval(const std::string& minutes)
{
    const std::string digits = mail::trimmed(minutes);
    int value = 0;
    const bool whole = !digits.empty() && digits.size() <= 4 &&
                       digits.find_first_not_of("0123456789") == std::string::npos;
    if (whole)
        value = std::stoi(digits);
    if (!whole || value < kFewestMinutes || value > kMostMinutes)
        throw ManagerError("The polling interval \"" + minutes + "\" is not a whole number of minutes from " +
                           std::to_string(kFewestMinutes) + " to " + std::to_string(kMostMinutes) + ".");
    return value;
}

}  // namespace manager
