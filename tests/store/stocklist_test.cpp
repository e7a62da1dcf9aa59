#include "store/stocklist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "stock_test_support.h"
#include "store/access.h"
#include "store/stockfiles.h"

namespace zem {
namespace {

using testing_support::StockWorkspace;

std::string Fixture(const char* name) {
    std::ifstream in(std::string(ZEM_SOURCE_DIR) + "/tests/store/fixtures/" + name,
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Trimmed(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return std::string(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::vector<std::string> Symbols(const std::vector<StockListEntry>& entries) {
    std::vector<std::string> out;
    for (const StockListEntry& e : entries) out.push_back(e.symbol);
    return out;
}

TEST(StockList, DirectoryListingYieldsNamesWithTheModesExtension) {
    const std::string listing = Fixture("stocklist_dir_listing_crlf.txt");
    ASSERT_FALSE(listing.empty());
    // Not: ".", "..", a name of 8 characters, a name starting with a digit, other extensions,
    // the summary lines.
    EXPECT_EQ(Symbols(ParseStockList(listing, kModeR)),
              (std::vector<std::string>{"IBM", "AAPL", "BAD:X", "MSFT"}));
    EXPECT_EQ(Symbols(ParseStockList(listing, kModeP)), (std::vector<std::string>{"GE"}));
}

TEST(StockList, ModeTSkipsTheTitleEmptyLinesAndDigitLines) {
    EXPECT_EQ(Symbols(ParseStockList(Fixture("stocklist_mode_t_title_digits_blanks.txt"), kModeT)),
              (std::vector<std::string>{"IBM", "GE ", "BERKSHI"}));
}

TEST(StockList, ModeMFixedColumns) {
    const char text[] =
        "ACME CORP        ACME           7  12\r\n"  // the converter's line for file 12
        "BIG NUMBERS      BIG            5 255\n"
        "NO DIGITS        NONE           7\r"      // shorter than 37 columns: nothing
        "SPACED           SPC            7 1 2\0"  // blanks among the digits are skipped
        "TRAILING TEXT    TT             71234 and more\n";
    const auto entries = ParseStockList(std::string_view(text, sizeof text - 1), kModeM);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "ACME CORP       ");
    EXPECT_EQ(entries[0].symbol, "ACME   ");
    EXPECT_EQ(entries[0].fields, 7);
    EXPECT_EQ(entries[0].fileNumber, 12);
    EXPECT_EQ(entries[1].fields, 5);
    EXPECT_EQ(entries[1].fileNumber, 255);
    EXPECT_EQ(entries[2].fileNumber, 12);
    EXPECT_EQ(entries[3].fileNumber, 1234);
}

TEST(StockList, CollapsesBlankRuns) {
    EXPECT_EQ(CollapseBlanks("   IBM     DAT   3758  "), "IBM DAT 3758 ");
    EXPECT_EQ(CollapseBlanks(""), "");
}

TEST(StockList, GarbageAndOversizedListsStayWithinLimits) {
    std::mt19937 rng(1);
    std::string garbage(200000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());
    for (int mode : {kModeR, kModeP, kModeT, kModeM}) (void)ParseStockList(garbage, mode);
    std::string huge;
    for (int i = 0; i < kMaxListSymbols + 10; ++i) huge += "A DAT 1\n";
    EXPECT_EQ(ParseStockList(huge, kModeR).size(), static_cast<std::size_t>(kMaxListSymbols));
}

TEST(ReadStockList, CountsSymbolsFillsTheTableAndBlanksTheCacheWindow) {
    StockWorkspace ws(kModeR, 5);
    ASSERT_TRUE(ws.allocated);
    ws.st.namesSize = 5;
    ASSERT_TRUE(AllocateStore(ws.st, nullptr));
    std::string list;
    for (int i = 1; i <= 12; ++i) list += "S" + std::to_string(i) + " DAT 3758\r\n";
    ws.List(list);
    ASSERT_EQ(ReadStockList(ws.st), 0);
    EXPECT_EQ(ws.st.stockCount, 12);  // the first reading goes to the end
    EXPECT_EQ(SymbolEntry(ws.st, 5), "S5     ");
    ASSERT_EQ(LoadRecord(ws.st, 3), 3);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "S3     ");
    // Once loaded, a reading stops past the SymbolTable window.
    ws.st.cacheLoadedOnce = true;
    ws.st.stockCount = 0;
    ASSERT_EQ(ReadStockList(ws.st), 0);
    EXPECT_EQ(ws.st.stockCount, 5);
}

// A window load after the first reads an unchanged list from its own window on; the names it
// finds are those of a reading from the top, in any order of windows, and an edited list is
// read anew.
TEST(ReadStockList, WindowsOfAnUnchangedListMatchAReadingFromTheTop) {
    for (const int mode : {kModeR, kModeT}) {
        SCOPED_TRACE(mode);
        StockWorkspace ws(mode, 5);
        ASSERT_TRUE(ws.allocated);
        ws.st.namesSize = 5;
        ASSERT_TRUE(AllocateStore(ws.st, nullptr));
        const auto listOf = [&](const std::string& prefix) {
            std::string list = mode == kModeT ? "\r\nLIST TITLE\r\n" : "";
            for (int i = 1; i <= 23; ++i) {
                list += prefix + std::to_string(i) + (mode == kModeT ? "\r\n" : " DAT 3758\r\n");
                if (i % 4 == 0) list += mode == kModeT ? "1994 NOTE\r\n\r\n" : "TOTAL 23 FILES\r\n";
            }
            return list;
        };
        ws.List(listOf("S"));
        ASSERT_EQ(ReadStockList(ws.st), 0);
        ws.st.cacheLoadedOnce = true;
        for (const int first : {16, 1, 21, 6, 11, 21, 1}) {
            ws.st.namesFirst = first;
            ASSERT_EQ(ReadStockList(ws.st), 0);
            for (int s = first; s < first + 5 && s <= 23; ++s)
                EXPECT_EQ(Trimmed(SymbolEntry(ws.st, s)), "S" + std::to_string(s)) << s;
        }
        EXPECT_EQ(ws.st.stockCount, 23);
        ws.List(listOf("T"));
        ws.st.namesFirst = 11;
        ASSERT_EQ(ReadStockList(ws.st), 0);
        EXPECT_EQ(Trimmed(SymbolEntry(ws.st, 12)), "T12");
    }
}

// The real disk, with the stamp of every file set by the test and the list's reads counted.
class StampedDisk : public DiskFileSystem {
  public:
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override {
        if (path.ends_with("BASENAME")) ++listReads;
        return DiskFileSystem::ReadFile(path, maxBytes);
    }
    std::optional<FileStamp> Stamp(const std::string&) override { return stamp; }
    std::optional<FileStamp> stamp;
    int listReads = 0;
};

// A list whose file keeps its stamp is read once, however many windows load; a new stamp, or
// none (a file changed a moment ago), has it read whole again and an edit seen.
TEST(ReadStockList, AListIsReadAgainOnlyWhenItsStampChanges) {
    StockWorkspace ws(kModeR, 5);
    StampedDisk disk;
    ws.st.fs = &disk;
    ws.st.namesSize = 5;
    ASSERT_TRUE(AllocateStore(ws.st, nullptr));
    const auto listOf = [](const std::string& prefix) {
        std::string list;
        for (int i = 1; i <= 23; ++i) list += prefix + std::to_string(i) + " DAT 3758\r\n";
        return list;
    };
    disk.stamp = FileStamp{1, 2, 3, 4, 5};
    ws.List(listOf("S"));
    ASSERT_EQ(ReadStockList(ws.st), 0);
    ws.st.cacheLoadedOnce = true;
    for (const int first : {16, 1, 21, 6}) {
        ws.st.namesFirst = first;
        ASSERT_EQ(ReadStockList(ws.st), 0);
        EXPECT_EQ(Trimmed(SymbolEntry(ws.st, first)), "S" + std::to_string(first));
    }
    EXPECT_EQ(disk.listReads, 1);
    EXPECT_EQ(ws.st.stockCount, 23);

    ws.List(listOf("T"));
    disk.stamp->changed += 1;
    ws.st.namesFirst = 11;
    ASSERT_EQ(ReadStockList(ws.st), 0);
    EXPECT_EQ(Trimmed(SymbolEntry(ws.st, 12)), "T12");
    EXPECT_EQ(disk.listReads, 2);

    ws.List(listOf("U"));
    disk.stamp.reset();
    for (const int first : {1, 6}) {
        ws.st.namesFirst = first;
        ASSERT_EQ(ReadStockList(ws.st), 0);
        EXPECT_EQ(Trimmed(SymbolEntry(ws.st, first + 1)), "U" + std::to_string(first + 1));
    }
    EXPECT_EQ(disk.listReads, 4);
}

// The disk stamps only a regular file whose last change is settled: one written a moment ago
// could still change within the times it shows.
TEST(FileStamp, TheDiskStampsNoFileJustChangedNorAnyOtherThanARegularFile) {
    testing_support::TempDir dir;
    dir.Write("LIST", "A DAT\r\n");
    DiskFileSystem disk;
    EXPECT_FALSE(disk.Stamp(dir.Path("LIST")));
    EXPECT_FALSE(disk.Stamp(dir.Path()));
    EXPECT_FALSE(disk.Stamp(dir.Path("MISSING")));
    EXPECT_FALSE(disk.Stamp("/dev/null"));
    // A file of the source tree has long been left alone.
    const std::string fixture =
        std::string(ZEM_SOURCE_DIR) + "/tests/store/fixtures/stocklist_dir_listing_crlf.txt";
    const auto stamp = disk.Stamp(fixture);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, Fixture("stocklist_dir_listing_crlf.txt").size());
    EXPECT_EQ(disk.Stamp(fixture), stamp);
}

TEST(ReadStockList, ModeMPreparesFileNumberFieldsAndName) {
    StockWorkspace ws(kModeM, 5);
    ASSERT_TRUE(ws.allocated);
    ws.List("ACME CORP        ACME           5  12\r\n");
    ASSERT_EQ(ReadStockList(ws.st), 0);
    ASSERT_EQ(LoadRecord(ws.st, 1), 1);
    EXPECT_EQ(ws.st.workRecord.quarterEps[0], 12);
    EXPECT_EQ(ws.st.workRecord.quarterEps[1], 5);
    EXPECT_EQ(std::string(ws.st.workRecord.name), "ACME CORP          ");
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "ACME   ");
}

TEST(ReadStockList, MissingListIsStatus4) {
    StockWorkspace ws(kModeR);
    EXPECT_EQ(ReadStockList(ws.st), 4);
    EXPECT_EQ(LoadCache(ws.st), 4);
    EXPECT_EQ(ws.st.status, 4);
}

}  // namespace
}  // namespace zem
