// zem: the headless companion of the workstation.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/graphprogram.h"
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
    {"graph", zem::cli::RunGraphProgram,
     "--start FILE --table T --symbol S --out FILE.png|FILE.pdf [--range 520|390|260|130] [--size "
     "WxH] "
     "[--root DIR]"},
    {"import", zem::cli::RunImport,
     "--start FILE --csv FILE|DIR [--symbol S] [--date-format auto|iso|us|eu] "
     "[--date-column NAME] [--close-column NAME] [--volume-column NAME] [--root DIR]"},
};

// What each command does and a few ways to call it, for --help.
struct Summary {
    // Must equal a kCommands name, compared with strcmp, for CommandUsage to print this entry.
    const char* name;
    const char* text;
    // Each line ends in a newline; CommandUsage adds one more after the last.
    const char* examples;
};
// One entry per command, matched by name. A text may span lines, each but the last ending in its
// own newline.
constexpr Summary kSummaries[] = {
    {"info", "Shows the configuration, every symbol's last close and volume, and the index.",
     "  zem info --start ~/ZEM2-demo/ZEM2W/START.ZEM\n"
     "  zem info --start=START.ZEM --root /srv/zem\n"},
    {"table", "Computes table T for symbol S and prints it as the table view logs it.",
     "  zem table --start START.ZEM --table 1 --symbol ALVT\n"
     "  zem table --start START.ZEM --table 2 --symbol 0 --format csv > index.csv\n"},
    {"update", "Runs the automated update (or the script generation) of the update screen.",
     "  zem update --start START.ZEM --type daily --source dowjones\n"
     "  zem update --start START.ZEM --type holiday\n"},
    {"date", "Shows the date of the last update, or moves it N trading days.",
     "  zem date --start START.ZEM --show\n"
     "  zem date --start START.ZEM --step -1\n"},
    {"graph", "Draws table T for symbol S as the graph screen does, into a PNG or PDF file.",
     "  zem graph --start START.ZEM --table 1 --symbol ALVT --out alvt.png\n"
     "  zem graph --start START.ZEM --table 1 --symbol 0 --out index.pdf --range 260\n"},
    {"import",
     "Brings daily bars from CSV files (Date, Close, Volume columns) into the stock files, as\n"
     "a historical update does. A Symbol column, else S, else the file's name (ALVT.csv)\n"
     "names the symbol. --csv may be given more than once; a directory stands for its\n"
     "*.csv files.",
     "  zem import --start START.ZEM --csv alvt.csv\n"
     "  zem import --start START.ZEM --csv prices.csv --symbol 3 --date-format us\n"
     "  zem import --start START.ZEM --csv downloads/ --csv kurse.csv --date-column Datum\n"},
};

// Printed by both the general help and each command's help, so it lists only options that every
// command takes.
constexpr const char* kCommonOptions =
    "  --start FILE  the start list of the workspace (START.ZEM); also --start=FILE\n"
    "  --root DIR    the drive root that names beginning with \\ start from (default: the\n"
    "                parent of the start list's directory, or $ZEM_ROOT)\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n";

constexpr const char* kExitStatuses =
    "Exit status: 0 done, 1 a file or the data failed, 2 wrong usage.\n";

// The general help: the usage of every command, the common options, three examples and the exit
// statuses.
void Usage(std::ostream& os) {
    os << "Usage: zem COMMAND OPTIONS\n"
          "The headless companion of the ZEM/2 workstation: the same files, the same\n"
          "computations and the same text, from the command line.\n\nCommands:\n";
    // Every entry of kCommands is listed here, so a new command appears without a change to this
    // text.
    for (const Command& c : kCommands) os << "  zem " << c.name << ' ' << c.usage << '\n';
    os << "\nOptions:\n"
       << kCommonOptions
       << "\nExamples:\n"
          "  zem info --start ~/ZEM2-demo/ZEM2W/START.ZEM\n"
          "  zem table --start START.ZEM --table 1 --symbol ALVT --format csv\n"
          "  zem graph --start START.ZEM --table 1 --symbol ALVT --out alvt.png\n"
       << "\n'zem COMMAND --help' (or 'zem help COMMAND') describes a command.\n"
       << kExitStatuses;
}

