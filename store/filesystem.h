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

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Whole contents of a regular file of at most maxBytes bytes; nothing when it cannot be
    // opened, is not a regular file (a directory, a device, a pipe) or is larger.
    virtual std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) = 0;
    // Replaces the file atomically: temporary file in the same directory, flushed, synced and
    // renamed over the old one. On failure the old file is left as it was and false returned.
    virtual bool WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;
    // Appends (creating the file when missing); truncate=true starts it anew.
    virtual bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) = 0;
    virtual bool Exists(const std::string& path) = 0;
};

// The real disk.
class DiskFileSystem : public FileSystem {
  public:
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override;
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) override;
    bool Exists(const std::string& path) override;
};

// The process-wide default disk, for callers that do not inject one.
FileSystem& DefaultFileSystem();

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
// True for the name of a temporary file this program creates beside a file it rewrites:
// the file's name, ".tmp" and six letters or digits.
bool IsTemporaryName(std::string_view name);
// Removes the temporaries that an interrupted rewrite left in dir (regular files only).
void RemoveLeftoverTemporaries(const std::string& dir);
// Creates a temporary file in path's directory with the permissions path has (or would get);
// returns its descriptor, -1 on failure.
int CreateTempBeside(const std::string& path, std::string* temp);
}  // namespace disk

}  // namespace zem
