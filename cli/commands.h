#pragma once
// The commands of zem. Each lives in its own file cli/cmd_<name>.cpp and is listed in the
// command table of cli/main.cpp.

#include <iosfwd>

#include "cli/args.h"
#include "store/store.h"
#include "store/workspace.h"

namespace zem::cli {

// A command: writes its text to out, errors to err; the result is the exit status.
using CommandFn = int (*)(const Args& args, std::ostream& out, std::ostream& err);

struct Command {
    const char* name;
    CommandFn run;
    const char* usage;  // the options after the command word
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a file could not be read or written
inline constexpr int kExitUsage = 2;

// Runs the start sequence for a command from --start FILE [--root DIR]. On failure writes one
// line naming the file to err and returns false.
bool OpenForCommand(Store& st, const Args& args, bool colors, std::ostream& err);

int RunInfo(const Args& args, std::ostream& out, std::ostream& err);
int RunTable(const Args& args, std::ostream& out, std::ostream& err);
int RunUpdate(const Args& args, std::ostream& out, std::ostream& err);
int RunDate(const Args& args, std::ostream& out, std::ostream& err);
int RunGraph(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace zem::cli
