#pragma once
// Renaming an auto-reply template: its file in the templates folder and
// every agent whose Auto-Reply action names it, so the agents go on replying
// with it under its new name, as renaming an agent carries the accounts it
// is attached to. Either all change or none does.

#include <string>
#include <vector>

namespace manager {

inline constexpr const char* kTemplateRenameFailure = "Unable to rename template";

struct RenamedTemplate {
    std::string fileName;             // the template's file name now
    std::vector<std::string> agents;  // the agent files whose replies now name it
};

// Renames the listed file `fileName` of `templatesFolder` to newName +
// ".eml", never over another file, then rewrites the parameter of every
// Auto-Reply action that names it as the agent processor finds it (a bare
// file name in the templates folder, or the whole path), in the form it was
// written. An agent file that cannot be written puts the agents already
// written and the file back. Throws ManagerError kTemplateRenameFailure.
RenamedTemplate RenameTemplate(const std::string& templatesFolder, const std::string& agentsFolder,
                               const std::string& fileName, const std::string& newName);

}  // namespace manager
