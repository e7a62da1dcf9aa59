/*
 * Tests how ApplyStartList reads "#NN=value" lines into a Store. Two-digit keys name file slots or
 * set sizes, modes and flags, and out-of-range values are clamped. Comments, unknown keys,
 * indented lines and an unterminated last line change nothing. ReadStartList reads the file named
 * in the kStartList slot and returns 4 when it cannot.
 */
#include "store/startlist.h"

#include <gtest/gtest.h>

#include "store/paths.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

// Each case gets a fresh Store, so one key's effect never leaks into the next case.
Store Apply(std::string_view text) {
    Store st;
    ApplyStartList(st, text);
    return st;
}

// Values a Store holds before any start list is applied.
TEST(StartList, DefaultsBeforeAnyKey) {
    Store st;
    EXPECT_EQ(SlotName(st, kParmsFile), "\\ZEM2W\\PARMS.ZEM");
    EXPECT_EQ(SlotName(st, kStockList), "BASENAME");
    EXPECT_EQ(SlotName(st, kPaletteFile), "\\ZEM2W\\PALETTE.ZEM");
    EXPECT_EQ(st.cacheSize, 52);
    EXPECT_EQ(st.maxTables, 60);
}

// Values are not always kept as given. #24=100 gives 65, 7 gives 5, 999 gives 520 and 13 stays 13.
// #26 is held between 10 and 100, #27 at most 28, #23 to 16 or 256, #32=5 falls back to 1, and an
// unknown #20 letter gives mode R. Keys 08 and 33, a leading blank and a non-digit key leave the
// cache at 52.
TEST(StartList, SizeKeys) {
    struct Case {
        const char* line;
        int Store::*field;
        int value;
    } cases[] = {
        {"#24=100\r\n", &Store::cacheSize, 65},   {"#24=100\r\n", &Store::symbolRows, 65},
        {"#24=7\r\n", &Store::cacheSize, 5},      {"#24=999\r\n", &Store::cacheSize, 520},
        {"#24=13\r\n", &Store::cacheSize, 13},    {"#26=5\r\n", &Store::maxTables, 10},
        {"#26=250\r\n", &Store::maxTables, 100},  {"#27=40\r\n", &Store::maxColumns, 28},
        {"#27=12\r\n", &Store::maxColumns, 12},   {"#23=64\r\n", &Store::maxColors, 256},
        {"#23=256\r\n", &Store::maxColors, 256},  {"#23=32\r\n", &Store::maxColors, 16},
        {"#28=40\r\n", &Store::indexCount, 40},   {"#29=7 x\r\n", &Store::rankCount, 7},
        {"#31=999\r\n", &Store::symbolRows, 520}, {"#32=3\r\n", &Store::penWidth, 3},
        {"#32=5\r\n", &Store::penWidth, 1},       {"#30=y\r\n", &Store::dateFirst, 1},
        {"#25=0\r\n", &Store::waitCursorOff, 0},  {"#20=m\r\n", &Store::dataMode, kModeM},
        {"#20=P\r\n", &Store::dataMode, kModeP},  {"#20=X\r\n", &Store::dataMode, kModeR},
        {"#08=5\r\n", &Store::cacheSize, 52},     {"#33=5\r\n", &Store::cacheSize, 52},
        {" #24=5\r\n", &Store::cacheSize, 52},    {"#2x=5\r\n", &Store::cacheSize, 52},
    };
    // A member pointer picks which field of the resulting Store each case checks.
    for (const auto& c : cases) EXPECT_EQ(Apply(c.line).*c.field, c.value) << c.line;
    EXPECT_NE(Apply("#27=9\r\n").maxColumns, 9);  // exactly two digits are expected
}

// Name values stop at the first blank and at 30 characters, and a later line for the same key
// wins. In mode M the names window takes the cache size, 26 here. A last line without CR LF is not
// applied.
TEST(StartList, NameKeysLaterLinesAndModeM) {
    const Store st = Apply(
        "; comment\r\n#01=STOCKS.LST trailing words\r\n#02=\\D\\\r\n#19=" +
        std::string(40, 'P') + "\r\n#05=\\A.LOG\r\n#05=\\B.LOG\r\n#20=M\r\n#24=26\r\n#03=LAST");
    EXPECT_EQ(st.fileNames[kStockList], "STOCKS.LST");
    EXPECT_EQ(st.fileNames[kDataDir], "\\D\\");
    EXPECT_EQ(st.fileNames[kPaletteFile], std::string(30, 'P'));
    EXPECT_EQ(st.fileNames[kLogFile], "\\B.LOG");
    EXPECT_EQ(st.namesSize, 26);  // mode M: the names window follows the cache
    EXPECT_EQ(st.fileNames[kParmsFile], "\\ZEM2W\\PARMS.ZEM");  // unterminated last line
}

TEST(StartList, ReadFromDiskOrStatus4) {
    testing_support::TempDir dir;
    dir.Write("S.ZEM", "#24=26\n");
    Store st;
    st.fileNames[kStartList] = dir.Path("S.ZEM");
    EXPECT_EQ(ReadStartList(st), 0);
    EXPECT_EQ(st.cacheSize, 26);
    st.fileNames[kStartList] = dir.Path("MISSING.ZEM");
    EXPECT_EQ(ReadStartList(st), 4);
}

}  // namespace
}  // namespace zem
