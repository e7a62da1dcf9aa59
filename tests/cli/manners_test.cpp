// Every program answers --help and --version on standard output with status 0, before anything
// else (no file is opened, no display is needed); wrong usage is one line naming the problem on
// standard error, then the usage, with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/workspace_fixture.h"
#include "zem_runner.h"

namespace zem {
namespace {

using testing_support::ReadAll;
using testing_support::TempDir;

struct Program {
    const char* name;
    const char* exe;
};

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

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs exe in dir without a display, so that a program that went on past --help would fail.
ProgramRun RunIn(const TempDir& dir, const std::string& exe, const std::string& args) {
    const std::string cmd = "cd " + dir.Path() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u " +
                            "QT_QPA_PLATFORM " + exe + " " + args + " >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(dir.Path("out.txt"));
    run.err = ReadAll(dir.Path("err.txt"));
    return run;
}

TEST(Manners, EveryProgramAnswersHelpAndVersion) {
#ifdef ZEM_zemwin_EXE
    ASSERT_EQ(Programs().size(), 6u) << "a program was not built";
#else
    ASSERT_EQ(Programs().size(), 5u) << "a program was not built";  // a build without the GUI
#endif
    for (const Program& p : Programs()) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        ProgramRun run = RunIn(dir, p.exe, "--version");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, std::string(p.name) + " (ZEM/2) " + ZEM_PROJECT_VERSION + "\n");
        EXPECT_EQ(run.err, "");
        // Wherever it stands, and whatever precedes it; nothing is read or written.
        for (const std::string args : {"--help", "F1 --help", "in.txt out.txt --help"}) {
            run = RunIn(dir, p.exe, args);
            EXPECT_EQ(run.status, 0) << args;
            EXPECT_EQ(run.out.rfind(std::string("Usage: ") + p.name + " ", 0), 0u) << run.out;
            EXPECT_NE(run.out.find("--version"), std::string::npos);
            EXPECT_EQ(run.err, "") << args;
        }
        EXPECT_FALSE(dir.Exists("out.dat"));
        EXPECT_FALSE(dir.Exists("ZEM.DAT"));
    }
}

TEST(Manners, ZemCommandsHaveTheirOwnHelp) {
    TempDir dir;
    for (const char* command : {"info", "table", "update", "date", "graph", "import"}) {
        const ProgramRun run = RunIn(dir, ZEM_EXE, std::string(command) + " --start x --help");
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_EQ(run.out.rfind(std::string("Usage: zem ") + command + " --start FILE", 0), 0u)
            << run.out;
    }
}

TEST(Manners, WrongUsageIsOneLineThenTheUsage) {
    TempDir dir;
    struct Case {
        std::string exe;
        std::string args;
        std::string firstLine;
        std::string usage;
    };
    std::vector<Case> cases = {
        {ZEM_EXE, "", "zem: a command is required", "Usage: zem COMMAND"},
        {ZEM_EXE, "chart", "zem: unknown command chart", "Usage: zem COMMAND"},
        {ZEM_EXE, "info START.ZEM", "zem info: unexpected argument START.ZEM", "Usage: zem info"},
    };
#ifdef ZEM_idxconv_EXE
    dir.Write("in.txt", "IBM 1 2\r\n");
    cases.push_back({ZEM_idxconv_EXE, "in.txt out.dat F1 F2 X",
                     "\r\nINVALID VOLUME POSITION    : X  (ACCEPTED: F1 TO F9 OR C1 TO C99, ALL "
                     "IN ONE FORM)",
                     "Usage: idxconv "});
    cases.push_back({ZEM_quoteconv_EXE, "in.txt out.dat F1 C2 C3",
                     "\r\nINVALID CLOSE POSITION     : C2  (ACCEPTED: F1 TO F9 OR C1 TO C99, ALL "
                     "IN ONE FORM)",
                     "Usage: quoteconv "});
#endif
#ifdef ZEM_zemwin_EXE
    // Qt takes its own options first; needs a platform to get that far.
    cases.push_back({"QT_QPA_PLATFORM=offscreen " + std::string(ZEM_zemwin_EXE), "--rot /x",
                     "zemwin: unknown option --rot", "Usage: zemwin "});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe + " " + c.args);
        const ProgramRun run = RunIn(dir, c.exe, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, c.firstLine.size() + 1), c.firstLine + "\n") << run.err;
        EXPECT_EQ(run.err.compare(c.firstLine.size() + 1, c.usage.size(), c.usage), 0) << run.err;
    }
    EXPECT_FALSE(dir.Exists("out.dat"));
}

}  // namespace
}  // namespace zem
