/*
 * Tests the stock cache. LoadCache reads the stock list and each symbol's data file into a window
 * of cacheSize records, and LoadRecord copies one of them into workRecord. MoveCacheWindow and
 * SelectSymbol move the cache window and the SymbolTable window. A window that cannot be reloaded
 * leaves the old one in place, and damaged or missing files give blank records.
 */
#include "store/stockcache.h"

#include <gtest/gtest.h>

#include <string>

#include "stock_test_support.h"
#include "store/access.h"
#include "store/filesystem.h"
#include "store/stockfile.h"
#include "store/stockfiles.h"

namespace zem {
namespace {

using testing_support::RecordingReporter;
using testing_support::StockWorkspace;

// Every day holds the same close with volume 100, so any day index reads back that close.
StockRecord WithCloses(int close) {
    StockRecord r{};
    std::memcpy(r.status, "    ", 4);
    std::memcpy(r.name, "FROM THE FILE      ", 20);
    for (int d = 0; d < kDays; ++d) SetDay(r, d, close, 100);
    return r;
}

// Symbols S1 ... S12 whose closes are 100 times their number, in cache and SymbolTable windows
// of five, with the first window loaded.
bool TwelveSymbolsInWindowsOfFive(StockWorkspace& ws) {
    // namesSize is set before allocating again, so the SymbolTable window is sized to five like
    // the cache.
    ws.st.namesSize = 5;  // the SymbolTable window must follow the cache's
    if (!ws.allocated || !AllocateStore(ws.st, nullptr)) return false;
    // Year 94, day 100, with the current year in the lower half.
    ws.Frame(94, 100, false);
    std::string list;
    for (int i = 1; i <= 12; ++i) {
        list += "S" + std::to_string(i) + " DAT 1\r\n";
        ws.Stock("S" + std::to_string(i), WithCloses(i * 100));
    }
    ws.List(list);
    // Only the first window of five, symbols 1 to 5, is loaded here.
    return LoadCache(ws.st) == 0;
}

TEST(LoadCache, ReadsFilesKeepsBlanksAndSkipsUnfitSymbols) {
    StockWorkspace ws(kModeR);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(94, 100, false);
    RecordingReporter reporter;
    ws.st.reporter = &reporter;
    ws.st.startupShowing = true;
    ws.st.earningsWindow = 1;
    ws.List("IBM DAT 1\r\nAAPL DAT 1\r\n.. DAT 1\r\nBAD:X DAT 1\r\nMSFT DAT 1\r\n");
    ws.Stock("IBM", WithCloses(1234));
    ws.Stock("msft", WithCloses(5678));  // copied files may be lower case
    ws.dir.Write("ZEM2W/BAD", "");
    // The list has five lines, and the two unfit symbols still hold their positions, so MSFT is
    // symbol 5.
    ASSERT_EQ(LoadCache(ws.st), 0);
    EXPECT_EQ(ws.st.earningsWindow, 0);  // merged earnings are merged again
    EXPECT_EQ(ws.st.stockCount, 5);
    ASSERT_EQ(LoadRecord(ws.st, 1), 1);
    EXPECT_EQ(CloseOf(ws.st.workRecord, 7), 1234);
    EXPECT_EQ(std::string(ws.st.workRecord.name), "FROM THE FILE      ");
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "IBM    ");
    // LoadRecord returns the slot within the window; with the window at symbol 1, symbol 2 is slot
    // 2.
    ASSERT_EQ(LoadRecord(ws.st, 2), 2);  // no file: blank
    EXPECT_EQ(CloseOf(ws.st.workRecord, 7), 0);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "AAPL   ");
    ASSERT_EQ(LoadRecord(ws.st, 5), 5);
    EXPECT_EQ(CloseOf(ws.st.workRecord, 7), 5678);
    const std::string log = ws.Log();
    EXPECT_NE(log.find("\r\n*** Symbol Not Usable As File Name, Skipped : ..\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("\r\n*** Symbol Not Usable As File Name, Skipped : BAD:X"),
              std::string::npos);
    // One status line per listed symbol, five in all.
    ASSERT_EQ(reporter.lines.size(), 5u);
    EXPECT_EQ(reporter.lines[0], " LOADING STOCK CACHE : (0001) ");
}

// startupShowing is left unset, so no status lines are sent.
TEST(LoadCache, NoProgressLinesOnceStartupIsOver) {
    StockWorkspace ws(kModeR);
    RecordingReporter reporter;
    ws.st.reporter = &reporter;
    ws.List("IBM DAT 1\r\n");
    ASSERT_EQ(LoadCache(ws.st), 0);
    EXPECT_TRUE(reporter.lines.empty());
}

// Symbols and closes must stay paired in every window: symbol 12 moves the window to start at 11,
// where symbol 11 is slot 1 with close 1100, and symbol 3 brings it back to 1.
TEST(MoveCacheWindow, StepsTheWindowAndKeepsSymbolsWithTheirRecords) {
    StockWorkspace ws(kModeR, 5);
    ASSERT_TRUE(TwelveSymbolsInWindowsOfFive(ws));
    ws.st.currentSymbol = 12;
    ASSERT_EQ(MoveCacheWindow(ws.st), 0);
    EXPECT_EQ(ws.st.cacheFirst, 11);
    ASSERT_EQ(LoadRecord(ws.st, 11), 1);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "S11    ");
    EXPECT_EQ(CloseOf(ws.st.workRecord, 0), 1100);
    ws.st.currentSymbol = 99;  // clamped to the last symbol
    ASSERT_EQ(MoveCacheWindow(ws.st), 0);
    EXPECT_EQ(ws.st.currentSymbol, 12);
    ws.st.currentSymbol = 3;
    ASSERT_EQ(MoveCacheWindow(ws.st), 0);
    EXPECT_EQ(ws.st.cacheFirst, 1);
    ASSERT_EQ(LoadRecord(ws.st, 3), 3);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "S3     ");
    EXPECT_EQ(CloseOf(ws.st.workRecord, 0), 300);
}

