#include "update/batchedwrites.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <typeinfo>

namespace zem {

using disk::DirectoryOf;
using disk::SyncPath;
using disk::WriteAll;

BatchedDiskWrites::BatchedDiskWrites(Store& st) : st_(st), previous_(st.fs) {
    // Only the plain disk is batched: a file system a test injected keeps its own behaviour.
    active_ = st.fs == nullptr || typeid(*st.fs) == typeid(DiskFileSystem);
    if (active_) st.fs = this;
}

BatchedDiskWrites::~BatchedDiskWrites() {
    Commit();
    if (active_) st_.fs = previous_;
}

std::vector<std::string> BatchedDiskWrites::Commit() {
    std::vector<std::string> failed = std::move(failed_);
    failed_.clear();
    if (pending_.empty()) return failed;
    // One sync of the file system makes every temporary file durable.
    bool synced = false;
    if (const int fd = ::open(DirectoryOf(pending_.front().temp).c_str(), O_RDONLY | O_DIRECTORY);
        fd >= 0) {
        synced = ::syncfs(fd) == 0;
        ::close(fd);
    }
    std::set<std::string> dirs;
    for (const Pending& p : pending_) {
        const bool durable = synced || SyncPath(p.temp, O_RDONLY);
        // Checked again at the rename: the target may have become a device, a pipe or a
        // read-only file while the batch was pending.
        if (!durable || !disk::MayReplace(p.path) ||
            ::rename(p.temp.c_str(), p.path.c_str()) != 0) {
            ::unlink(p.temp.c_str());
            failed.push_back(p.path);
            continue;
        }
        dirs.insert(DirectoryOf(p.path));
    }
    pending_.clear();
    for (const std::string& dir : dirs) SyncPath(dir, O_RDONLY | O_DIRECTORY);
    return failed;
}

std::optional<std::string> BatchedDiskWrites::ReadFile(const std::string& path,
                                                       std::size_t maxBytes) {
    // Whatever is read sees every rewrite done so far: a pending one from its temporary file,
    // which is complete and closed, so the batch stays one sync at its end.
    if (!pending_.empty()) {
        const std::string target = disk::RewriteTarget(path);
        for (const Pending& p : pending_)
            if (p.path == target) return disk_.ReadFile(p.temp, maxBytes);
    }
    return disk_.ReadFile(path, maxBytes);
}

bool BatchedDiskWrites::WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes) {
    const std::string path = disk::RewriteTarget(linkOrPath);
    if (!disk::MayReplace(path)) return false;
    std::string temp;
    const int fd = disk::CreateTempBeside(path, &temp);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        return false;
    }
    // A second rewrite of the same file replaces the first one's pending copy.
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Pending& p) { return p.path == path; });
    if (same != pending_.end()) {
        ::unlink(same->temp.c_str());
        same->temp = std::move(temp);
    } else {
        pending_.push_back({path, std::move(temp)});
    }
    return true;
}

bool BatchedDiskWrites::AppendFile(const std::string& path, std::string_view bytes, bool truncate) {
    return disk_.AppendFile(path, bytes, truncate);
}

bool BatchedDiskWrites::Exists(const std::string& path) {
    for (const Pending& p : pending_)
        if (p.path == path) return true;
    return disk_.Exists(path);
}

}  // namespace zem
