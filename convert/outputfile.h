#pragma once
// The converters' output files. A file created anew is written to a temporary file in the same
// directory and renamed over the old one only when complete and synced; a file opened for
// appending grows by the run's text, and a run that fails gives it back its old length. Either
// way a failed run leaves the old file as it was.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace zem {

class OutputFile {
  public:
    // Creates a temporary file beside path (beside the file a symbolic link names). False when
    // that cannot be done, path is empty, or it names something that exists and is not a
    // writable regular file (a directory, a FIFO, a device).
    bool CreateAnew(const std::string& path);
    // Opens path for appending, creating it when missing. False for anything that exists and is
    // not a regular file.
    bool OpenAppend(const std::string& path);

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // a file never committed is discarded

    void Write(std::string_view text);
    // A text line ended by CR LF, as the DOS-era files are.
    void WriteLine(std::string_view text);

    // Writes what is pending, syncs, and (for a file created anew) renames it into place.
    [[nodiscard]] bool Commit();

  private:
    bool Flush();
    void Discard();

    int fd_ = -1;
    bool appending_ = false;
    bool failed_ = false;
    off_t oldSize_ = 0;        // appending: the length to give back on failure
    std::string createdPath_;  // appending: a file this run created, removed on failure
    std::string target_;       // creating anew: the file to replace
    std::string tempPath_;
    std::string pending_;
};

}  // namespace zem
