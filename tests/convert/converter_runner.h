#pragma once
// Runs the real converter binaries in a scratch directory and builds the byte strings the tests
// compare against.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zem::test {

// A fresh directory under the system's temporary directory, removed with its contents.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

struct ToolRun {
    int exitStatus = -1;
    std::string console;  // standard error
    std::string out;      // standard output (the converters write nothing there)
};

// Runs exe with args in directory dir. With maxFileBytes >= 0 the run cannot make any file
// larger than that (writes beyond fail as on a full disk).
ToolRun RunTool(const char* exe, const std::vector<std::string>& args,
                const std::filesystem::path& dir, long maxFileBytes = -1);

// Console bytes: each message preceded by CR LF.
std::string Console(std::initializer_list<std::string_view> messages);
// Text lines, each followed by CR LF.
std::string Crlf(std::initializer_list<std::string_view> lines);
// A line of the given width: blanks, with each text placed at its column.
std::string Columns(int width, std::initializer_list<std::pair<int, std::string_view>> parts);

}  // namespace zem::test
