/*
 * Tests the record access layer of the store. It covers packing a day's close and volume, blanking
 * records from the symbol table, moving records between the work record and a cache window, and
 * searching the cache by key. It also covers selecting symbols and sizing the cache to the memory
 * that can be had. Most tests start from MakeStore, whose filled symbol table and blanked cache
 * the later load, store and select calls rely on.
 */
#include "store/access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zem {
namespace {

// A store with n symbols "S1".."Sn" in the symbol table and a cache whose records carry them.
Store MakeStore(int n, int cacheSize) {
    Store st;
    st.logEnabled = 0;
    st.cacheSize = cacheSize;
    st.namesSize = 520;
    EXPECT_TRUE(AllocateStore(st, nullptr));
    st.stockCount = n;
    for (int s = 1; s <= n; ++s) SetSymbolEntry(st, s, "S" + std::to_string(s));
    // Only symbols inside the cache window and not above n get a blank record, so each cached
    // record carries its table symbol.
    for (int s = st.cacheFirst; s < st.cacheFirst + st.cacheSize && s <= n; ++s) BlankRecord(st, s);
    return st;
}

TEST(Access, DaysHoldCloseAndVolumeTogether) {
    StockRecord r{};
    // SetDay splits the close of 1234 hundredths into the whole part 12 and packs its 34 cents
    // with the volume: 5600 * 100 + 34 = 560034.
    SetDay(r, 3, 1234, 5600);
    EXPECT_EQ(r.closeWhole[3], 12);
    EXPECT_EQ(r.volCents[3], 560034);
    // A close of 999999 reads back as 9999 whole and 99 cents; with volume 0 the packed field
    // holds only the cents.
    SetDay(r, 4, 999999, 0);
    EXPECT_EQ(r.closeWhole[4], 9999);
    EXPECT_EQ(r.volCents[4], 99);
    EXPECT_EQ(CloseOf(r, 3), 1234);
    EXPECT_EQ(VolumeOf(r, 3), 5600);
}

TEST(Access, BlankRecordTakesItsSymbolFromTheTable) {
    Store st = MakeStore(3, 5);
    st.sysYear = 26;
    EXPECT_EQ(BlankRecord(st, 2), 2);
    EXPECT_EQ(std::string(st.workRecord.symbol, 8), std::string("S2     \0", 8));
    EXPECT_EQ(std::string(st.workRecord.status, 4), "    ");
    EXPECT_EQ(std::string(st.workRecord.name, 20), std::string(19, ' ') + '\0');
    // epsDate is month then two-digit year: December two years before sysYear 26.
    EXPECT_EQ(st.workRecord.epsDate, 1224);
    st.sysYear = 0;  // December of 1998, not month 11
    EXPECT_EQ(BlankEpsDate(st), 1298);
    st.sysYear = 1;
    EXPECT_EQ(BlankEpsDate(st), 1299);
}

TEST(Access, SymbolZeroNeverTouchesTheCache) {
    Store st = MakeStore(3, 5);
    st.workRecord.closeWhole[0] = 7;
    EXPECT_EQ(LoadRecord(st, 0), 0);
    // Symbol 0 makes the index record current instead of a cached one.
    EXPECT_EQ(st.curRecord, &st.indexRecord);
    EXPECT_EQ(StoreRecord(st, 0), 0);
    for (const auto& rec : st.cache) EXPECT_EQ(rec.closeWhole[0], 0);
    std::memcpy(st.indexRecord.symbol, "INDEX  ", 8);
    st.indexRecord.closeWhole[5] = 3;
    st.indexRecord.quarterEps[0] = 9;
    EXPECT_EQ(BlankRecord(st, 0), 0);
    EXPECT_EQ(st.indexRecord.closeWhole[5], 0);
    EXPECT_EQ(st.indexRecord.quarterEps[0], 0);
    // Blanking the index clears its days and earnings but keeps its symbol.
    EXPECT_STREQ(st.indexRecord.symbol, "INDEX  ");
}

TEST(Access, SlotsFollowTheWindow) {
    Store st = MakeStore(200, 52);
    st.cacheFirst = 53;
    st.workRecord.closeWhole[0] = 60;
    EXPECT_EQ(StoreRecord(st, 60), 8);    // slot 7, returned 1-based
    EXPECT_EQ(st.cache[7].closeWhole[0], 60);
    EXPECT_EQ(StoreRecord(st, 105), 1);   // slot 0 of the next window
    // Storing 105 went to slot 0, so slot 7 still holds what symbol 60 stored.
    EXPECT_EQ(LoadRecord(st, 60), 8);
    EXPECT_EQ(st.workRecord.closeWhole[0], 60);
}

TEST(Access, FindCachedMatchesUpToTheKeyEnd) {
    Store st = MakeStore(12, 13);
    SetSearchKey(st, std::string_view("S1\0", 3));
    // The key's NUL ends the comparison, and the first match in cache order wins.
    EXPECT_EQ(FindCached(st), 1);  // S1 before S10, S11, S12
    SetSearchKey(st, "S12");
    EXPECT_EQ(FindCached(st), 12);
    EXPECT_EQ(std::string(st.workRecord.symbol, 3), "S12");
    SetSearchKey(st, "S13");
    EXPECT_EQ(FindCached(st), -1);
    SetSearchKey(st, "ABCDEFGHIJ");
    EXPECT_EQ(SearchKey(st), "ABCDEFG");
}

TEST(Access, SelectClampsAndSetsHeldSymbol) {
    Store st = MakeStore(40, 52);
    std::memcpy(st.indexRecord.symbol, "INDEX  ", 8);
    EXPECT_EQ(SelectSymbol(st, SelectMode::kLoad, 999), 0);  // above stockCount: the index
    EXPECT_EQ(st.curRecord, &st.indexRecord);
    // With the index selected, the held symbol is 0 and the key takes the index record's symbol.
    EXPECT_EQ(st.heldSymbol, 0);
    EXPECT_EQ(SearchKey(st), "INDEX  ");
    EXPECT_EQ(SelectSymbol(st, SelectMode::kLoad, -3), 40);  // below 0: the last symbol
    EXPECT_EQ(st.currentSymbol, 40);
    EXPECT_EQ(st.heldSymbol, 40);
    EXPECT_EQ(std::string(st.workRecord.symbol, 3), "S40");
    EXPECT_EQ(StoreRecord(st, 40), 40);
    // Storing the held symbol back releases the hold.
    EXPECT_EQ(st.heldSymbol, kNoHeld);
}

TEST(Access, NameOnlySelectionLoadsNoRecord) {
    Store st = MakeStore(40, 52);
    st.workRecord.closeWhole[0] = 77;
    EXPECT_EQ(SelectSymbol(st, SelectMode::kNameOnly, 7), 7);
    EXPECT_EQ(SearchKey(st), "S7     ");
    // kNameOnly only sets the search key; the work record keeps its 77 and nothing becomes held.
    EXPECT_EQ(st.workRecord.closeWhole[0], 77);
    EXPECT_EQ(st.heldSymbol, kNoHeld);
}

TEST(Access, CacheShrinksWhenABlockCannotBeHad) {
    struct Case {
        int wanted;
        int blocksAvailable;
        int cacheSize;
    } cases[] = {
        {260, 4, 26},    // the fifth block fails
        {520, 15, 130},  // the sixteenth
        {520, 8, 52},
        {52, 2, 13},
        {52, 1, 5},
        {52, 6, 52},     // all six blocks of a 52-record cache
    };
    for (const auto& c : cases) {
        Store st;
        st.logEnabled = 0;
        st.cacheSize = c.wanted;
        // The limit allows blocksAvailable blocks of 32000 bytes, and cacheBlocks is expected to
        // record that count.
        st.allocationLimit = static_cast<std::size_t>(c.blocksAvailable) * 32000;
        bool shrunk = false;
        ASSERT_TRUE(AllocateStore(st, &shrunk));
        EXPECT_EQ(st.cacheSize, c.cacheSize) << c.wanted << " " << c.blocksAvailable;
        EXPECT_EQ(st.cache.size(), static_cast<std::size_t>(c.cacheSize));
        // The flag is set exactly when the size differs from the one asked for.
        EXPECT_EQ(shrunk, c.cacheSize != c.wanted);
        EXPECT_EQ(st.cacheBlocks, c.blocksAvailable);
    }
    Store none;
    none.allocationLimit = 31999;
    EXPECT_FALSE(AllocateCache(none, nullptr));
}

}  // namespace
}  // namespace zem
