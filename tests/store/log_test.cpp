/*
 * Tests the log file. StartLog empties it and writes a header naming the start list, or turns
 * logging off when the name is blank or the file cannot be created. AppendLog turns each lone \n
 * into \r\n and writes only while logging is on, unless forced. NormaliseLogLine fits a status
 * line to 76 characters, and LogLineReachesFile picks which of those lines go to the file.
 */
#include "store/log.h"

#include <gtest/gtest.h>

#include "store/paths.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::TempDir;

TEST(Log, StartTruncatesAndWritersAppendWithCrLf) {
    TempDir dir;
    // Stale content, to show StartLog truncates rather than appends.
    dir.Write("ZEM2W/LOG.ZEM", "old run");
    Store st;
    SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
    st.fileNames[kStartList] = "START.ZEM";
    StartLog(st);
    EXPECT_EQ(st.logEnabled, 1);
    // A lone \n becomes \r\n, an existing \r\n stays, and no line end is added after the text.
    EXPECT_TRUE(AppendLog(st, "\n>>> line\r\nkept"));
    EXPECT_EQ(dir.Read("ZEM2W/LOG.ZEM"),
              "\r\nStart ZEM/2 V2.2 for Windows\r\nStart List     = START.ZEM\r\n>>> line\r\nkept");
    // RestartLog empties the file before writing.
    EXPECT_TRUE(RestartLog(st, "\nnew"));
    EXPECT_EQ(dir.Read("ZEM2W/LOG.ZEM"), "\r\nnew");
}

TEST(Log, DisabledByABlankNameOrAFailedCreate) {
    TempDir dir;
    Store st;
    SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
    // A name starting with a space counts as blank.
    st.fileNames[kLogFile] = " \\ZEM2W\\LOG.ZEM";
    StartLog(st);
    EXPECT_EQ(st.logEnabled, 0);
    st.fileNames[kLogFile] = "\\NO\\SUCH\\DIR\\LOG.ZEM";
    // Logging is turned back on so only the failed create can turn it off again.
    st.logEnabled = 1;
    StartLog(st);
    EXPECT_EQ(st.logEnabled, 0);
    EXPECT_FALSE(AppendLog(st, "\nx"));
    // The file now exists, yet with logging off a plain append is still refused; only force
    // writes.
    dir.Write("ZEM2W/LOG.ZEM", "");
    st.fileNames[kLogFile] = "\\ZEM2W\\LOG.ZEM";
    EXPECT_FALSE(AppendLog(st, "\nx"));
    EXPECT_TRUE(AppendLog(st, "\nOpen failed for file X", /*force=*/true));
    EXPECT_EQ(dir.Read("ZEM2W/LOG.ZEM"), "\r\nOpen failed for file X");
}

TEST(Log, StatusLinesAreSeventySixCharactersAndOnlySomeReachTheFile) {
    Store st;
    st.stockCount = 100;
    st.cacheFirst = 1;
    st.cacheSize = 52;
    const std::string abc = NormaliseLogLine("abc");
    EXPECT_EQ(abc, "abc" + std::string(73, ' '));
    // Plain lines stay off the file; "> " and "***" lines reach it, a single star does not.
    EXPECT_FALSE(LogLineReachesFile(st, abc));
    EXPECT_TRUE(LogLineReachesFile(st, NormaliseLogLine("> abc")));
    EXPECT_TRUE(LogLineReachesFile(st, NormaliseLogLine("*** Error 3 In Preceding Record")));
    EXPECT_FALSE(LogLineReachesFile(st, NormaliseLogLine("* one star")));
    EXPECT_FALSE(LogLineReachesFile(st, NormaliseLogLine("NEWS A")));
    // With 52 cached symbols from 53 the window covers symbol 100, the last of stockCount.
    st.cacheFirst = 53;  // the window now reaches the last symbol
    EXPECT_TRUE(LogLineReachesFile(st, NormaliseLogLine("NEWS A")));
    EXPECT_EQ(NormaliseLogLine(std::string(100, 'x')).size(), 76u);
    // Text stops at the first NUL and the rest is padded with spaces.
    EXPECT_EQ(NormaliseLogLine(std::string("ab\0cd", 5)), "ab" + std::string(74, ' '));
    st.logEnabled = 0;
    // With logging off even a "> " line is kept from the file.
    EXPECT_FALSE(LogLineReachesFile(st, NormaliseLogLine("> abc")));
}

}  // namespace
}  // namespace zem
