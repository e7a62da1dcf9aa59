/*
 * Test helpers that run a converter tool as a child process inside a fresh temporary directory and
 * gather what it writes. ScratchDir makes the directory and gives out a "work" subdirectory, while
 * RunTool uses the parent directory for the tool's stdout and stderr files, so these never appear
 * among the tool's own files. The remaining functions write and read files byte for byte and build
 * the CRLF text and fixed-column lines that tests compare against.
 */
#include "convert/converter_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zem::test {

// mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, null-terminated copy of
// the pattern.
ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zem_convert_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // path_ ends up at the work subdirectory. Its parent is the mkdtemp directory that RunTool and
    // the destructor use.
    path_ = name.data();
    std::filesystem::create_directory(path_ / "work");
    path_ /= "work";
}

// Owner permissions are added back first so that remove_all can go into a directory a test made
// read-only. The error_code forms keep the destructor from throwing.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    // Removes the parent, which is the whole mkdtemp directory.
    std::filesystem::remove_all(path_.parent_path(), ec);
}

// Truncates any existing file and writes the bytes exactly, with no newline translation.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The argv pointers point into args, which outlives the child's execv call. const_cast is needed
// only because execv takes char* const[].
ToolRun RunTool(const char* exe, const std::vector<std::string>& args,
                const std::filesystem::path& dir, long maxFileBytes) {
    // Both streams go to files beside the working directory, so the run sees only its own files.
    const std::filesystem::path errFile = dir.parent_path() / "console.err";
    // Reusing the same two file names means each run overwrites the console files from the run
    // before.
    const std::filesystem::path outFile = dir.parent_path() / "console.out";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid == 0) {
        // The files are opened before chdir, so relative paths resolve from the caller's
        // directory. A failed setup or exec exits with 127.
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || out < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
        ::dup2(err, 2);
        ::dup2(out, 1);
        // A negative maxFileBytes means no size limit.
        if (maxFileBytes >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(maxFileBytes);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(exe, argv.data());
        ::_exit(127);
    }
    ToolRun run;
    int status = 0;
    // exitStatus keeps its default when the fork or wait fails or the child dies from a signal.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    // console is the tool's stderr. Both files are read even after a failed run, so a test can
    // show what was written.
    run.console = ReadBytes(errFile);
    run.out = ReadBytes(outFile);
    return run;
}

// Puts CRLF before each message: {"A", "B"} gives "\r\nA\r\nB", and an empty list gives "".
std::string Console(std::initializer_list<std::string_view> messages) {
    std::string bytes;
    for (std::string_view m : messages) (bytes += "\r\n") += m;
    return bytes;
}

// Puts CRLF after each line: {"A", "B"} gives "A\r\nB\r\n".
std::string Crlf(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view l : lines) (bytes += l) += "\r\n";
    return bytes;
}

// Starts from width blanks and writes each text over as many characters at its column, so later
// parts win where parts overlap. Columns(8, {{2, "ab"}}) gives "  ab    ". A text running past
// width makes the line longer, and a column past width throws std::out_of_range.
std::string Columns(int width, std::initializer_list<std::pair<int, std::string_view>> parts) {
    std::string line(static_cast<std::size_t>(width), ' ');
    for (const auto& [column, text] : parts) {
        line.replace(static_cast<std::size_t>(column), text.size(), text);
    }
    return line;
}

}  // namespace zem::test
