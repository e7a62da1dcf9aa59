#pragma once
// `zem graph` in its own program, so that zem itself never loads Qt's GUI libraries.

#include <iosfwd>

#include "cli/args.h"

namespace zem::cli {

// Runs the renderer with the options zem has read and waits for it; its output and errors go
// straight to this process's stdout and stderr. Returns its exit status; status 1 with one line on
// err when it is not installed or cannot run.
int RunGraphProgram(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace zem::cli
