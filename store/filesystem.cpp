#include "store/filesystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace zem {

namespace disk {

int OpenRegularFile(const std::string& path, std::size_t* size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file do not block; the flag only kept the open from waiting on a pipe.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *size = static_cast<std::size_t>(info.st_size);
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const std::filesystem::path p(path);
    const auto parent = p.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool SyncPath(const std::string& path, int openFlags) {
    const int fd = ::open(path.c_str(), openFlags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string RewriteTarget(const std::string& path) {
    std::filesystem::path target(path);
    std::error_code ec;
    // A bounded walk: a loop of links ends it, and the rewrite then fails on the last name.
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(target, ec); ++hop) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

bool MayReplace(const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISREG(info.st_mode)) return false;
    // Root may write any file; a file without any write bit was made read-only on purpose.
    return (info.st_mode & 0222) != 0 &&
           ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {
constexpr std::string_view kTempMarker = ".zemtmp-";
constexpr std::size_t kTempRandom = 6;

bool LetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the process still runs (a process of another user counts as running).
bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }
}  // namespace

long TemporaryOwner(std::string_view name) {
    // name ".zemtmp-" pid "-" six letters or digits
    if (name.size() < kTempRandom + 2) return 0;
    const std::size_t dash = name.size() - kTempRandom - 1;
    if (name[dash] != '-') return 0;
    for (const char c : name.substr(dash + 1))
        if (!LetterOrDigit(c)) return 0;
    const std::size_t marker = name.rfind(kTempMarker, dash);
    if (marker == std::string_view::npos || marker == 0) return 0;
    const std::string_view digits =
        name.substr(marker + kTempMarker.size(), dash - marker - kTempMarker.size());
    if (digits.empty() || digits.size() > 9) return 0;
    long pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

void RemoveLeftoverTemporaries(const std::string& dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = TemporaryOwner(name);
        if (owner <= 0 || owner == static_cast<long>(::getpid()) || ProcessRuns(owner)) continue;
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        ::unlink(it->path().c_str());
    }
}

int CreateTempBeside(const std::string& path, std::string* temp) {
    *temp = path + std::string(kTempMarker) + std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // A new file gets the usual permissions rather than mkstemp's 0600; a replaced one keeps its
    // own, and its owner and group where the process may give them (root rewriting a user's
    // file), the owner before the mode, since a change of owner clears the set-id bits.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

}  // namespace disk

namespace {

using disk::DirectoryOf;
using disk::WriteAll;

// Syncs the directory so that the rename itself survives a crash.
void SyncDirectory(const std::string& dir) { disk::SyncPath(dir, O_RDONLY | O_DIRECTORY); }

}  // namespace

std::optional<std::string> DiskFileSystem::ReadFile(const std::string& path, std::size_t maxBytes) {
    std::size_t size = 0;
    const int fd = disk::OpenRegularFile(path, &size);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    if (size <= maxBytes) {
        // One byte more than the size tells a file that grew since it was measured.
        std::string buffer(size + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got <= maxBytes) {
            buffer.resize(got);
            bytes = std::move(buffer);
        }
    }
    ::close(fd);
    return bytes;
}

bool DiskFileSystem::WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes) {
    const std::string path = disk::RewriteTarget(linkOrPath);
    if (!disk::MayReplace(path)) return false;
    std::string temp;
    const int fd = disk::CreateTempBeside(path, &temp);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // Checked again at the rename: the target may have changed while the file was written.
    if (!written || !closed || !disk::MayReplace(path) ||
        ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

bool DiskFileSystem::AppendFile(const std::string& path, std::string_view bytes, bool truncate) {
    // A device or a pipe is refused before it is opened (opening some devices acts), and the
    // open does not wait: a pipe put in place meanwhile fails at once or is refused below.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return false;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, bytes);
    return ::close(fd) == 0 && written;
}

std::optional<FileStamp> FileSystem::Stamp(const std::string&) { return std::nullopt; }

std::optional<FileStamp> DiskFileSystem::Stamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return std::nullopt;
    constexpr std::int64_t kNano = 1000000000;
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = std::int64_t{info.st_mtim.tv_sec} * kNano + info.st_mtim.tv_nsec;
    stamp.changed = std::int64_t{info.st_ctim.tv_sec} * kNano + info.st_ctim.tv_nsec;
    // The change time is set by the kernel at every change (a write, a rename, a touch of the
    // modification time); the later of the two bounds the last change. Within kSettledSeconds
    // of now, or in the future (a skewed clock), it is not settled.
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return std::nullopt;
    const std::int64_t settled = (std::int64_t{now.tv_sec} - kSettledSeconds) * kNano + now.tv_nsec;
    if (std::max(stamp.modified, stamp.changed) > settled) return std::nullopt;
    return stamp;
}

bool DiskFileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

FileSystem& DefaultFileSystem() {
    static DiskFileSystem disk;
    return disk;
}

FileSystem& ReadOnlyFileSystem() {
    static ReadOnlyDiskFileSystem disk;
    return disk;
}

}  // namespace zem
