// Every program answers --help and --version on standard output with status 0, before anything
// else (no file is opened, no display is needed); wrong usage is one line naming the problem on
// standard error with status 2, then the usage (the converters) or where the help is (zem and
// zemwin).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/workspace_fixture.h"
#include "zem_runner.h"

namespace zem {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

// A program as the tests know it: name is the text it must print in its --version line, its Usage
// line and its error prefix, and exe is the path that is run.
struct Program {
    const char* name;
    const char* exe;
};

// Built once, on the first call, as a function-local static. Its length follows the build macros:
// zem alone gives 1 entry, zem with the four converters gives 5, and with zemwin as well it gives
// 6. The first test checks these counts.
const std::vector<Program>& Programs() {
    static const std::vector<Program> programs = {
        {"zem", ZEM_EXE},
#ifdef ZEM_idxconv_EXE
        {"idxconv", ZEM_idxconv_EXE},
        {"quoteconv", ZEM_quoteconv_EXE},
        {"quoteconv2", ZEM_quoteconv2_EXE},
        {"msconv", ZEM_msconv_EXE},
#endif
#ifdef ZEM_zemwin_EXE
        {"zemwin", ZEM_zemwin_EXE},
#endif
    };
    return programs;
}

// The outcome of one run. status stays -1 when the process ended without a normal exit, such as
// from a signal, and no expectation in these tests accepts -1.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs exe in dir without a display, so that a program that went on past --help would fail.
ProgramRun RunIn(const TempDir& dir, const std::string& exe, const std::string& args) {
    // The cd makes relative names such as in.txt and out.dat resolve inside the temporary
    // directory. env -u drops the three display variables. Both streams go to files in dir, which
    // are read back below, so each run overwrites the previous run's out.txt and err.txt.
    const std::string cmd = "cd " + dir.Path() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u " +
                            "QT_QPA_PLATFORM " + exe + " " + args + " >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    ProgramRun run;
    // A run killed by a signal is mapped to -1, so it can never pass as status 0 or 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(dir.Path("out.txt"));
    run.err = ReadAll(dir.Path("err.txt"));
    return run;
}

TEST(Manners, EveryProgramAnswersHelpAndVersion) {
#ifdef ZEM_zemwin_EXE
    // The count catches a program whose macro was left undefined. Without it, that program would
    // silently drop out of every loop below.
    ASSERT_EQ(Programs().size(), 6u) << "a program was not built";
#else
    ASSERT_EQ(Programs().size(), 5u) << "a program was not built";  // a build without the GUI
#endif
    for (const Program& p : Programs()) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        ProgramRun run = RunIn(dir, p.exe, "--version");
        EXPECT_EQ(run.status, 0);
        // For example, with project version 1.2 the expected line is "zem (ZEM/2) 1.2" followed by
        // one newline, and nothing else.
        EXPECT_EQ(run.out, std::string(p.name) + " (ZEM/2) " + ZEM_PROJECT_VERSION + "\n");
        EXPECT_EQ(run.err, "");
        // Wherever it stands, and whatever precedes it; nothing is read or written.
        for (const std::string args : {"--help", "F1 --help", "in.txt out.txt --help"}) {
            // The same directory serves every run of a program, so the existence checks after the
            // loop cover all four runs together.
            run = RunIn(dir, p.exe, args);
            EXPECT_EQ(run.status, 0) << args;
            // rfind with start position 0 can only match at the front, so this is a starts-with
            // test. The blank after the name keeps "quoteconv" from matching inside "quoteconv2".
            EXPECT_EQ(run.out.rfind(std::string("Usage: ") + p.name + " ", 0), 0u) << run.out;
            EXPECT_NE(run.out.find("--version"), std::string::npos);
            EXPECT_EQ(run.err, "") << args;
        }
        // out.dat is a converter's output name and ZEM.DAT is another data file. Neither may
        // appear after a help or version run.
        EXPECT_FALSE(dir.Exists("out.dat"));
        EXPECT_FALSE(dir.Exists("ZEM.DAT"));
    }
}

TEST(Manners, ZemCommandsHaveTheirOwnHelp) {
    TempDir dir;
    for (const char* command : {"info", "table", "update", "date", "graph", "import"}) {
        // x names no file, so the help must be answered before --start is acted on. For example,
        // "info" must print a line beginning "Usage: zem info --start FILE".
        const ProgramRun run = RunIn(dir, ZEM_EXE, std::string(command) + " --start x --help");
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_EQ(run.out.rfind(std::string("Usage: zem ") + command + " --start FILE", 0), 0u)
            << run.out;
    }
}

