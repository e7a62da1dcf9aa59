// Runs `zem graph` in the renderer program (cli/graph/main.cpp), found beside zem in a build tree
// and in the library-executables folder when installed.
#include "cli/graphprogram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"

extern char** environ;

namespace zem::cli {
namespace {

constexpr const char* kGraphProgram = "zem-graph";

// The renderer: beside this program, else at its install place relative to the programs' folder.
std::string GraphProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = self.parent_path();
    const std::filesystem::path beside = dir / kGraphProgram;
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
    const std::filesystem::path installed = dir / ZEM_GRAPH_PROGRAM_FROM_BINDIR / kGraphProgram;
    if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
    return {};
}

}  // namespace

int RunGraphProgram(const Args& args, std::ostream& out, std::ostream& err) {
    const std::string path = GraphProgramPath();
    if (path.empty()) {
        // Not a usage error: the command is right, this installation cannot carry it out.
        err << "zem graph: this build has no graph renderer (built without the workstation)\n";
        return kExitFailed;
    }
    // The options as zem has read and checked them, each as one "--name=value" word, so that
    // the renderer reads the same values whatever form they were given in.
    std::vector<std::string> options;
    for (const std::string& name : args.Names())
        options.push_back("--" + name + "=" + args.Get(name).value_or(""));
    std::vector<char*> words{const_cast<char*>(path.c_str())};
    for (std::string& option : options) words.push_back(option.data());
    words.push_back(nullptr);
    out.flush();
    err.flush();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), nullptr, nullptr, words.data(), environ);
    if (spawned != 0) {
        err << "zem graph: cannot run " << path << ": " << std::generic_category().message(spawned)
            << '\n';
        return kExitFailed;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            err << "zem graph: lost the renderer " << path << '\n';
            return kExitFailed;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    err << "zem graph: the renderer ended by signal " << WTERMSIG(status) << '\n';
    return kExitFailed;
}

}  // namespace zem::cli
