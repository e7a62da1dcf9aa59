#pragma once
// Runs the real zem binary and captures its exit status, stdout and stderr.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zem::testing_support {

struct ZemRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// args are passed through the shell as they stand (callers use paths without blanks); ZEM_ROOT
// is cleared unless env sets it.
inline ZemRun RunZem(const std::string& args, const std::string& scratchDir,
                     const std::string& env = "") {
    const std::filesystem::path out = std::filesystem::path(scratchDir) / "zem.out";
    const std::filesystem::path err = std::filesystem::path(scratchDir) / "zem.err";
    const std::string cmd = "env -u ZEM_ROOT " + env + " " + std::string(ZEM_EXE) + " " + args +
                            " >" + out.string() + " 2>" + err.string();
    const int raw = std::system(cmd.c_str());
    ZemRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

}  // namespace zem::testing_support
