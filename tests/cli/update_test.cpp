// zem update and zem date on a small workspace: the README's daily update, the exit statuses,
// the script generation, the parameter file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/small_workspace.h"
#include "zem_runner.h"

namespace zem {
namespace {

using testing_support::RunZem;
using testing_support::TempDir;

// Builds a fixed-column quote line by padding with blanks: the symbol is in columns 0 to 8, the
// date starts at column 9, the close at 48 and the volume at 60, and the line ends in CRLF. For
// example, "S1" is padded with 7 blanks before the date. resize would also cut a field that runs
// past the next start.
std::string QuoteLine(const std::string& sym, const std::string& date, const std::string& close,
                      const std::string& volume) {
    std::string line = sym;
    line.resize(9, ' ');
    line += date;
    line.resize(48, ' ');
    line += close;
    line.resize(60, ' ');
    return line + volume + "\r\n";
}

// --show and --step print the same line. The step is written back, so a later --show sees day 102.
TEST(ZemDate, ShowStepAndTheParameterFile) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    auto run = RunZem("date --start " + start + " --show", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LAST UPDATE : 05/25/26  (101)\n");
    run = RunZem("date --start " + start + " --step 1", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LAST UPDATE : 05/26/26  (102)\n");
    EXPECT_EQ(RunZem("date --start " + start + " --show", dir.Path()).out,
              "LAST UPDATE : 05/26/26  (102)\n");
    // Stepping back three moves the day number from 102 to 099, but the date moves five calendar
    // days. Steps count numbered days, not calendar days.
    run = RunZem("date --start " + start + " --step -3", dir.Path());
    EXPECT_EQ(run.out, "LAST UPDATE : 05/21/26  (099)\n");
}

TEST(ZemDate, BadArguments) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    // Each case must give status 2: --show with --step, no action, a non-numeric step, an
    // out-of-range step and a misspelled option. args is a copy built from each literal.
    for (const std::string args : {"--show --step 1", "", "--step x", "--step 99999", "--shw"})
        EXPECT_EQ(RunZem("date --start " + start + " " + args, dir.Path()).status, 2) << args;
}

// The date is stepped to 05/26/26 first, so only quote lines with that date are used. Other lines
// are echoed with their CR removed.
TEST(ZemUpdate, DailyUpdateAfterADateStep) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    ASSERT_EQ(RunZem("date --start " + start + " --step 1", dir.Path()).status, 0);
    // "12 1/2" is expected to be read as 12.50 and "4,500" as 4500, as the CLOSE line below shows.
    const std::string s1 = QuoteLine("S1", "05/26/26", "12 1/2", "4,500");
    const std::string s3 = QuoteLine("S3", "05/25/26", "99", "1");  // the day before: not read
    dir.Write("PCPLUS/PCPLUS.LOG", "DOW JONES NEWS/RETRIEVAL\r\nNEWS ALERT: RATES\r\n" + s1 + s3);
    const auto run =
        RunZem("update --start " + start + " --type daily --source dowjones", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected =
        ">>> ZEM/2 Automated Stock File Update\n"
        ">>> Update Type = DAILY QUOTES\n"
        ">>> Update Day  = 26.102\n"
        ">>> Data Source = DOW JONES NEWS RETRIEVAL\n"
        ">>> Quote File  = \\PCPLUS\\PCPLUS.LOG\n"
        ">>> Stock List  = \\ZEM2W\\BASENAME\n"
        "DOW JONES NEWS/RETRIEVAL\n"
        "NEWS ALERT: RATES\n" +
        s1.substr(0, s1.size() - 2) +
        "\n"
        ">>> CLOSE=12.50 VOLUME=4500 SYMBOL=S1\n" +
        s3.substr(0, s3.size() - 2) + "\n" +
        ">>> End Of File:  Updates = 1/3,  Errors = 0\n"
        "... Writing Updated Stock Files To Disk\n"
        ">** Symbol=S2      Not Updated\n"
        ">** Symbol=S3      Not Updated\n"
        ">>> End of Update\n"
        "Stocks Updated   = 1\n"
        "Stocks Processed = 3\n"
        "Total Errors     = 0\n"
        "Total Stocks     = 3\n";
    // One of the 3 symbols is updated. The symbols without a matching quote (S2 and S3) are each
    // listed as not updated.
    EXPECT_EQ(run.out, expected);
    const std::string log = dir.Read("ZEM2W/LOG.ZEM");
    // The log keeps CRLF line ends, and the CLOSE line is followed by a blank.
    EXPECT_NE(log.find("\r\n>>> CLOSE=12.50 VOLUME=4500 SYMBOL=S1 "), std::string::npos);
    const auto info = RunZem("info --start " + start, dir.Path());
    EXPECT_NE(info.out.find("   1 S1      COMPANY 1              12.50      4500"),
              std::string::npos);
    // S2 still shows its workspace values, so symbols without a quote keep their data.
    EXPECT_NE(info.out.find("   2 S2      COMPANY 2              21.00      1002"),
              std::string::npos);
}

TEST(ZemUpdate, ExitStatuses) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    const std::string base = "update --start " + start;
    // A missing quote file exits with status 1, but a bad or missing argument (the weekly type,
    // the reuters source, a misspelled option, no --start) exits with 2.
    auto run = RunZem(base + " --type daily", dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(">>> Open Failed For Quote File: \\PCPLUS\\PCPLUS.LOG"),
              std::string::npos);
    // An error, so on standard error as well.
    EXPECT_EQ(run.err, "zem update: Open Failed For Quote File: \\PCPLUS\\PCPLUS.LOG\n");
    EXPECT_EQ(RunZem(base + " --type weekly", dir.Path()).status, 2);
    EXPECT_EQ(RunZem(base + " --type daily --source reuters", dir.Path()).status, 2);
    EXPECT_EQ(RunZem(base + " --type daily --sauce dowjones", dir.Path()).status, 2);
    EXPECT_EQ(RunZem("update --type daily", dir.Path()).status, 2);
    // A holiday update needs no quote file. It zeroes the price and volume for the update day, and
    // the last symbol it names is 2 in this two-symbol workspace.
    run = RunZem(base + " --type holiday", dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("... Setting Price and Volume To Zero For Symbol 2\n>>> End of Holiday"),
              std::string::npos);
    EXPECT_NE(RunZem("info --start " + start, dir.Path())
                  .out.find("S1      COMPANY 1              10.99"),
              std::string::npos);  // the update day is empty now: the last close is the day before
}

// The generated script is DJNR1, then DJNR2 repeated with its two $$ slots filled by symbols in
// order, then DJNR3. With three symbols the second copy holds "S3 S3", so the last symbol fills
// the spare slot.
TEST(ZemUpdate, ScriptGeneration) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    dir.Write("ZEM2W/ASP/DJNR1.ASP", "proc main\r\n");
    dir.Write("ZEM2W/ASP/DJNR2.ASP", "   transmit \"$$S1 $$S2^M\"\r\n");
    dir.Write("ZEM2W/ASP/DJNR3.ASP", "endproc\r\n");
    auto run = RunZem("update --start " + start + " --type script", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("ZEM2W/ASP/DJDAY.ASP"),
              "proc main\r\n   transmit \"S1 S2^M\"\r\n   transmit \"S3 S3^M\"\r\nendproc\r\n");
    EXPECT_EQ(run.out.substr(0, 33), ">>> ZEM/2 Script File Generation\n");
    // If any of the three template files is missing, generation fails with status 1 and names the
    // file by its number.
    std::filesystem::remove(dir.Path("ZEM2W/ASP/DJNR3.ASP"));
    run = RunZem("update --start " + start + " --type script", dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("*** Open Failed For Input Script File 3\n"), std::string::npos);
}

}  // namespace
}  // namespace zem
