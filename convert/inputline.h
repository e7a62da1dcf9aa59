#pragma once
// Reading the converters' input: raw bytes from an open file (or from memory in tests), and the
// text reader ReadInputLine that fills the 100-character line buffer.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zem {

// Bytes of an input file, read in blocks. Owns the descriptor.
class ByteReader {
  public:
    explicit ByteReader(int fd) : fd_(fd) {}
    explicit ByteReader(std::string bytes);
    ByteReader(ByteReader&& other) noexcept;
    ByteReader& operator=(ByteReader&& other) noexcept;
    ~ByteReader();

    // The next byte (0-255), or -1 at the end of the file or after a read error.
    int Next();
    bool Failed() const { return failed_; }
    int Fd() const { return fd_; }

  private:
    bool Refill();

    int fd_ = -1;
    std::vector<unsigned char> block_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    bool ended_ = false;
};

// Opens an existing file for reading; a directory or a file that cannot be read gives nothing.
std::optional<ByteReader> OpenInput(const std::string& path);

// True when path names the file that reader has open (same device and inode).
bool IsSameFile(const ByteReader& reader, const std::string& path);

constexpr int kLineBufferSize = 100;

// One line of input. The buffer is blank before each line is read; the character that ended the
// line is a NUL at position count (when count < 100). The buffer's end is the end of the line:
// At() gives NUL for every position from 100 on, so nothing reads past it.
struct InputLine {
    std::array<char, kLineBufferSize> buffer{};
    int count = 0;           // characters before the one that ended the line
    bool endOfFile = false;  // the input ended with this line

    char At(int p) const { return p >= 0 && p < kLineBufferSize ? buffer[p] : '\0'; }
    void Put(int p, char c) {
        if (p >= 0 && p < kLineBufferSize) buffer[p] = c;
    }
};

// Reads one line: up to a line feed, a carriage return or a NUL (each stored as NUL), the end of
// the file, or 100 characters, the rest of a longer line being read as a further line. Tabs and
// other control characters are stored as they are.
void ReadInputLine(ByteReader& in, InputLine& line);

}  // namespace zem
