#pragma once
// Whole-file rewrites of a long update, made durable together. Each rewrite is written at once
// to a temporary file in the target's directory; the batch is then synced in one step (one
// sync of the file system instead of one per file), renamed over the old files, and the
// directories synced. A read of a file whose rewrite is pending reads the pending copy, so
// reads never see a stale file and never force a sync in the middle of a run. A crash before
// the commit leaves every old file as it was.

#include <string>
#include <vector>

#include "store/filesystem.h"
#include "store/store.h"

namespace zem {

class BatchedDiskWrites : public FileSystem {
  public:
    // Takes over st.fs while it lives, when st.fs is the plain disk (or unset); any other file
    // system (a test's) is left in place and the batch does nothing.
    explicit BatchedDiskWrites(Store& st);
    ~BatchedDiskWrites() override;
    BatchedDiskWrites(const BatchedDiskWrites&) = delete;
    BatchedDiskWrites& operator=(const BatchedDiskWrites&) = delete;

    // Makes the pending rewrites durable and visible; returns the paths whose old file stays
    // because the new one could not be made durable or put in place.
    std::vector<std::string> Commit();

    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override;
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) override;
    bool Exists(const std::string& path) override;

  private:
    struct Pending {
        std::string path;
        std::string temp;
    };
    Store& st_;
    FileSystem* previous_ = nullptr;
    bool active_ = false;
    DiskFileSystem disk_;
    std::vector<Pending> pending_;
    std::vector<std::string> failed_;
};

}  // namespace zem
