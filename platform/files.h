#pragma once
// Files and folders as the programs need them: folders created with their
// parents, names found without regard to case, whole files written so that
// another program never reads half of one, and moves that never overwrite.
// What they make holds mail and logs, so it is the user's alone, whatever
// the umask; what exists already keeps the mode the user gave it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr unsigned kPrivateFolderMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

// Creates the folder and every missing parent, each one it makes private
// (kPrivateFolderMode); a trailing "/" is ignored. True when the folder
// exists afterwards. An empty path throws FileError "Unable to create
// directory".
bool ForceDirectories(const std::string& path);

// Creates the file `path`, which must not exist yet, private
// (kPrivateFileMode), open with `flags` (O_WRONLY, O_APPEND, ...). The
// descriptor, or -1 with errno set (EEXIST when the file exists).
int CreatePrivateFile(const std::string& path, int flags);

bool FileExists(const std::string& path);       // a file, not a folder
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);       // false when nothing was removed

// The real path of an existing file or folder whose name matches `path`
// without regard to case: each component that does not exist as written is
// looked up case-insensitively in its parent (the exact spelling wins; of
// several variants the first in byte order). nullopt when none exists.
std::optional<std::string> FindIgnoreCase(const std::string& path);

// The whole file; throws FileError when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Largest file read whole by the readers below: a reply template may carry
// attachments of tens of megabytes, yet stays far under this, and the copy
// held while it is merged and sent stays within memory; settings and agent
// files hold a few lines (an agent's 1000 entries of a few hundred bytes
// each are under half a megabyte).
inline constexpr std::size_t kTemplateFileLimit = std::size_t{256} << 20;
inline constexpr std::size_t kIniFileLimit = std::size_t{4} << 20;

// The whole file when it is a regular file (a link to one is followed) of at
// most `limit` bytes. A device, fifo or socket is refused without blocking
// and without reading it, and a file larger than the limit before reading
// it whole: FileError "Unable to read <path>: not a regular file" or
// "...: larger than <limit>". A failure to open or read throws as
// ReadWholeFile does.
std::string ReadRegularFile(const std::string& path, std::size_t limit);
// The same, or nothing with why in `reason` ("not a regular file",
// "Permission denied").
std::optional<std::string> TryReadRegularFile(const std::string& path, std::size_t limit, std::string& reason);
// The same for a file already open for reading at its start: empty when it
// was read whole into `bytes`, else why not.
std::string ReadOpenRegularFile(int fd, std::size_t limit, std::string& bytes);
// The whole file, or nothing with the system's reason ("Permission denied")
// in `reason`.
std::optional<std::string> TryReadWholeFile(const std::string& path, std::string& reason);

// Writes `bytes` under a hidden temporary name in the same folder (never
// matching "*.eml" or any other extension pattern), flushes it to disk and
// renames it over `path`. A reader sees the old file or the new, never part.
// An existing file keeps its permissions; a new one is private. Throws
// FileError.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Moves `from` to `to` unless `to` exists. True when moved, false when the
// target exists (nothing changes then); any other failure throws FileError.
// Works across file systems for files (copied with the source's mode, then
// the source removed). With `syncFolder` false the move within a file
// system is made durable by the caller's later SyncFolderOf, so that a batch
// of moves shares one flush of their folder.
bool RenameNoReplace(const std::string& from, const std::string& to, bool syncFolder = true);

// Copies `from` over `to` (replacing it atomically); an existing `to` keeps
// its mode, a new one is private. Throws FileError.
void CopyFileReplace(const std::string& from, const std::string& to);

// Names (not paths) of everything `folder` holds, hidden names included and
// "." and ".." left out, in the order the folder lists them; none when it
// cannot be listed.
std::vector<std::string> FolderEntries(const std::string& folder);

// The same for the folders it holds; a link to a folder is none.
std::vector<std::string> Subfolders(const std::string& folder);

// Names (not paths) of the regular files in `folder` whose name matches the
// wildcard `pattern` ("*.eml"), ignoring case, in byte order. Hidden names
// (leading ".") match only a pattern that starts with ".". A missing folder
// gives an empty list.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern);

}  // namespace platform
