// zem on damaged and hostile workspaces: positions out of range, damaged stock files, links,
// names that climb above the root, leftover temporaries, and the output of long updates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/parmfile.h"
#include "store/small_workspace.h"
#include "update/datestep.h"
#include "zem_runner.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using testing_support::DailyQuote;
using testing_support::RunZem;
using testing_support::TempDir;

// The parameter file of the small workspace at its own date, with only lastPos changed. It is
// returned as the bytes that the test writes over PARMS.ZEM.
std::string ParametersWithLastPos(int lastPos) {
    Store st;
    st.sysYear = testing_support::kSmallSysYear;
    st.sysDay = testing_support::kSmallSysDay;
    CompleteYearStarts(st);
    st.lastPos = lastPos;
    return EncodeParameterFile(st);
}

// The number of trading days from the small workspace's date to the first week shift.
int StepsToWeekShift() {
    Store st;
    st.sysYear = testing_support::kSmallSysYear;
    // lastPos starts at the current day, so IncreaseDate advances from the same state that the
    // workspace holds.
    st.sysDay = st.lastPos = testing_support::kSmallSysDay;
    CompleteYearStarts(st);
    // The loop gives up after four years of steps. It then returns 0, which the caller's ASSERT_GT
    // turns into a failure instead of a date run of zero steps.
    for (int steps = 1; steps <= 4 * kYearDays; ++steps) {
        IncreaseDate(st);
        if (st.weekShift == kWeekDays) return steps;
    }
    return 0;
}

TEST(ZemReliability, PositionsOutOfRangeAreADamagedParameterFile) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    struct Case {
        int lastPos;
        std::string command;
    };
    const std::string png = dir.Path("g.png");
    // Values on both sides of the valid range are tried, one per reading or writing command. Each
    // must be refused as a damaged parameter file with status 1, and 519 is then checked as
    // accepted.
    for (const Case& c : {Case{1514, "graph --table 1 --symbol S1 --out " + png},
                          Case{-101, "table --table 1 --symbol S1"}, Case{520, "info"},
                          Case{-200, "update --type holiday"}}) {
        // Each case overwrites PARMS.ZEM before its command, so one case's value never carries
        // into the next.
        dir.Write("ZEM2W/PARMS.ZEM", ParametersWithLastPos(c.lastPos));
        const auto run = RunZem(c.command + " --start " + start, dir.Path());
        EXPECT_EQ(run.status, 1) << c.command << "\n" << run.err;
        // The message names the file in DOS form, with backslashes and relative to the root, not
        // by its host path.
        EXPECT_NE(run.err.find("Open Failed For Parameter File : \\ZEM2W\\PARMS.ZEM"),
                  std::string::npos)
            << run.err;
    }
    // The highest position of the ring is still a position.
    dir.Write("ZEM2W/PARMS.ZEM", ParametersWithLastPos(519));
    EXPECT_EQ(RunZem("info --start " + start, dir.Path()).status, 0);
}

TEST(ZemReliability, ADamagedStockFileIsNeverWrittenBack) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    const std::string whole = dir.Read("ZEM2W/DATA/S2.DAT");
    // The search finds the last CR LF followed by p, and the + 2 keeps that CR LF. The cut file
    // therefore ends on a complete line with the last line gone.
    const std::string cut = whole.substr(0, whole.rfind("\r\np") + 2);  // the last line lost
    dir.Write("ZEM2W/DATA/S2.DAT", cut);
    fs::remove(dir.Path("ZEM2W/DATA/S3.DAT"));
    // S3.DAT becomes a directory, which no write of a stock file can replace.
    fs::create_directory(dir.Path("ZEM2W/DATA/S3.DAT"));  // not a file at all
    dir.Write("PCPLUS/PCPLUS.LOG", DailyQuote("S1", "11") + DailyQuote("S2", "22"));
    for (const char* type : {"daily", "holiday"}) {
        const auto run = RunZem("update --start " + start + " --type " + type, dir.Path());
        EXPECT_EQ(run.status, 1) << type;
        EXPECT_NE(run.out.find("*** Stock File Damaged, Not Updated : \\ZEM2W\\DATA\\S2.DAT"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("*** Stock File Damaged, Not Updated : \\ZEM2W\\DATA\\S3.DAT"),
                  std::string::npos);
        // The two errors are S2 and S3. S1 has a quote and an intact file, so it is not counted.
        EXPECT_NE(run.out.find("Total Errors     = 2"), std::string::npos) << run.out;
        // The damaged file must stay exactly as cut, for both update types.
        EXPECT_EQ(dir.Read("ZEM2W/DATA/S2.DAT"), cut);
        EXPECT_TRUE(fs::is_directory(dir.Path("ZEM2W/DATA/S3.DAT")));
        EXPECT_NE(dir.Read("ZEM2W/LOG.ZEM").find("*** Stock File Damaged, Not Updated : "),
                  std::string::npos);
    }
    // The date step's week shift leaves it alone too.
    dir.Write("ZEM2W/DATA/S2.DAT", cut);
    const int steps = StepsToWeekShift();
    ASSERT_GT(steps, 0);
    const auto run =
        RunZem("date --start " + start + " --step " + std::to_string(steps), dir.Path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(dir.Read("ZEM2W/DATA/S2.DAT"), cut);
}

TEST(ZemReliability, ALinkedStockFileStaysALink) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    fs::create_directories(dir.Path("elsewhere"));
    fs::rename(dir.Path("ZEM2W/DATA/S1.DAT"), dir.Path("elsewhere/S1.DAT"));
    // The target is relative to ZEM2W/DATA, so it resolves to dir/elsewhere/S1.DAT.
    fs::create_symlink("../../elsewhere/S1.DAT", dir.Path("ZEM2W/DATA/S1.DAT"));
    const std::string before = dir.Read("elsewhere/S1.DAT");
    dir.Write("PCPLUS/PCPLUS.LOG", DailyQuote("S1", "33"));
    const auto run = RunZem("update --start " + start + " --type daily", dir.Path());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::is_symlink(dir.Path("ZEM2W/DATA/S1.DAT")));
    EXPECT_NE(dir.Read("elsewhere/S1.DAT"), before);
    // Both the link and the exact text of its target must survive the rewrite, while the contents
    // at the target change.
    EXPECT_EQ(fs::read_symlink(dir.Path("ZEM2W/DATA/S1.DAT")), "../../elsewhere/S1.DAT");
    int entries = 0;
    // Counting the directory's entries shows that no extra file is left beside the target.
    for (const auto& e : fs::directory_iterator(dir.Path("elsewhere"))) (void)e, ++entries;
    EXPECT_EQ(entries, 1);  // rewritten beside itself, no temporary left
}

