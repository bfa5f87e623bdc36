#pragma once
// The words of a message agent that the processor knows: the conditions of
// its triggers and the names of its actions, compared upper-cased. A word it
// does not know does nothing; UnknownWords names those an agent holds.

#include <string>
#include <string_view>
#include <vector>

#include "store/agent_file.h"

namespace agents {

inline constexpr std::string_view kContains = "CONTAINS";
inline constexpr std::string_view kDoesNotContain = "DOES NOT CONTAIN";
inline constexpr std::string_view kDoesntContain = "DOESN'T CONTAIN";
inline constexpr std::string_view kBeginsWith = "BEGINS WITH";

inline constexpr std::string_view kAutoReply = "AUTO-REPLY";
inline constexpr std::string_view kCloseTarsel = "CLOSE TARSEL";
inline constexpr std::string_view kDelayTheAgent = "DELAY THE AGENT";
inline constexpr std::string_view kForwardTo = "FORWARD TO";
inline constexpr std::string_view kRedirectTo = "REDIRECT TO";
inline constexpr std::string_view kPrint = "PRINT";
inline constexpr std::string_view kLaunchProgram = "LAUNCH PROGRAM";
inline constexpr std::string_view kPlaySound = "PLAY SOUND";
inline constexpr std::string_view kRemoveFurther = "REMOVE FROM FURTHER AGENT PROCESSING";
inline constexpr std::string_view kRunScript = "RUN AN TARSELSCRIPT";

// "unknown condition "..."" and "unknown action "..."", as stored, in the
// order of the file. An empty word is neither: the dialogs may leave a
// condition empty, and an entry the file lacks reads empty (its count says
// so).
std::vector<std::string> UnknownWords(const store::AgentDefinition& agent);

}  // namespace agents
