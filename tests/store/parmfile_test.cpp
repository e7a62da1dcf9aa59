#include "store/parmfile.h"

#include <gtest/gtest.h>

#include "store/log.h"
#include "store/paths.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::FailingWrites;
using testing_support::TempDir;

// A workspace root with a ZEM2W directory whose start list sits in it.
Store WorkspaceStore(const TempDir& dir) {
    Store st;
    SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
    st.fileNames[kStartList] = "START.ZEM";
    return st;
}

// x: sysYear 26, starts 5 5 4 (prev, cur, next), flags 3, next again, width 640, start(-2) 6.
// y: sysDay 123, spare 0, timer 20, update type 1, range 2, height 480, lastPos + 1 = 384.
std::string SampleParms() {
    std::string s = std::string("x") + char(26 + 32) + char(5 + 32) + char(5 + 32) + char(4 + 32) +
        char(3 + 32) + char(4 + 32) + char(6 + 32) + char(40 + 32) + char(6 + 32) + "\r\n";
    s += std::string("y") + char(1 + 32) + char(23 + 32) + char(0 + 32) + char(20 + 32) +
         char(1 + 32) + char(2 + 32) + char(4 + 32) + char(80 + 32) + char(3 + 32) +
         char(84 + 32) + "\r\n";
    return s;
}

TEST(ParmFile, RecordsSetTheFrameAndWindow) {
    Store st;
    ASSERT_TRUE(ApplyParameterFile(st, SampleParms()));
    EXPECT_EQ(st.sysYear, 26);
    EXPECT_EQ(st.yearStart, (std::array<int, 4>{6, 5, 5, 4}));
    EXPECT_EQ(st.optionFlags, 3);
    EXPECT_EQ(st.drawWidth, 640);
    EXPECT_EQ(st.sysDay, 123);
    EXPECT_EQ(st.timerSetting, 20);
    EXPECT_EQ(st.updateType, 1);
    EXPECT_EQ(st.rangeIndex, 2);
    EXPECT_EQ(st.drawHeight, 480);
    EXPECT_EQ(st.lastPos, 383);
}

TEST(ParmFile, WriteThenReadIsByteForByte) {
    Store st;
    ASSERT_TRUE(ApplyParameterFile(st, SampleParms()));
    EXPECT_EQ(EncodeParameterFile(st), SampleParms());
}

TEST(ParmFile, TheHighestDateReachedFollowsOnlyWhileTheDateStandsBehindIt) {
    Store st;
    ASSERT_TRUE(ApplyParameterFile(st, SampleParms() + "z\x20\x2c\r\n"));
    EXPECT_EQ(st.highWaterGap, 12);
    EXPECT_EQ(EncodeParameterFile(st), SampleParms() + "z\x20\x2c\r\n");
    st.highWaterGap = 0;
    EXPECT_EQ(EncodeParameterFile(st), SampleParms());  // the two records of the DOS-era file
    ASSERT_TRUE(ApplyParameterFile(st, SampleParms()));
    EXPECT_EQ(st.highWaterGap, 0);
}

TEST(ParmFile, EdgeRecords) {
    Store st;
    st.sysDay = 0;
    // Blanks at characters 9-10: lastPos is sysDay. Range above 15 is clamped.
    ASSERT_TRUE(ApplyParameterFile(st, "x^\r\ny\" \x20\x20\x20\x7f\x20\x20  \r\n"));
    EXPECT_EQ(st.sysYear, 62);
    EXPECT_EQ(st.sysDay, 200);
    EXPECT_EQ(st.lastPos, 200);
    EXPECT_EQ(st.rangeIndex, 15);
    // The empty line between the records is not there when CR LF is one line end.
    Store crlf;
    ASSERT_TRUE(ApplyParameterFile(crlf, "x:\r\ny!!\r\n"));
    EXPECT_EQ(crlf.sysDay, 101);
    // Only "x" records: height and lastPos unchanged, nothing to echo.
    Store onlyX;
    onlyX.lastPos = 7;
    EXPECT_FALSE(ApplyParameterFile(onlyX, "x:\r\nx;\r\n"));
    EXPECT_EQ(onlyX.sysYear, 27);
    EXPECT_EQ(onlyX.lastPos, 7);
    // A line that is not "y" still ends the reading and sets height and lastPos.
    Store other;
    ASSERT_TRUE(ApplyParameterFile(other, "zzzzzzz$ !!\r\ny!!\r\n"));
    EXPECT_EQ(other.drawHeight, 400);
    EXPECT_EQ(other.lastPos, 100);
    EXPECT_EQ(other.sysDay, 0);
}

TEST(ParmFile, ReadEchoesTheConfigurationToTheLog) {
    TempDir dir;
    dir.Write("ZEM2W/PARMS.ZEM", SampleParms());
    Store st = WorkspaceStore(dir);
    StartLog(st);
    ASSERT_EQ(ReadParameterFile(st), 0);
    EXPECT_EQ(dir.Read("ZEM2W/LOG.ZEM"),
              "\r\nStart ZEM/2 V2.2 for Windows\r\nStart List     = START.ZEM"
              "\r\nParms File     = \\ZEM2W\\PARMS.ZEM"
              "\r\nTable File     = \\ZEM2W\\TABLE.ZEM"
              "\r\nStock List     = BASENAME"
              "\r\nData Directory = \\ZEM2W\\DATA\\"
              "\r\nNote Directory = \\ZEM2W\\NOTES\\"
              "\r\nEarnings File  = \\ZEM2W\\EPS.ZEM"
              "\r\nYear/Day       = 26/124  (6,5,5,4)"
              "\r\nMaximum Colors = 16"
              "\r\nColor File     = \\ZEM2W\\C01.ZEM"
              "\r\nMaximum Tables = 60"
              "\r\nMaximum Columns= 10"
              "\r\nStock Cache    = 52");
    st.fileNames[kParmsFile] = "\\ZEM2W\\NONE.ZEM";
    EXPECT_EQ(ReadParameterFile(st), 4);
}

TEST(ParmFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    dir.Write("ZEM2W/PARMS.ZEM", SampleParms());
    Store st = WorkspaceStore(dir);
    ASSERT_EQ(ReadParameterFile(st), 0);
    st.sysDay = 124;
    st.parmsChanged = 1;
    FailingWrites failing;
    st.fs = &failing;
    EXPECT_EQ(WriteParameterFile(st), 4);
    EXPECT_EQ(dir.Read("ZEM2W/PARMS.ZEM"), SampleParms());
    EXPECT_EQ(st.parmsChanged, 1);
    st.fs = nullptr;
    EXPECT_EQ(WriteParameterFile(st), 0);
    EXPECT_EQ(st.parmsChanged, 0);
    EXPECT_NE(dir.Read("ZEM2W/PARMS.ZEM"), SampleParms());
}

}  // namespace
}  // namespace zem
