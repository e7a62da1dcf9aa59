#pragma once
// The one seam through which the store, the update core and the cli touch files, so that tests
// can inject a failed write. Paths here are host paths (already resolved, see paths.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

// Sizes above which a file of a kind is damaged and not loaded: each is far beyond what the
// program writes or a user keeps, and keeps a runaway file (or a device) from taking the memory.
namespace file_limit {
inline constexpr std::size_t kStockFile = 64 * 1024;         // 3,758 bytes as written
inline constexpr std::size_t kSmallText = 256 * 1024;        // start list, parameters, colours
inline constexpr std::size_t kTableFile = 4 * 1024 * 1024;   // 600 columns of 400 characters
inline constexpr std::size_t kStockList = 16 * 1024 * 1024;  // 32,767 symbols of 400 characters
inline constexpr std::size_t kEarnings = 16 * 1024 * 1024;
inline constexpr std::size_t kTemplate = 4 * 1024 * 1024;  // script templates
inline constexpr std::size_t kNotes = 1024 * 1024;
inline constexpr std::size_t kForeignFile = 16 * 1024 * 1024;  // P, T and MetaStock files
}  // namespace file_limit

// What tells one version of a file from another without reading it: its device and inode
// (a rewrite renames a new file into place), its size and its modification and change times in
// nanoseconds since the epoch.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Whole contents of a regular file of at most maxBytes bytes; nothing when it cannot be
    // opened, is not a regular file (a directory, a device, a pipe) or is larger.
    virtual std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) = 0;
    // Replaces the file atomically: temporary file in the same directory, flushed, synced and
    // renamed over the old one. Through a symbolic link the link's target is rewritten. Only a
    // regular file the user may write is replaced: a device, a pipe or a read-only file is
    // refused. On failure the old file is left as it was and false returned.
    virtual bool WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;
    // Appends (creating the file when missing); truncate=true starts it anew. Only a regular
    // file receives anything; the open never waits (a pipe without a reader is refused).
    virtual bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // The stamp of a regular file (links followed) whose last change lies at least
    // kSettledSeconds in the past, so that any later change of it must show in its stamp;
    // nothing when it is missing or not regular, was changed more recently, or the file
    // system cannot tell (this default: the caller then reads the file whole).
    virtual std::optional<FileStamp> Stamp(const std::string& path);
    // File times come from a clock that may lag a tick behind and are kept to the second on
    // some file systems, to two seconds on FAT: a change within this much of a stamp taken
    // could leave the times as they were.
    static constexpr int kSettledSeconds = 3;
};

// The real disk.
class DiskFileSystem : public FileSystem {
  public:
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override;
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) override;
    bool Exists(const std::string& path) override;
    std::optional<FileStamp> Stamp(const std::string& path) override;
};

// The process-wide default disk, for callers that do not inject one.
FileSystem& DefaultFileSystem();

// The disk for a program that only reads a workspace: reads as the default disk, refuses every
// write, so that nothing on disk changes (and a read-only installation works).
class ReadOnlyDiskFileSystem : public DiskFileSystem {
  public:
    bool WriteFileAtomic(const std::string&, std::string_view) override { return false; }
    bool AppendFile(const std::string&, std::string_view, bool) override { return false; }
};
FileSystem& ReadOnlyFileSystem();

// Low-level pieces of the disk writers (the atomic rewrite here and the batched one of updates).
namespace disk {
// Opens path for reading when it is a regular file (symlinks followed); -1 otherwise. Never
// blocks on a pipe or device. size receives the file's size.
int OpenRegularFile(const std::string& path, std::size_t* size);
bool WriteAll(int fd, std::string_view bytes);          // retries short writes and EINTR
std::string DirectoryOf(const std::string& path);       // "." for a bare file name
bool SyncPath(const std::string& path, int openFlags);  // opens, fsyncs and closes
// The file a rewrite of path replaces: path itself, or the end of its chain of symbolic links,
// so that a link stays a link and its target is rewritten beside itself.
std::string RewriteTarget(const std::string& path);
// Whether a rewrite may replace target (a RewriteTarget): it does not exist yet, or it is a
// regular file that the user may write and that has a write permission bit at all (so that a
// file made read-only stays as it is, for root too).
bool MayReplace(const std::string& target);
// The name of a temporary file this program creates beside a file it rewrites: the file's
// name, ".zemtmp-", the creating process's id, "-" and six letters or digits. Returns that
// process id, or 0 when name is not such a name.
long TemporaryOwner(std::string_view name);
// Removes the temporaries that an interrupted rewrite left in dir: regular files with this
// program's temporary names whose creating process no longer runs.
void RemoveLeftoverTemporaries(const std::string& dir);
// Creates a temporary file in path's directory with the owner, group and permissions path has
// (where the process may give them), or a new file's usual permissions; returns its
// descriptor, -1 on failure.
int CreateTempBeside(const std::string& path, std::string* temp);
}  // namespace disk

}  // namespace zem
