#pragma once
// The commands of zem. Each lives in its own file cli/cmd_<name>.cpp and is listed in the
// command table of cli/main.cpp.

#include <iosfwd>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "store/store.h"
#include "store/workspace.h"
#include "store/workspacelock.h"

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
// line naming the file to err and returns false. A command that may write passes the lock it
// holds for its run and its name ("zem update"): the workspace is locked first, waiting up to
// LockWaitSeconds() for another writer (one line on err says so), and refused naming the holder
// when it stays locked. A reader passes no lock: it writes no file at all.
bool OpenForCommand(Store& st, const Args& args, bool colors, std::ostream& err,
                    WorkspaceLock* lock = nullptr, std::string_view program = "zem");

// Without leading blanks and trailing blanks or NULs.
std::string Trimmed(std::string_view s);
// Up to 6 digits.
bool IsNumber(std::string_view s);
// A table counted from 1 as a 0-based index; -1 when there is no such table (or, with
// mustBeDefined, when its first column is empty).
int TableIndex(const Store& st, const std::string& text, bool mustBeDefined);
// A symbol number 0..stockCount or a ticker of the stock list (any case); -1 when neither.
int SymbolNumber(Store& st, const std::string& text);

int RunInfo(const Args& args, std::ostream& out, std::ostream& err);
int RunTable(const Args& args, std::ostream& out, std::ostream& err);
int RunUpdate(const Args& args, std::ostream& out, std::ostream& err);
int RunDate(const Args& args, std::ostream& out, std::ostream& err);
int RunGraph(const Args& args, std::ostream& out, std::ostream& err);
int RunImport(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace zem::cli
