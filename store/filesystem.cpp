#include "store/filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kMarker = ".tmp";
    constexpr std::size_t kRandom = 6;
    if (name.size() <= kMarker.size() + kRandom) return false;
    const std::size_t marker = name.size() - kRandom - kMarker.size();
    if (name.substr(marker, kMarker.size()) != kMarker) return false;
    for (const char c : name.substr(name.size() - kRandom)) {
        const bool letterOrDigit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letterOrDigit) return false;
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::string& dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        ::unlink(it->path().c_str());
    }
}

int CreateTempBeside(const std::string& path, std::string* temp) {
    *temp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp->data());
    if (fd < 0) return -1;
    // A new file gets the usual permissions rather than mkstemp's 0600; a replaced one keeps its
    // own.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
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
    std::string temp;
    const int fd = disk::CreateTempBeside(path, &temp);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

bool DiskFileSystem::AppendFile(const std::string& path, std::string_view bytes, bool truncate) {
    const int flags = O_WRONLY | O_CREAT | (truncate ? O_TRUNC : O_APPEND);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    return ::close(fd) == 0 && written;
}

bool DiskFileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

FileSystem& DefaultFileSystem() {
    static DiskFileSystem disk;
    return disk;
}

}  // namespace zem
