#include "convert/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace zem {

namespace {

constexpr std::size_t kFlushSize = 65536;
constexpr const char* kTempName = ".zemconv.XXXXXX";

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file that writing to path would change: a symbolic link's target when it exists.
std::filesystem::path ResolvedTarget(const std::string& path) {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    return ec ? std::filesystem::path(path) : target;
}

void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool OutputFile::CreateAnew(const std::string& path) {
    if (path.empty()) return false;
    std::filesystem::path target = ResolvedTarget(path);
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    // Only a regular file is replaced: renaming over a FIFO or a device would put a plain file
    // in its place.
    if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;

    // A short fixed name, so that every output name the file system accepts leaves room for it.
    std::filesystem::path dir = target.parent_path();
    std::string pattern = (dir / kTempName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    tempPath_ = name.data();
    target_ = target.string();
    // Keep the old file's permissions; a new one gets the usual ones under the umask.
    mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    if (!exists) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool OutputFile::OpenAppend(const std::string& path) {
    // A FIFO or a device is refused before it is opened: opening one can block or act.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC,
                     0666);
        if (fd_ >= 0) createdPath_ = path;
    }
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    appending_ = true;
    oldSize_ = st.st_size;
    return true;
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Write(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kFlushSize) Flush();
}

void OutputFile::WriteLine(std::string_view text) {
    pending_ += text;
    Write("\r\n");
}

bool OutputFile::Flush() {
    if (fd_ < 0 || failed_) return false;
    if (!WriteAll(fd_, pending_)) failed_ = true;
    pending_.clear();
    return !failed_;
}

bool OutputFile::Commit() {
    if (!Flush() || ::fsync(fd_) != 0) {
        Discard();
        return false;
    }
    if (appending_) {
        bool closed = ::close(fd_) == 0;
        fd_ = -1;
        createdPath_.clear();
        return closed;
    }
    if (::close(fd_) != 0 || ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        fd_ = -1;
        Discard();
        return false;
    }
    fd_ = -1;
    tempPath_.clear();
    SyncDirectory(std::filesystem::path(target_).parent_path());
    return true;
}

void OutputFile::Discard() {
    if (appending_ && fd_ >= 0) {
        // Cut the file back to its length before this run.
        [[maybe_unused]] int ignored = ::ftruncate(fd_, oldSize_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!createdPath_.empty()) ::unlink(createdPath_.c_str());
    createdPath_.clear();
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    pending_.clear();
}

}  // namespace zem
