/*
 * Runs the zem executable's info command in temporary workspaces and checks its output line by
 * line: a header block, a stock count, one line per symbol and a closing index average. The
 * workspaces are a small generated one, a copy of the demo workspace, or one built by hand over
 * MetaStock data. The tests also check exit codes: 0 on success, 1 when a file cannot be opened
 * (with a one-line message naming that file), and 2 for a missing start option, a stray argument,
 * an unknown command or an empty command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "store/small_workspace.h"
#include "zem_runner.h"
#include "support/demoworkspace.h"

namespace zem {
namespace {

using testing_support::RunZem;
using testing_support::TempDir;

// Splits text at newlines with getline, so a trailing newline adds no empty last entry: "a\nb\n"
// gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(ZemInfo, PrintsEchoSymbolsAndIndex) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 7);
    const auto run = RunZem("info --start " + start, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = Lines(run.out);
    // Twelve header lines, the count line, seven symbol lines and the index line make 21. So
    // lines[12] is the count, lines[13] to lines[19] are the symbols and lines[20] is the average.
    ASSERT_EQ(lines.size(), 12u + 1 + 7 + 1);
    EXPECT_EQ(lines[0], "Parms File     = \\ZEM2W\\PARMS.ZEM");
    EXPECT_EQ(lines[6], "Year/Day       = 26/101  (8,6,5,4)");
    EXPECT_EQ(lines[11], "Stock Cache    = 5");
    EXPECT_EQ(lines[12], "Stock Count    = 7");
    EXPECT_EQ(lines[13], "   1 S1      COMPANY 1              11.00      1001");
    EXPECT_EQ(lines[19], "   7 S7      COMPANY 7              71.00      1007");
    EXPECT_EQ(lines[20], "Index Average  = 100.00");
    // A reader leaves the log to the programs that write.
    EXPECT_FALSE(dir.Exists("ZEM2W/LOG.ZEM"));
}

TEST(ZemInfo, RootOptionAndEnvironment) {
    TempDir dir;
    testing_support::WriteSmallWorkspace(dir, 2);
    // The start list elsewhere: the drive root comes from --root or ZEM_ROOT.
    std::filesystem::create_directories(dir.Path("elsewhere/sub"));
    std::filesystem::copy_file(dir.Path("ZEM2W/START.ZEM"), dir.Path("elsewhere/sub/START.ZEM"));
    const std::string start = dir.Path("elsewhere/sub/START.ZEM");
    // With the start list moved to elsewhere/sub and no root given, the run fails with status 1.
    // Either --root or ZEM_ROOT pointing at the workspace directory makes it succeed.
    EXPECT_EQ(RunZem("info --start " + start, dir.Path()).status, 1);
    EXPECT_EQ(RunZem("info --start " + start + " --root " + dir.Path(), dir.Path()).status, 0);
    EXPECT_EQ(RunZem("info --start " + start, dir.Path(), "ZEM_ROOT=" + dir.Path()).status, 0);
}

TEST(ZemInfo, ErrorsAreOneLineNamingTheFile) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    // The failure names the table file as the start list writes it, in backslash form, while a
    // missing start list is named by the path given on the command line.
    std::filesystem::remove(dir.Path("ZEM2W/TABLE.ZEM"));
    auto run = RunZem("info --start " + start, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zem: Open Failed For Table File : \\ZEM2W\\TABLE.ZEM\n");
    run = RunZem("info --start " + dir.Path("NONE.ZEM"), dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zem: Open Failed For Start List : " + dir.Path("NONE.ZEM") + "\n");
    EXPECT_EQ(RunZem("info", dir.Path()).status, 2);
    EXPECT_EQ(RunZem("info stray", dir.Path()).status, 2);
    EXPECT_EQ(RunZem("nosuchcommand", dir.Path()).status, 2);
    EXPECT_EQ(RunZem("", dir.Path()).status, 2);
}

TEST(ZemInfo, DemoWorkspacePrintsEverySymbol) {
    const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
    if (!std::filesystem::exists(demo / "ZEM2W" / "START.ZEM")) GTEST_SKIP() << "no demo workspace";
    TempDir dir;  // a copy: the start sequence writes the log and the index file
    zem::test::CopyDemoWorkspace(dir.Path());
    const auto run = RunZem("info --start " + dir.Path("ZEM2W/START.ZEM"), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_GT(lines.size(), 14u);
    const std::string count = lines[12].substr(lines[12].find('=') + 2);
    const int symbols = std::stoi(count);
    EXPECT_GE(symbols, 40);
    ASSERT_EQ(lines.size(), 14u + static_cast<std::size_t>(symbols));
    for (int s = 1; s <= symbols; ++s) {
        const std::string& line = lines[12 + static_cast<std::size_t>(s)];
        EXPECT_EQ(std::stoi(line.substr(0, 4)), s);
        EXPECT_EQ(line.find(" 0.00 "), std::string::npos) << line;  // every symbol has a close
    }
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

// A mode-M workspace over a MetaStock directory: the stock list is written by hand in the
// converter's fixed columns (name 0-15, symbol 17-23, fields 32, file number 33-36).
TEST(ZemInfo, MetaStockDaily2010PrintsCloses) {
    const std::filesystem::path data =
        std::filesystem::path(ZEM_TEST_DATA) / "metastock" / "daily2010";
    if (!std::filesystem::exists(data / "F1.DAT")) GTEST_SKIP() << "no MetaStock test data";
    TempDir dir;
    // The start list's paths all sit under \ZEM2W\, and its MS directory is the data directory
    // linked in just below.
    dir.Write("ZEM2W/START.ZEM",
              "#20=M\r\n#24=52\r\n#01=\\ZEM2W\\MASTER.LST\r\n#02=\\ZEM2W\\MS\\\r\n"
              "#03=\\ZEM2W\\PARMS.ZEM\r\n#04=\\ZEM2W\\TABLE.ZEM\r\n#05=\\ZEM2W\\LOG.ZEM\r\n");
    std::filesystem::create_directory_symlink(data, dir.Path("ZEM2W/MS"));
    std::string list;
    for (int n = 1; n <= 60; ++n) {
        char line[64];
        // For n = 12 this writes "FILE 12" padded to 16 columns, a blank, "F12" padded to 7, eight
        // blanks, the digit 7 and "  12". Each value lands in the columns named above.
        std::snprintf(line, sizeof line, "%-16s %-7s        7%4d\r\n",
                      ("FILE " + std::to_string(n)).c_str(), ("F" + std::to_string(n)).c_str(), n);
        list += line;
    }
    dir.Write("ZEM2W/MASTER.LST", list);
    // 9 July 2010 is trading day 134 of 2010 (first Monday 4 January).
    Store frame;
    // The parameter file comes from a Store set to year 10, day 134, with lastPos on the same day.
    // CompleteYearStarts runs on it before it is encoded.
    frame.sysYear = 10;
    frame.sysDay = 134;
    frame.lastPos = 134;
    CompleteYearStarts(frame);
    dir.Write("ZEM2W/PARMS.ZEM", EncodeParameterFile(frame));
    // The table file is left empty, and the run must still succeed.
    dir.Write("ZEM2W/TABLE.ZEM", "");
    const auto run = RunZem("info --start " + dir.Path("ZEM2W/START.ZEM"), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    // 60 symbol lines plus the 14 fixed lines.
    ASSERT_EQ(lines.size(), 14u + 60);
    int withClose = 0;
    for (int s = 1; s <= 60; ++s) {
        const std::string& line = lines[12 + static_cast<std::size_t>(s)];
        if (line.find(" 0.00 ") == std::string::npos) ++withClose;
    }
    EXPECT_EQ(withClose, 60) << run.out;
    // With all 60 closes present, the index average must not come out as zero.
    EXPECT_NE(lines.back(), "Index Average  = 0.00");
}

}  // namespace
}  // namespace zem
