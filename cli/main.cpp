// zem: the headless companion of the workstation.
#include <cstring>
#include <iostream>
#include <string_view>

#include "cli/commands.h"
#include "zem/version.h"

namespace {

using zem::cli::Command;

// One line per command; a new command adds its file cli/cmd_<name>.cpp and a line here.
constexpr Command kCommands[] = {
    {"info", zem::cli::RunInfo, "--start FILE [--root DIR]"},
    {"table", zem::cli::RunTable,
     "--start FILE --table T --symbol S [--format log|csv|raw] [--root DIR]"},
    {"update", zem::cli::RunUpdate,
     "--start FILE --type daily|holiday|historical|script "
     "[--source dowjones|compuserve|genie|prodigy|other] [--quiet] [--root DIR]"},
    {"date", zem::cli::RunDate, "--start FILE (--show | --step N) [--root DIR]"},
    {"graph", zem::cli::RunGraph,
     "--start FILE --table T --symbol S --out FILE.png|FILE.pdf [--range 520|390|260|130] [--size "
     "WxH] "
     "[--root DIR]"},
    {"import", zem::cli::RunImport,
     "--start FILE --csv PRICES.csv --symbol S [--date-format auto|iso|us|eu] [--root DIR]"},
};

// What each command does, for --help.
struct Summary {
    const char* name;
    const char* text;
};
constexpr Summary kSummaries[] = {
    {"info", "Shows the configuration, every symbol's last close and volume, and the index."},
    {"table", "Computes table T for symbol S and prints it as the table view logs it."},
    {"update", "Runs the automated update (or the script generation) of the update screen."},
    {"date", "Shows the date of the last update, or moves it N trading days."},
    {"graph", "Draws table T for symbol S as the graph screen does, into a PNG or PDF file."},
    {"import",
     "Brings daily bars from a CSV file (Date, Close, Volume columns) into the stock "
     "file of symbol S, as a historical update does."},
};

constexpr const char* kCommonOptions =
    "  --start FILE  the start list of the workspace (START.ZEM)\n"
    "  --root DIR    the drive root that names beginning with \\ start from (default: the\n"
    "                parent of the start list's directory, or $ZEM_ROOT)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

constexpr const char* kExitStatuses =
    "Exit status: 0 done, 1 a file or the data failed, 2 wrong usage.\n";

void Usage(std::ostream& os) {
    os << "Usage: zem COMMAND OPTIONS\n"
          "The headless companion of the ZEM/2 workstation: the same files, the same\n"
          "computations and the same text, from the command line.\n\nCommands:\n";
    for (const Command& c : kCommands) os << "  zem " << c.name << ' ' << c.usage << '\n';
    os << "\nOptions:\n"
       << kCommonOptions << "\n'zem COMMAND --help' describes a command.\n"
       << kExitStatuses;
}

void CommandUsage(std::ostream& os, const Command& c) {
    os << "Usage: zem " << c.name << ' ' << c.usage << '\n';
    for (const Summary& s : kSummaries) {
        if (std::strcmp(s.name, c.name) == 0) os << s.text << '\n';
    }
    os << "\nOptions of every command:\n" << kCommonOptions << kExitStatuses;
}

// "--help" or "--version" among the words from argv[first] on; a value never begins with "--",
// so the word cannot be an option's value.
const char* HelpRequest(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "--version") return argv[i];
    }
    return nullptr;
}

int AnswerHelpRequest(std::string_view request, const Command* c) {
    if (request == "--version") {
        std::cout << "zem (ZEM/2) " << zem::kVersion << '\n';
    } else if (c != nullptr) {
        CommandUsage(std::cout, *c);
    } else {
        Usage(std::cout);
    }
    return zem::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "zem: a command is required\n";
        Usage(std::cerr);
        return zem::cli::kExitUsage;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) command = &c;
    }
    if (const char* request = HelpRequest(argc, argv, 1))
        return AnswerHelpRequest(request, command);
    if (command != nullptr) {
        const Command& c = *command;
        const zem::cli::Args args(argc, argv, 2);
        if (!args.error().empty()) {
            std::cerr << "zem " << c.name << ": " << args.error() << '\n';
            CommandUsage(std::cerr, c);
            return zem::cli::kExitUsage;
        }
        const int status = c.run(args, std::cout, std::cerr);
        // The command named the problem in one line; the usage follows it.
        if (status == zem::cli::kExitUsage) CommandUsage(std::cerr, c);
        return status;
    }
    std::cerr << "zem: unknown command " << argv[1] << '\n';
    Usage(std::cerr);
    return zem::cli::kExitUsage;
}
