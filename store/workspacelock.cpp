/*
 * Takes and releases an exclusive flock on the workspace's lock file, and writes the holder's
 * program name and process id into it so that a process kept out can name the holder. TryLock
 * opens the file, creating it where it may, and makes one non-blocking flock attempt. On success
 * it keeps the descriptor and writes its record; when the lock is held it reads the other holder's
 * record and closes the file. Lock repeats TryLock every 100 ms until a deadline. The descriptor
 * fd_ is the lock itself: Release empties the record and closes it, and a move hands it over,
 * leaving the source at -1.
 */
#include "store/workspacelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace zem {

namespace {

// The ceiling for $ZEM_LOCK_WAIT: "7200" gives 3600, and so does a number too large for strtol,
// which returns LONG_MAX.
constexpr int kMaxWaitSeconds = 3600;
// ReadRecord reads at most this many bytes, so a longer record has no newline in what is read and
// names "another program".
constexpr std::size_t kRecordMax = 128;
constexpr auto kRetryInterval = std::chrono::milliseconds(100);

// The lock file is opened for writing where it may be, so that the holder can leave its
// record; in a directory the user may not write an existing lock file still locks read-only.
int OpenLockFile(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link at the path, and O_NONBLOCK keeps open from waiting on a
    // FIFO; the fstat check below then refuses anything but a regular file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Only a permission or read-only filesystem error falls back to read-only; flock still works
    // on that descriptor, but WriteRecord's ftruncate then fails.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after close, so that TryLock's strerror reports the refused file type and not
        // whatever close left in errno.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

std::string ReadRecord(int fd) {
    char buf[kRecordMax];
    // pread leaves the file offset alone; an empty file or a read error gives "", which
    // HolderFromRecord turns into "another program".
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

void WriteRecord(int fd, std::string_view program) {
    // The record is the program, a blank, the pid and a newline, e.g. "zem update 4321\n";
    // HolderFromRecord splits at the last blank, so a program name with blanks survives.
    const std::string record = std::string(program) + " " + std::to_string(::getpid()) + "\n";
    // Best effort: a lock file opened read-only keeps an older record.
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, record.data(), record.size(), 0);
}

}  // namespace

int LockWaitSeconds() {
    const char* env = std::getenv("ZEM_LOCK_WAIT");
    if (env == nullptr || *env == '\0') return kDefaultLockWaitSeconds;
    char* end = nullptr;
    const long seconds = std::strtol(env, &end, 10);
    // "12x" and "-5" fall back to the default; "0" is accepted and makes Lock try just once.
    if (*end != '\0' || seconds < 0) return kDefaultLockWaitSeconds;
    return static_cast<int>(seconds > kMaxWaitSeconds ? kMaxWaitSeconds : seconds);
}

std::string LockFilePath(const std::string& dir) {
    // An empty dir means the current directory: "./LOCK.ZEM".
    return (dir.empty() ? std::string(".") : dir) + "/" + kLockFileName;
}

std::string HolderFromRecord(std::string_view record) {
    const std::size_t end = record.find('\n');
    if (end == std::string_view::npos) return "another program";
    const std::string_view line = record.substr(0, end);
    // "zem update 4321" splits into "zem update" and "4321"; a blank in first or last place would
    // leave an empty program or pid, so it is refused.
    const std::size_t blank = line.rfind(' ');
    if (blank == std::string_view::npos || blank == 0 || blank + 1 == line.size())
        return "another program";
    const std::string_view program = line.substr(0, blank);
    const std::string_view pid = line.substr(blank + 1);
    // A program name with control characters is refused, so the holder text shown to the user
    // never carries them.
    for (const char c : program)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "another program";
    for (const char c : pid)
        if (c < '0' || c > '9') return "another program";
    return std::string(program) + " (process " + std::string(pid) + ")";
}

WorkspaceLock::~WorkspaceLock() { Release(); }

WorkspaceLock::WorkspaceLock(WorkspaceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      holder_(std::move(other.holder_)),
      problem_(std::move(other.problem_)) {}

WorkspaceLock& WorkspaceLock::operator=(WorkspaceLock&& other) noexcept {
    if (this != &other) {
        // Release comes first, so a lock this object already holds is unlocked and closed before
        // the other's descriptor is taken over.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        holder_ = std::move(other.holder_);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

void WorkspaceLock::Release() {
    if (fd_ < 0) return;
    // The record is emptied while the lock is still held; the file itself stays, since a
    // program that opened it before a removal would lock a file nobody else sees.
    [[maybe_unused]] const int emptied = ::ftruncate(fd_, 0);
    ::close(fd_);
    fd_ = -1;
}

WorkspaceLock::Result WorkspaceLock::TryLock(const std::string& dir, std::string_view program) {
    // When this object already holds the lock, it reopens nothing and leaves the record alone,
    // whatever program is passed.
    if (fd_ >= 0) return Result::kLocked;
    holder_.clear();
    problem_.clear();
    const std::string path = LockFilePath(dir);
    const int fd = OpenLockFile(path);
    if (fd < 0) {
        problem_ = "cannot open " + path + " (" + std::strerror(errno) + ")";
        return Result::kFailed;
    }
    // EINTR retries at once. EWOULDBLOCK means another open file holds the lock, and any other
    // error is a failure; both paths close fd before returning.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK)
            holder_ = HolderFromRecord(ReadRecord(fd));
        else
            problem_ = "cannot lock " + path + " (" + std::strerror(error) + ")";
        ::close(fd);
        return error == EWOULDBLOCK ? Result::kHeld : Result::kFailed;
    }
    // The record is written only after flock succeeds, so a process that is kept out never
    // overwrites the holder's record.
    WriteRecord(fd, program);
    fd_ = fd;
    return Result::kLocked;
}

WorkspaceLock::Result WorkspaceLock::Lock(
    const std::string& dir, std::string_view program, int waitSeconds,
    const std::function<void(const std::string& holder)>& onWait) {
    // The deadline counts from before the first attempt. With waitSeconds 0 it has already passed
    // after that attempt, so there is exactly one try.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    Result result = TryLock(dir, program);
    if (result == Result::kHeld && waitSeconds > 0 && onWait) onWait(holder_);
    // Only kHeld is retried; kLocked and kFailed return at once. A 30-second wait makes about 300
    // attempts.
    while (result == Result::kHeld && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kRetryInterval);
        result = TryLock(dir, program);
    }
    return result;
}

}  // namespace zem
