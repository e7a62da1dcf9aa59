/*
 * ByteReader serves bytes one at a time from a 64 KiB block that is refilled from its descriptor,
 * or from a string held in memory that is marked as ended, so no read is ever tried. OpenInput
 * wraps the opened descriptor in a reader and refuses directories. ReadInputLine pulls bytes from
 * a reader into the fixed InputLine buffer. After the last line, Failed() tells a read error apart
 * from a plain end of file.
 */
#include "convert/inputline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zem {

namespace {
constexpr std::size_t kBlockSize = 65536;
}

// fd_ stays -1 and ended_ is set, so Refill never reads; the bytes are served once and then Next
// gives -1.
ByteReader::ByteReader(std::string bytes) : block_(bytes.begin(), bytes.end()), ended_(true) {}

// The source's fd_ becomes -1, so only one of the two readers ever closes the descriptor.
ByteReader::ByteReader(ByteReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      block_(std::move(other.block_)),
      pos_(other.pos_),
      failed_(other.failed_),
      ended_(other.ended_) {}

ByteReader& ByteReader::operator=(ByteReader&& other) noexcept {
    if (this != &other) {
        // The reader's own descriptor is closed before it takes over the other's, so it does not
        // leak.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        block_ = std::move(other.block_);
        pos_ = other.pos_;
        failed_ = other.failed_;
        ended_ = other.ended_;
    }
    return *this;
}

ByteReader::~ByteReader() {
    if (fd_ >= 0) ::close(fd_);
}

int ByteReader::Next() {
    // Refill resets pos_ to 0, so the read below starts at the front of the new block.
    if (pos_ >= block_.size() && !Refill()) return -1;
    return block_[pos_++];
}

bool ByteReader::Refill() {
    if (ended_ || fd_ < 0) return false;
    block_.resize(kBlockSize);
    pos_ = 0;
    for (;;) {
        ssize_t n = ::read(fd_, block_.data(), block_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero bytes is the end of the file and a negative count is an error; both end the
            // reader for good, but only an error sets failed_. Clearing the block keeps later Next
            // calls at -1.
            failed_ = n < 0;
            ended_ = true;
            block_.clear();
            return false;
        }
        block_.resize(static_cast<std::size_t>(n));
        return true;
    }
}

std::optional<ByteReader> OpenInput(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The reader is built before fstat, so the early return below closes the descriptor through
    // its destructor.
    ByteReader reader(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    return reader;
}

bool IsSameFile(const ByteReader& reader, const std::string& path) {
    struct stat in {};
    struct stat out {};
    if (reader.Fd() < 0 || ::fstat(reader.Fd(), &in) != 0) return false;
    if (::stat(path.c_str(), &out) != 0) return false;
    // False when either stat fails, for example when the output does not exist yet.
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

void ReadInputLine(ByteReader& in, InputLine& line) {
    line.buffer.fill(' ');
    line.count = 0;
    line.endOfFile = false;
    // At 100 characters the loop stops without reading the terminator, so the next call returns
    // the rest of the line.
    while (line.count < kLineBufferSize) {
        int c = in.Next();
        if (c < 0) {
            line.endOfFile = true;
            break;
        }
        // A CR LF pair gives two lines: the LF ends an empty second line with count 0.
        if (c == '\n' || c == '\r' || c == '\0') break;
        line.buffer[line.count++] = static_cast<char>(c);
    }
    // When count is 100, Put ignores the position and nothing is written.
    line.Put(line.count, '\0');
}

}  // namespace zem
