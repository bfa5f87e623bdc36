#include "agents/core/reply_address.h"

#include <algorithm>

namespace agents {

namespace {

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Blanks and the specials of RFC 5322 that no unquoted local part or domain
// name holds.
bool isSpecial(char c) { return std::string_view(" ()<>,;:\\\"[]@").find(c) != std::string_view::npos; }

bool isLocalPart(std::string_view local)
{
    if (local.size() >= 2 && local.front() == '"' && local.back() == '"')
        return true;
    return !local.empty() && std::none_of(local.begin(), local.end(), isSpecial);
}

bool isDomain(std::string_view domain)
{
    if (domain.size() >= 2 && domain.front() == '[' && domain.back() == ']')
        return true;
    return !domain.empty() && domain.front() != '.' && domain.back() != '.' &&
           std::none_of(domain.begin(), domain.end(), isSpecial);
}

}  // namespace

bool IsMailAddress(std::string_view text)
{
    if (std::any_of(text.begin(), text.end(), isControl))
        return false;
    const auto at = text.rfind('@');
    return at != std::string_view::npos && isLocalPart(text.substr(0, at)) && isDomain(text.substr(at + 1));
}

}  // namespace agents
