// zem-graph: the renderer behind `zem graph`. The graph is drawn by the workstation's own paint,
// which needs Qt's GUI libraries; they are linked here alone, so that every other zem command
// starts without them. zem has read and checked the options and answered --help; it runs this
// program with each option as one "--name=value" word and points to the help itself when this
// one exits with status 2.
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    const zem::cli::Args args(argc, argv, 1);
    if (!args.error().empty()) {
        std::cerr << "zem graph: " << args.error() << '\n';
        return zem::cli::kExitUsage;
    }
    return zem::cli::RunGraph(args, std::cout, std::cerr);
}
