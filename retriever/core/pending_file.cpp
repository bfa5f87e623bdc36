#include "retriever/core/pending_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "platform/files.h"
#include "platform/sibling_temp.h"

namespace retriever {

namespace {

// The move without its folder flush: 1 moved, 0 the name is taken, -1 the
// file system wants platform::RenameNoReplace's other ways.
int renameNoReplaceUnsynced(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 1;
    return errno == EEXIST ? 0 : -1;
}

}  // namespace

bool WriteNewFileAtomic(const std::string& path, std::string_view bytes, bool syncFolder)
{
    platform::SiblingTempFile temp(path);
    temp.write(bytes);
    temp.closeAndKeep();
    bool moved = false;
    try {
        const int quick = syncFolder ? -1 : renameNoReplaceUnsynced(temp.path(), path);
        moved = quick < 0 ? platform::RenameNoReplace(temp.path(), path) : quick == 1;
    } catch (...) {
        platform::DeleteFile(temp.path());
        throw;
    }
    if (!moved)
        platform::DeleteFile(temp.path());
    return moved;
}

}  // namespace retriever