TEST(Manners, ConverterWrongUsageIsOneLineThenTheUsage) {
#ifndef ZEM_idxconv_EXE
    GTEST_SKIP() << "converters not built";
#else
    TempDir dir;
    // The input file exists, so the failure can only come from the bad position argument, not from
    // a missing file.
    dir.Write("in.txt", "IBM 1 2\r\n");
    struct Case {
        std::string exe, args, firstLine, usage;
    };
    // Each expected first line starts with CR LF. The error stream must be exactly that text, then
    // "\n", then the usage beginning at once after it.
    const std::vector<Case> cases = {
        {ZEM_idxconv_EXE, "in.txt out.dat F1 F2 X",
         "\r\nINVALID VOLUME POSITION    : X  (ACCEPTED: F1 TO F9 OR C1 TO C99, ALL IN ONE FORM)",
         "Usage: idxconv "},
        {ZEM_quoteconv_EXE, "in.txt out.dat F1 C2 C3",
         "\r\nINVALID CLOSE POSITION     : C2  (ACCEPTED: F1 TO F9 OR C1 TO C99, ALL IN ONE FORM)",
         "Usage: quoteconv "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe + " " + c.args);
        const ProgramRun run = RunIn(dir, c.exe, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The substring is the first line plus its newline. The compare on the next line then
        // checks that the usage starts right at the following offset.
        EXPECT_EQ(run.err.substr(0, c.firstLine.size() + 1), c.firstLine + "\n") << run.err;
        EXPECT_EQ(run.err.compare(c.firstLine.size() + 1, c.usage.size(), c.usage), 0) << run.err;
    }
    EXPECT_FALSE(dir.Exists("out.dat"));
#endif
}

// zem and zemwin name the problem in one line and where the help is in a second, nothing more,
// before any file is opened or a display is looked for.
TEST(Manners, ZemAndZemwinWrongUsageIsOneLineThenWhereTheHelpIs) {
    TempDir dir;
    struct Case {
        std::string exe, args, firstLine;
    };
    std::vector<Case> cases = {
        {ZEM_EXE, "", "zem: a command is required"},
        {ZEM_EXE, "chart", "zem: unknown command chart"},
        {ZEM_EXE, "help chart", "zem: unknown command chart"},
        {ZEM_EXE, "info START.ZEM", "zem info: unexpected argument START.ZEM"},
        {ZEM_EXE, "info --start START.ZEM --bogus", "zem info: unknown option --bogus"},
        {ZEM_EXE, "info --start START.ZEM --bogus=1", "zem info: unknown option --bogus"},
        {ZEM_EXE, "info", "zem info: --start FILE is required"},
        {ZEM_EXE, "info --start", "zem info: --start needs a value (FILE)"},
        {ZEM_EXE, "info --start --root /", "zem info: --start needs a value (FILE)"},
        {ZEM_EXE, "info --start=", "zem info: --start needs a value (FILE)"},
        {ZEM_EXE, "update --start START.ZEM --type weekly",
         "zem update: invalid --type weekly (daily, holiday, historical or script)"},
        {ZEM_EXE, "update --start=START.ZEM --type=daily --source=reuters",
         "zem update: invalid --source reuters (dowjones, compuserve, genie, prodigy or other)"},
        {ZEM_EXE, "update --start START.ZEM --type daily --quiet yes",
         "zem update: unexpected argument yes"},
        {ZEM_EXE, "update --start START.ZEM --type daily --quiet=yes",
         "zem update: --quiet takes no value"},
        {ZEM_EXE, "table --start START.ZEM --table 1 --symbol 1 --format xml",
         "zem table: invalid --format xml (log, csv or raw)"},
        {ZEM_EXE, "graph --start START.ZEM --table 1 --out t.png",
         "zem graph: --symbol S is required"},
    };
#ifdef ZEM_zemwin_EXE
    // Each zemwin case runs twice. The second run has QT_QPA_PLATFORM=offscreen placed before the
    // path, which env takes as an assignment, so the usage errors must come out the same whether
    // or not a platform is set.
    for (const char* display : {"", "QT_QPA_PLATFORM=offscreen "}) {
        const std::string zemwin = display + std::string(ZEM_zemwin_EXE);
        cases.push_back({zemwin, "--rot /x", "zemwin: unknown option --rot"});
        cases.push_back({zemwin, "--bogus", "zemwin: unknown option --bogus"});
        cases.push_back({zemwin, "-bogus", "zemwin: unknown option -bogus"});
        cases.push_back({zemwin, "a.zem b.zem", "zemwin: unexpected argument b.zem"});
        cases.push_back({zemwin, "a.zem --root", "zemwin: --root needs a directory"});
        cases.push_back({zemwin, "-platform", "zemwin: -platform needs a value"});
    }
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe + " " + c.args);
        const ProgramRun run = RunIn(dir, c.exe, c.args);
        // program is the text before the first blank or colon, and command is the text before the
        // colon. For "zem info: unknown option --bogus" that gives "zem" and "zem info", so the
        // hint is "Try 'zem info --help'". For "zem: unknown command chart" both are "zem", so the
        // hint is "Try 'zem --help'".
        const std::string program = c.firstLine.substr(0, c.firstLine.find_first_of(" :"));
        const std::string command = c.firstLine.substr(0, c.firstLine.find(':'));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // zemwin and zem's own top-level errors point to the program's help. Errors inside a
        // command point to that command's help.
        EXPECT_EQ(run.err, c.firstLine + "\nTry '" +
                               (program == "zemwin" || command == "zem" ? program : command) +
                               " --help'\n");
    }
    // No case may create the log, so each one stops before the workspace is touched.
    EXPECT_FALSE(dir.Exists("LOG.ZEM"));
}