// The names window moves to 11 and back to 1 while the cache stays on symbols 1 to 5, so the
// cached close of symbol 3 is still 300.
TEST(SelectSymbol, NameOnlyRereadOfTheListKeepsTheLoadedCache) {
    StockWorkspace ws(kModeR, 5);
    ASSERT_TRUE(TwelveSymbolsInWindowsOfFive(ws));
    // The names window leaves the cache's and comes back: the cached data stays.
    EXPECT_EQ(SelectSymbol(ws.st, SelectMode::kNameOnly, 12), 12);
    EXPECT_EQ(ws.st.namesFirst, 11);
    EXPECT_EQ(SelectSymbol(ws.st, SelectMode::kNameOnly, 3), 3);
    EXPECT_EQ(ws.st.namesFirst, 1);
    EXPECT_EQ(std::string(SymbolEntry(ws.st, 3)), "S3     ");
    ASSERT_EQ(LoadRecord(ws.st, 3), 3);
    EXPECT_EQ(CloseOf(ws.st.workRecord, 0), 300);
}

// With the stock list gone, the move returns 4 and both windows stay at 1. A kLoad of symbol 12
// then gives -1, not a record from the old window.
TEST(MoveCacheWindow, AWindowThatCannotLoadStaysWhereItWas) {
    StockWorkspace ws(kModeR, 5);
    ASSERT_TRUE(TwelveSymbolsInWindowsOfFive(ws));
    ws.st.fileNames[kStockList] = "GONE";  // the list vanished since startup
    ws.st.currentSymbol = 12;
    EXPECT_EQ(MoveCacheWindow(ws.st), 4);
    EXPECT_EQ(ws.st.cacheFirst, 1);
    EXPECT_EQ(ws.st.namesFirst, 1);
    EXPECT_EQ(SelectSymbol(ws.st, SelectMode::kLoad, 12), -1);  // not symbol 2's record
    ASSERT_EQ(LoadRecord(ws.st, 2), 2);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "S2     ");
    EXPECT_EQ(CloseOf(ws.st.workRecord, 0), 200);
}

// A find whose match lies outside the loaded window fails with -1 when that window cannot be read,
// and the old window stays.
TEST(SelectSymbol, FindThatCannotLoadTheNextWindowStaysOnTheOldOne) {
    StockWorkspace ws(kModeR, 5);
    ASSERT_TRUE(TwelveSymbolsInWindowsOfFive(ws));
    ws.st.fileNames[kStockList] = "GONE";
    SetSearchKey(ws.st, "S12");
    EXPECT_EQ(SelectSymbol(ws.st, SelectMode::kFind, 0), -1);
    EXPECT_EQ(ws.st.cacheFirst, 1);  // the slots still hold symbols 1..5
    EXPECT_EQ(ws.st.namesFirst, 1);
    ASSERT_EQ(LoadRecord(ws.st, 2), 2);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "S2     ");
}

// A cut file, an empty file and an oversized file all load as blank records, with close 0 on day
// 519, while a file of exactly the limit loads.
TEST(LoadCache, DamagedStockFilesLeaveBlankRecords) {
    StockWorkspace ws(kModeR);
    ws.Frame(94, 100, false);
    ws.List("CUT DAT 1\r\nEMPTY DAT 1\r\n");
    const std::string full = EncodeStockFile(WithCloses(100), 94, ws.st.yearStart[2]);
    ws.dir.Write("DATA/CUT.DAT", full.substr(0, full.size() - 300));
    ws.dir.Write("DATA/EMPTY.DAT", "");
    // An oversized file (its 13 lines, then megabytes more) is damaged and not loaded; a file
    // just within the size limit still is.
    ws.dir.Write("DATA/HUGE.DAT", full + std::string(3'000'000, 'x') + "\r\n");
    // Pads the file to exactly file_limit::kStockFile bytes.
    ws.dir.Write("DATA/LONG.DAT", full + std::string(file_limit::kStockFile - full.size(), 'x'));
    ws.List("CUT DAT 1\r\nEMPTY DAT 1\r\nHUGE DAT 1\r\nLONG DAT 1\r\n");
    ASSERT_EQ(LoadCache(ws.st), 0);
    for (int s = 1; s <= 3; ++s) {
        ASSERT_EQ(LoadRecord(ws.st, s), s);
        EXPECT_EQ(CloseOf(ws.st.workRecord, 519), 0) << s;
    }
    ASSERT_EQ(LoadRecord(ws.st, 4), 4);
    EXPECT_EQ(CloseOf(ws.st.workRecord, 519), 100);
}

}  // namespace
}  // namespace zem