void CommandUsage(std::ostream& os, const Command& c) {
    os << "Usage: zem " << c.name << ' ' << c.usage << '\n';
    // A command with no summary still gets its usage line, the common options and the exit
    // statuses. Because the loop has no break, a name listed twice takes its last summary.
    const Summary* summary = nullptr;
    for (const Summary& s : kSummaries) {
        if (std::strcmp(s.name, c.name) == 0) summary = &s;
    }
    if (summary) os << summary->text << '\n';
    os << "\nOptions of every command:\n" << kCommonOptions;
    if (summary) os << "\nExamples:\n" << summary->examples << "\n";
    os << kExitStatuses;
}

// After wrong usage: the one line that names the problem, and where the help is.
int WrongUsage(const std::string& problem, const Command* c) {
    // Without a command, the line starts with "zem:" and the hint is "zem --help". Returning
    // kExitUsage lets each caller return the result directly.
    std::cerr << (c ? std::string("zem ") + c->name : std::string("zem")) << ": " << problem
              << '\n';
    std::cerr << "Try 'zem " << (c ? std::string(c->name) + " " : std::string()) << "--help'\n";
    return zem::cli::kExitUsage;
}

// Exact, case-sensitive match; "help" is not in kCommands, so it gives nullptr here.
const Command* FindCommand(std::string_view name) {
    for (const Command& c : kCommands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

bool IsHelpWord(std::string_view word) { return word == "--help" || word == "-h"; }

// "--help", "-h" or "--version" among the words from argv[first] on; a value never begins
// with "-", so the word cannot be an option's value.
const char* HelpRequest(int argc, char** argv, int first) {
    // The scan starts at argv[1], so "zem --help" is found too, with no command.
    for (int i = first; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (IsHelpWord(word) || word == "--version") return argv[i];
    }
    return nullptr;
}

// --version wins over a command name. "zem bogus --help" reaches here with c null and gets the
// general help, not an error.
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

// "zem help" and "zem help COMMAND".
int AnswerHelpCommand(int argc, char** argv) {
    // argv[2] is the command asked about, so more than three words is one too many.
    if (argc > 3) return WrongUsage(std::string("unexpected argument ") + argv[3], nullptr);
    if (argc < 3) return AnswerHelpRequest("--help", nullptr);
    const Command* c = FindCommand(argv[2]);
    // "zem help bogus" is a usage error, whereas "zem bogus --help" gives the general help.
    if (c == nullptr) return WrongUsage(std::string("unknown command ") + argv[2], nullptr);
    return AnswerHelpRequest("--help", c);
}

// Whether everything written to standard output reached it: output lost to a full disk or a
// closed pipe is a failure, not a success.
bool OutputWritten() {
    // cout is flushed into the C stream and then stdout itself is flushed, so an error from either
    // write shows before the checks.
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    return std::cout.good() && flushed && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return WrongUsage("a command is required", nullptr);
    const Command* command = FindCommand(argv[1]);
    // Help words are looked for before the command is checked, so a help request never fails on an
    // unknown command or a bad option.
    if (const char* request = HelpRequest(argc, argv, 1))
        return AnswerHelpRequest(request, command);
    // Reached only without a help word, so "zem help table" lands here, while "zem help --help"
    // was already answered as general help.
    if (std::strcmp(argv[1], "help") == 0) return AnswerHelpCommand(argc, argv);
    if (command == nullptr) return WrongUsage(std::string("unknown command ") + argv[1], nullptr);
    const Command& c = *command;
    // Options start after the command word; what Args checks them against is derived from the same
    // usage text that --help prints.
    const zem::cli::Args args(argc, argv, 2, zem::cli::OptionsOfUsage(c.usage));
    if (!args.error().empty()) return WrongUsage(args.error(), &c);
    int status = c.run(args, std::cout, std::cerr);
    // The command named the problem in one line; where the help is follows it.
    if (status == zem::cli::kExitUsage) std::cerr << "Try 'zem " << c.name << " --help'\n";
    // A failed write turns any status, 0 or 2 included, into kExitFailed, since the command's
    // output did not all arrive.
    if (!OutputWritten()) {
        std::cerr << "zem " << c.name << ": the output could not be written\n";
        status = zem::cli::kExitFailed;
    }
    return status;
}