TEST(Manners, ZemTakesTheEqualsFormAndShortHelp) {
    TempDir dir;
    // --start=FILE names the start list as --start FILE does: the same failure to open it.
    const ProgramRun spaced = RunIn(dir, ZEM_EXE, "info --start " + dir.Path("NONE.ZEM"));
    const ProgramRun joined = RunIn(dir, ZEM_EXE, "info --start=" + dir.Path("NONE.ZEM"));
    EXPECT_EQ(spaced.status, 1);
    EXPECT_EQ(joined.status, 1);
    EXPECT_EQ(joined.err, spaced.err);
    EXPECT_NE(joined.err.find("NONE.ZEM"), std::string::npos);
    const std::string help = RunIn(dir, ZEM_EXE, "--help").out;
    // -h and the bare word help must print byte for byte what --help prints, and so must "help
    // info" and "info -h" for the command.
    EXPECT_EQ(RunIn(dir, ZEM_EXE, "-h").out, help);
    const ProgramRun helpWord = RunIn(dir, ZEM_EXE, "help");
    EXPECT_EQ(helpWord.status, 0);
    EXPECT_EQ(helpWord.out, help);
    const std::string infoHelp = RunIn(dir, ZEM_EXE, "info --help").out;
    EXPECT_EQ(RunIn(dir, ZEM_EXE, "help info").out, infoHelp);
    EXPECT_EQ(RunIn(dir, ZEM_EXE, "info -h").out, infoHelp);
}

// Each --help ends with examples of its own.
TEST(Manners, EveryZemHelpHasExamples) {
    TempDir dir;
    // Each entry is an executable and a command prefix. The prefix is empty for a program's
    // top-level help, or a command name with its trailing blank, so that adding "--help" gives for
    // example "info --help".
    std::vector<std::pair<std::string, std::string>> helps = {{ZEM_EXE, ""}};
    for (const char* command : {"info", "table", "update", "date", "graph", "import"})
        helps.push_back({ZEM_EXE, std::string(command) + " "});
#ifdef ZEM_zemwin_EXE
    helps.push_back({ZEM_zemwin_EXE, ""});
#endif
    for (const auto& [exe, command] : helps) {
        SCOPED_TRACE(exe + " " + command);
        const std::string out = RunIn(dir, exe, command + "--help").out;
        // The heading must stand on a line of its own. Searching with the newlines on both sides
        // keeps a mere mention of the word from matching.
        const std::size_t examples = out.find("\nExamples:\n");
        ASSERT_NE(examples, std::string::npos) << out;
        // The example must be indented by two blanks and appear after the heading, for example "
        // zem info " or "  zemwin".
        const std::string program = exe == ZEM_EXE ? "  zem " + command : "  zemwin";
        EXPECT_NE(out.find(program, examples), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace zem
