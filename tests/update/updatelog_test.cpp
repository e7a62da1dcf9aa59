// The status lines of a job: what reaches the log file, where lines are drawn, how the log file
// is opened for each job.
#include <gtest/gtest.h>

#include "update/quoteupdate.h"
#include "update_fixture.h"

namespace zem::update_test {
namespace {

// The reporter receives every line. The plain line "abc" never reaches the log file, while the '>'
// and '*' lines and "NEWS ALERT" do, each preceded by CRLF.
TEST(UpdateLog, WhichLinesReachTheLogFile) {
    Workspace ws({"IBM"});
    ws.log.Open(false);
    ws.log.Show("abc");
    ws.log.Show("> abc");
    ws.log.Show("** bad");
    ws.log.Show("NEWS ALERT");  // the one window reaches the last symbol
    ws.log.Close();
    EXPECT_EQ(ws.reporter.lines[0], "abc");
    const std::string log = ws.Log();
    EXPECT_EQ(log.find("abc\r\n"), std::string::npos);
    // "> abc" is 5 characters, so 71 blanks pad it to 76; "** bad" is 6, so it gets 70.
    EXPECT_NE(log.find("\r\n> abc" + std::string(71, ' ')), std::string::npos);
    EXPECT_NE(log.find("\r\n** bad" + std::string(70, ' ')), std::string::npos);
    EXPECT_NE(log.find("\r\nNEWS ALERT"), std::string::npos);
}

TEST(UpdateLog, LinesAreCutAndPaddedTo76) {
    Workspace ws({"IBM"});
    // A 100-character line is cut to 76. The view holding a NUL at index 3 is shown only up to the
    // NUL, leaving "> a".
    ws.log.Show(std::string(100, '>'));
    ws.log.Show(std::string_view("> a\0zzz", 7));
    ASSERT_EQ(ws.reporter.lines.size(), 2u);
    EXPECT_EQ(ws.reporter.lines[0], std::string(76, '>'));
    EXPECT_EQ(ws.reporter.lines[1], "> a");
}

TEST(UpdateLog, RowsWrapAboveTheStatisticsBox) {
    Workspace ws({"IBM"});
    ws.log.textRows = 20;
    for (int i = 0; i < 16; ++i) ws.log.Show("line");
    // With 20 text rows, lines go to rows 1 through 14, and the fifteenth starts again at row 1.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 2};
    EXPECT_EQ(ws.reporter.rows, expected);
}

TEST(UpdateLog, FirstJobAppendsLaterJobsStartTheFileAnew) {
    Workspace ws({"IBM"});
    ws.Quotes({"nothing"});
    ws.Run(kDailyUpdate, kDowJones);
    std::string log = ws.Log();
    // The first job's log begins with the start line, so the job appended to the file.
    EXPECT_EQ(log.rfind("\r\nStart ZEM/2 V2.2 for Windows", 0), 0u);
    EXPECT_NE(log.find(">>> End of Update"), std::string::npos);
    ws.Run(kDailyUpdate, kDowJones);
    log = ws.Log();
    // The second job's log lacks the start line and begins with the job header, so that job
    // truncated the file.
    EXPECT_EQ(log.find("Start ZEM/2"), std::string::npos);
    EXPECT_EQ(log.rfind("\r\n>>> ZEM/2 Automated Stock File Update", 0), 0u);
}

TEST(UpdateLog, LoggingOffStillShowsEveryLine) {
    Workspace ws({"IBM"});
    ws.st.logEnabled = 0;
    ws.Quotes({"nothing"});
    ws.Run(kDailyUpdate, kDowJones);
    // With logging off, the file keeps only the start line, while the reporter still receives the
    // end line.
    EXPECT_EQ(ws.Log(), "\r\nStart ZEM/2 V2.2 for Windows");
    EXPECT_TRUE(ws.reporter.Has(">>> End of Update"));
}

TEST(UpdateJob, AnEmptyWindowWritesOnlyTheHeader) {
    Workspace ws({"IBM"});
    // cacheFirst 53 puts the window past the single stock, so the job shows the stock-list header
    // last and writes no stock file.
    ws.st.cacheFirst = 53;
    ws.Quotes({Cols({{0, "IBM"}, {48, "1"}, {58, "1"}})});
    ws.Run(kDailyUpdate, kDowJones);
    EXPECT_EQ(ws.reporter.lines.back(), ">>> Stock List  = BASENAME");
    EXPECT_FALSE(ws.HasFile(1));
}

TEST(UpdateJob, PacedLinesGiveTheSameResult) {
    Workspace ws({"IBM"});
    ws.Quotes({"noise", Cols({{0, "IBM"}, {48, "1"}, {58, "1"}})});
    ChooseUpdate(ws.st, ws.u, kDailyUpdate, kDowJones);
    StartUpdateJob(ws.st, ws.u, ws.log);
    int steps = 0;
    while (NextQuoteLine(ws.st, ws.u, ws.log)) ++steps;
    EndUpdateJob(ws.st, ws.u, ws.log);
    // Two lines, the end of the file, then the window's one symbol written back.
    EXPECT_EQ(steps, 4);
    // Column 48 holds "1", which parses to a close of 1 * 100 = 100 hundredths, the value written
    // back for stock 1.
    EXPECT_EQ(CloseOf(ws.OnDisk(1), 100), 100);
}

TEST(UpdateJob, TheParameterFileIsWrittenWhenTheDateChanged) {
    Workspace ws({"IBM"});
    ws.Quotes({"nothing"});
    // A pending parameter change is written to PARMS.ZEM by the job, which then clears the flag.
    ws.st.parmsChanged = 1;
    ws.Run(kDailyUpdate, kDowJones);
    EXPECT_TRUE(ws.root.Exists("ZEM2W/PARMS.ZEM"));
    EXPECT_EQ(ws.st.parmsChanged, 0);
}

}  // namespace
}  // namespace zem::update_test
