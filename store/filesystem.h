#pragma once
// The one seam through which the store, the update core and the cli touch files, so that tests
// can inject a failed write. Paths here are host paths (already resolved, see paths.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Whole file contents, or nothing when it cannot be opened.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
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
    std::optional<std::string> ReadFile(const std::string& path) override;
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) override;
    bool Exists(const std::string& path) override;
};

// The process-wide default disk, for callers that do not inject one.
FileSystem& DefaultFileSystem();

// Low-level pieces of the disk writers (the atomic rewrite here and the batched one of updates).
namespace disk {
bool WriteAll(int fd, std::string_view bytes);        // retries short writes and EINTR
std::string DirectoryOf(const std::string& path);    // "." for a bare file name
bool SyncPath(const std::string& path, int openFlags);  // opens, fsyncs and closes
// Creates a temporary file in path's directory with the permissions path has (or would get);
// returns its descriptor, -1 on failure.
int CreateTempBeside(const std::string& path, std::string* temp);
}  // namespace disk

}  // namespace zem