TEST(ZemReliability, LeftoverTemporariesGoWhenAWriterOpensTheWorkspace) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    // A child that exits at once and is reaped gives a process id known to have ended. Temporaries
    // named with it count as leftovers of a finished program.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = ".zemtmp-" + std::to_string(ended) + "-";
    // Only the first two names must go: the suffix after the ended id is six letters or digits.
    // The names with .tmp, a seven-character suffix, an underscore, or no marker at all must stay.
    for (const std::string& name :
         {"DATA/S1.DAT" + gone + "Ab3xYz", "PARMS.ZEM" + gone + "000000",
          std::string("DATA/KEEP.tmp12345"), "DATA/KEEP" + gone + "1234567",
          "DATA/KEEP" + gone + "12_456", std::string("KEEP.DAT")})
        dir.Write("ZEM2W/" + name, "x");
    // A holiday update opens the workspace as a writer, which is when leftovers are removed.
    ASSERT_EQ(RunZem("update --type holiday --start " + start, dir.Path()).status, 0);
    EXPECT_FALSE(dir.Exists("ZEM2W/DATA/S1.DAT" + gone + "Ab3xYz"));
    EXPECT_FALSE(dir.Exists("ZEM2W/PARMS.ZEM" + gone + "000000"));
    for (const std::string& kept :
         {std::string("DATA/KEEP.tmp12345"), "DATA/KEEP" + gone + "1234567",
          "DATA/KEEP" + gone + "12_456", std::string("KEEP.DAT")})
        EXPECT_TRUE(dir.Exists("ZEM2W/" + kept)) << kept;
}

TEST(ZemReliability, NamesNeverClimbAboveTheRoot) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    // The installation lives in dir/drive: dir itself is above its root.
    fs::rename(dir.Path("ZEM2W"), dir.Path("drive-ZEM2W"));
    fs::create_directories(dir.Path("drive"));
    fs::rename(dir.Path("drive-ZEM2W"), dir.Path("drive/ZEM2W"));
    fs::create_directories(dir.Path("outside/DATA"));
    // The copy outside the root is the file a climbing name could reach. Its bytes are compared
    // after the update.
    fs::copy(dir.Path("drive/ZEM2W/DATA/S1.DAT"), dir.Path("outside/DATA/S1.DAT"));
    std::string list = dir.Read("drive/ZEM2W/START.ZEM");
    // 16 is the length of "#02=\ZEM2W\DATA\", so only that prefix is swapped for one with two
    // "..\" steps.
    list.replace(list.find("#02=\\ZEM2W\\DATA\\"), 16, "#02=\\..\\..\\ZEM2W\\DATA\\");
    dir.Write("drive/ZEM2W/START.ZEM", list);
    const std::string before = dir.Read("outside/DATA/S1.DAT");
    dir.Write("drive/PCPLUS/PCPLUS.LOG", DailyQuote("S1", "44"));
    const std::string root = " --root " + dir.Path("drive");
    const auto run = RunZem(
        "update --start " + dir.Path("drive/ZEM2W/START.ZEM") + root + " --type daily", dir.Path());
    // The climbing name does not fail the update: it exits 0, the outside copy is unchanged, and
    // the file inside the root is still there.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(dir.Read("outside/DATA/S1.DAT"), before);
    EXPECT_NE(dir.Read("drive/ZEM2W/DATA/S1.DAT").size(), 0u);
}

TEST(ZemReliability, QuietUpdatePrintsTheStatisticsOnly) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    dir.Write("PCPLUS/PCPLUS.LOG", DailyQuote("S1", "11") + DailyQuote("S2", "22"));
    const auto run = RunZem("update --start " + start + " --type daily --quiet", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // With --quiet the output is exactly the four statistics lines, while the log on the next line
    // still gets the per-stock detail.
    EXPECT_EQ(run.out,
              "Stocks Updated   = 2\nStocks Processed = 2\nTotal Errors     = 0\n"
              "Total Stocks     = 2\n");
    EXPECT_NE(dir.Read("ZEM2W/LOG.ZEM").find(">>> CLOSE=22.00"), std::string::npos);
}

TEST(ZemReliability, MissingWorkspaceFileIsAFailureNotAUsageError) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    // With the table file gone, each command must exit with status 1, a run failure, and not 2,
    // which this suite uses for wrong usage.
    fs::remove(dir.Path("ZEM2W/TABLE.ZEM"));
    for (const std::string& cmd : {"graph --table 1 --symbol S1 --out " + dir.Path("g.png"),
                                   std::string("table --table 1 --symbol S1"), std::string("info")})
        EXPECT_EQ(RunZem(cmd + " --start " + start, dir.Path()).status, 1) << cmd;
}

}  // namespace
}  // namespace zem
