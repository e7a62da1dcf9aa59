/*
 * Tests OpenWorkspace against a small generated workspace. A first start reads the start list and
 * the colours, rebuilds the index, writes INDEX.DAT and appends to LOG.ZEM; a second start on the
 * same sysDay reuses that index. Further tests cover how SelectSymbol moves the cache window in
 * load and find modes, the fatal message for each missing file, the palette needed when more
 * colours are asked for, and the report of an allocation failure. Recorder gathers status lines so
 * a test can check that each phase was announced.
 */
#include "store/workspace.h"

#include <gtest/gtest.h>

#include <vector>

#include "small_workspace.h"
#include "store/paths.h"

namespace zem {
namespace {

using testing_support::TempDir;
using testing_support::WriteSmallWorkspace;

// Keeps every status line in arrival order; Saw matches by prefix, so text that follows a phase
// name (such as a count) does not matter.
struct Recorder : StoreReporter {
    std::vector<std::string> lines;
    void StatusLine(std::string_view text) override { lines.emplace_back(text); }
    bool Saw(std::string_view prefix) const {
        for (const auto& l : lines)
            if (l.starts_with(prefix)) return true;
        return false;
    }
};

// Colour files are read only when colors is true: the second start below passes false, and a
// missing C01.ZEM is fatal only in that mode.
WorkspaceOptions Options(const std::string& start, bool colors = false) {
    WorkspaceOptions o;
    o.startList = start;
    o.root = "";
    o.colors = colors;
    return o;
}

TEST(Workspace, OpensRebuildsTheIndexOnceAndLogsTheRun) {
    TempDir dir;
    const std::string start = WriteSmallWorkspace(dir, 12);
    Store st;
    Recorder rec;
    st.reporter = &rec;
    StartStatus s = OpenWorkspace(st, Options(start, true));
    ASSERT_TRUE(s.ok()) << s.message;
    EXPECT_EQ(st.stockCount, 12);
    EXPECT_EQ(st.cacheSize, 5);
    EXPECT_EQ(st.currentSymbol, 1);
    EXPECT_EQ(st.colorSlots[0], 7);
    EXPECT_TRUE(rec.Saw("READING START LIST"));
    EXPECT_TRUE(rec.Saw("READING COLOR FILE"));
    // The count in parentheses is stockCount written as four digits: 12 becomes "(0012)".
    EXPECT_TRUE(rec.Saw("CALCULATING STOCK INDEX:(0012)"));
    EXPECT_TRUE(dir.Exists("ZEM2W/INDEX.DAT"));
    EXPECT_EQ(st.indexRecord.indexDay, testing_support::kSmallSysDay);
    EXPECT_EQ(CloseOf(st.indexRecord, st.lastPos), 10000);  // every symbol at its latest price
    const std::string log = dir.Read("ZEM2W/LOG.ZEM");
    // The log opens with the start lines, whatever the length of the temporary path.
    const std::string opening = "\r\nStart ZEM/2 V2.2 for Windows\r\nStart List     = " + start +
                                "\r\nParms File     = \\ZEM2W\\PARMS.ZEM\r\n";
    EXPECT_EQ(log.substr(0, opening.size()), opening);

    // Computed on the current sysDay: the next start does not rebuild it.
    Store again;
    Recorder rec2;
    again.reporter = &rec2;
    ASSERT_TRUE(OpenWorkspace(again, Options(start)).ok());
    EXPECT_FALSE(rec2.Saw("CALCULATING STOCK INDEX"));
    // This start passes colors as false, so no colour file is read, not even on the first start.
    EXPECT_FALSE(rec2.Saw("READING COLOR FILE"));
    EXPECT_EQ(CloseOf(again.indexRecord, again.lastPos), 10000);
    // The returned value is the symbol number; the expected close is the value WriteSmallWorkspace
    // wrote for symbol 12 at its latest position.
    EXPECT_EQ(SelectSymbol(again, SelectMode::kLoad, 12), 12);
    EXPECT_EQ(CloseOf(*again.curRecord, again.lastPos), 12100);
}

TEST(Workspace, SelectionMovesTheCacheWindow) {
    TempDir dir;
    const std::string start = WriteSmallWorkspace(dir, 12);
    Store st;
    ASSERT_TRUE(OpenWorkspace(st, Options(start)).ok());
    EXPECT_EQ(SelectSymbol(st, SelectMode::kLoad, 12), 12);
    // With cacheSize 5, windows begin at symbols 1, 6 and 11; symbol 12 lies in the window that
    // starts at 11, and symbol 2 moves the window back to 1.
    EXPECT_EQ(st.cacheFirst, 11);
    // The search key is padded with blanks to seven characters: "S12" becomes "S12    ".
    EXPECT_EQ(SearchKey(st), "S12    ");
    EXPECT_EQ(SelectSymbol(st, SelectMode::kLoad, 2), 2);
    EXPECT_EQ(st.cacheFirst, 1);
    EXPECT_EQ(st.heldSymbol, 2);
    EXPECT_EQ(CloseOf(*st.curRecord, st.lastPos), 2100);
    // Find mode searches onward from the window: S8 is in the second window, slot 3.
    SetSearchKey(st, "S8");
    // Find mode returns the slot within the window, not the symbol number: S8 in the window 6..10
    // is slot 8 − 6 + 1 = 3. A key that matches nothing returns -1.
    EXPECT_EQ(SelectSymbol(st, SelectMode::kFind, 1), 3);
    EXPECT_EQ(st.cacheFirst, 6);
    EXPECT_EQ(std::string(st.workRecord.symbol, 3), "S8 ");
    SetSearchKey(st, "NONE");
    EXPECT_EQ(SelectSymbol(st, SelectMode::kFind, 1), -1);
    EXPECT_EQ(st.cacheFirst, 11);  // the window holding the last symbol was searched last
}

TEST(Workspace, IndexCountZeroNeverComputesTheIndex) {
    TempDir dir;
    const std::string start = WriteSmallWorkspace(dir, 3);
    // Rewriting the start list with "#28=0" appended sets the index count to zero, so no INDEX.DAT
    // is built, while all three stocks still load.
    dir.Write("ZEM2W/START.ZEM", testing_support::SmallStartList() + "#28=0\r\n");
    Store st;
    ASSERT_TRUE(OpenWorkspace(st, Options(start)).ok());
    EXPECT_FALSE(dir.Exists("ZEM2W/INDEX.DAT"));
    EXPECT_EQ(st.stockCount, 3);
}

// Each case removes one file from a fresh workspace. A null message means the start must still
// succeed. Messages name workspace files by their backslash paths, while the start list is named
// by the path exactly as given (see the end of the test).
TEST(Workspace, EachMissingFileEndsTheStartWithItsMessage) {
    struct Case {
        const char* remove;
        bool colors;
        const char* message;
    } cases[] = {
        {"ZEM2W/PARMS.ZEM", false, "Open Failed For Parameter File : \\ZEM2W\\PARMS.ZEM"},
        {"ZEM2W/TABLE.ZEM", false, "Open Failed For Table File : \\ZEM2W\\TABLE.ZEM"},
        {"ZEM2W/C01.ZEM", true, "Open Failed For Color File : \\ZEM2W\\C01.ZEM"},
        {"ZEM2W/C01.ZEM", false, nullptr},  // only the graph needs the colours
        {"ZEM2W/BASENAME", false, "Open Failed For Stock File : \\ZEM2W\\BASENAME"},
        {"ZEM2W/DATA/S2.DAT", false, nullptr},  // a missing stock file is empty data
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string start = WriteSmallWorkspace(dir, 3);
        std::filesystem::remove(dir.Path(c.remove));
        Store st;
        const StartStatus s = OpenWorkspace(st, Options(start, c.colors));
        if (c.message == nullptr) {
            EXPECT_TRUE(s.ok()) << c.remove << ": " << s.message;
            continue;
        }
        EXPECT_EQ(s.status, StartStatus::kFatal);
        EXPECT_EQ(s.message, c.message) << c.remove;
    }
    TempDir dir;
    Store st;
    // Nothing is written here, so the start-list path does not exist.
    const StartStatus s = OpenWorkspace(st, Options(dir.Path("ZEM2W/NONE.ZEM")));
    EXPECT_EQ(s.message, "Open Failed For Start List : " + dir.Path("ZEM2W/NONE.ZEM"));
}

// While the index is being rebuilt, a missing BASENAME is reported as the "Stock File"; once the
// index is current, the start reports it as the "Stock List" instead.
TEST(Workspace, StockListMissingWhenTheIndexIsCurrent) {
    TempDir dir;
    const std::string start = WriteSmallWorkspace(dir, 3);
    Store first;
    ASSERT_TRUE(OpenWorkspace(first, Options(start)).ok());
    std::filesystem::remove(dir.Path("ZEM2W/BASENAME"));
    Store st;
    EXPECT_EQ(OpenWorkspace(st, Options(start)).message,
              "Open Failed For Stock List : \\ZEM2W\\BASENAME");
}

TEST(Workspace, PaletteNeededWithMoreColours) {
    TempDir dir;
    const std::string start = WriteSmallWorkspace(dir, 3);
    // "#23=256" asks for more colours. The start then needs PALETTE.ZEM, and this test also writes
    // C02.ZEM before it expects success. maxColors follows the 20 palette lines written.
    dir.Write("ZEM2W/START.ZEM", testing_support::SmallStartList() + "#23=256\r\n");
    Store st;
    EXPECT_EQ(OpenWorkspace(st, Options(start, true)).message,
              "Open Failed For Palette File : \\ZEM2W\\PALETTE.ZEM");
    std::string palette;
    for (int i = 0; i < 20; ++i) palette += "RGB(000,000," + std::to_string(100 + i) + ")\r\n";
    dir.Write("ZEM2W/PALETTE.ZEM", palette);
    dir.Write("ZEM2W/C02.ZEM", "a" + std::string(64, '!') + "\r\nb");
    Store ok;
    ASSERT_TRUE(OpenWorkspace(ok, Options(start, true)).ok());
    EXPECT_EQ(ok.maxColors, 20);
    EXPECT_EQ(ok.colorSlots[5], 17);
}

TEST(Workspace, MemoryShortage) {
    TempDir dir;
    const std::string start = WriteSmallWorkspace(dir, 3);
    Store st;
    // A limit of zero makes the first allocation fail. The log must end with "\r\n" plus the
    // 24-character text, which is 26 bytes.
    st.allocationLimit = 0;
    const StartStatus s = OpenWorkspace(st, Options(start));
    EXPECT_EQ(s.message, "*** Memory Allocation Failed ***");
    const std::string log = dir.Read("ZEM2W/LOG.ZEM");
    EXPECT_EQ(log.substr(log.size() - 26), "\r\nMemory Allocation Failed");
}

}  // namespace
}  // namespace zem
