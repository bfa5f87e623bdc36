#pragma once
// Whether a reply has somewhere to go. A From field may hold a name and no
// address ("From: =?koi8-r?...?=" reads as a name alone), and a merge code
// may put any text in a To line; such a text is no mailbox, and a server
// would only refuse it.

#include <string_view>

namespace agents {

// True for a mailbox "local@domain": a local part (a quoted string, or
// without blanks and specials) and a domain (a name without blanks and
// specials, or a literal in brackets). Names, empty texts and texts with
// blanks or control characters are no address.
bool IsMailAddress(std::string_view text);

}  // namespace agents
