// zem: the headless companion of the workstation.
#include <cstring>
#include <iostream>

#include "cli/commands.h"

namespace {

using zem::cli::Command;

// One line per command; a new command adds its file cli/cmd_<name>.cpp and a line here.
constexpr Command kCommands[] = {
    {"info", zem::cli::RunInfo, "--start FILE [--root DIR]"},
    {"table", zem::cli::RunTable,
     "--start FILE --table T --symbol S [--format log|csv|raw] [--root DIR]"},
    {"update", zem::cli::RunUpdate,
     "--start FILE --type daily|holiday|historical|script "
     "[--source dowjones|compuserve|genie|prodigy|other] [--root DIR]"},
    {"date", zem::cli::RunDate, "--start FILE (--show | --step N) [--root DIR]"},
    {"graph", zem::cli::RunGraph,
     "--start FILE --table T --symbol S --out FILE.png [--range 520|390|260|130] [--size WxH] "
     "[--root DIR]"},
};

void Usage(std::ostream& err) {
    err << "usage:\n";
    for (const Command& c : kCommands) err << "  zem " << c.name << ' ' << c.usage << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(std::cerr);
        return zem::cli::kExitUsage;
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        const zem::cli::Args args(argc, argv, 2);
        if (!args.error().empty()) {
            std::cerr << "zem " << c.name << ": " << args.error() << '\n';
            Usage(std::cerr);
            return zem::cli::kExitUsage;
        }
        return c.run(args, std::cout, std::cerr);
    }
    std::cerr << "zem: unknown command " << argv[1] << '\n';
    Usage(std::cerr);
    return zem::cli::kExitUsage;
}
