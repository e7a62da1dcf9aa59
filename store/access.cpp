/*
 * Maps symbol numbers onto a fixed ring of cache slots and a symbol-name table, copies records
 * between those slots and the work record, and allocates both. Symbol s lives in slot (s-1) mod
 * cacheSize, so any cacheSize consecutive symbols starting at cacheFirst fit without collision,
 * while symbol 0 always means indexRecord. SelectSymbol wraps the number, then loads it (calling
 * MoveCacheWindow until it is cached or the window stops moving), searches window by window by the
 * search key, or fetches only its name. AllocateStore must run before any access, since each slot
 * access first checks that the cache holds cacheSize records.
 */
#include "store/access.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/log.h"
#include "store/stockfiles.h"

namespace zem {

namespace {

// Bytes charged per allocation block; AllocateCache counts blocks against allocationLimit in these
// units.
inline constexpr std::size_t kBlockBytes = 32000;

// Slot access is allowed only once the cache vector holds cacheSize records; this also keeps
// SlotOf from dividing by zero.
bool CacheReady(const Store& st) {
    return st.cacheSize > 0 && st.cache.size() >= static_cast<std::size_t>(st.cacheSize);
}

// Symbols wrap onto slots: with cacheSize 130, symbols 1 and 131 share slot 0, so a slot belongs
// only to the window last loaded into it.
std::size_t SlotOf(const Store& st, int symbol) {
    return static_cast<std::size_t>((symbol - 1) % st.cacheSize);
}

// Compares only the key's length, so a short key matches as a prefix: key "AB" matches a record
// symbol "ABC    ".
bool KeyMatches(const char* symbol, std::string_view key) {
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (symbol[i] != key[i]) return false;
    }
    return true;
}

// Maps the number of blocks that could be had to a smaller cache; 5 blocks (more than 3) give 26
// records.
int ShrunkCacheSize(int failedBlock) {
    if (failedBlock > 14) return 130;
    if (failedBlock > 7) return 52;
    if (failedBlock > 3) return 26;
    if (failedBlock > 1) return 13;
    return 5;
}

}  // namespace

std::int16_t BlankEpsDate(const Store& st) {
    // sysYear + 1198 in the 16-bit design; taken modulo 100 so that sysYear 00 and 01 also give
    // December of the year two before.
    return static_cast<std::int16_t>(1200 + (st.sysYear + 98) % 100);
}

// Clears every field first, so all values start at zero; symbol and name are blank-padded and
// NUL-ended, and copying the symbol stops at NUL or kSymbolLength.
void MakeBlankRecord(const Store& st, StockRecord& rec, std::string_view sym) {
    std::memset(&rec, 0, sizeof rec);
    std::memset(rec.symbol, ' ', kSymbolLength);
    for (std::size_t i = 0; i < sym.size() && i < kSymbolLength && sym[i] != '\0'; ++i)
        rec.symbol[i] = sym[i];
    rec.symbol[kSymbolLength] = '\0';
    std::memset(rec.status, ' ', sizeof rec.status);
    std::memset(rec.name, ' ', kNameLength);
    rec.name[kNameLength] = '\0';
    rec.epsDate = BlankEpsDate(st);
}

void SetSearchKey(Store& st, std::string_view key) {
    st.searchKey.fill('\0');
    for (std::size_t i = 0; i < key.size() && i < kSymbolLength && key[i] != '\0'; ++i)
        st.searchKey[i] = key[i];
}

std::string_view SearchKey(const Store& st) {
    const char* key = st.searchKey.data();
    return std::string_view(key, strnlen(key, kSymbolLength));
}

bool InNamesWindow(const Store& st, int symbol) {
    return symbol >= st.namesFirst && symbol < st.namesFirst + st.namesSize;
}

bool InCacheWindow(const Store& st, int symbol) {
    return symbol >= st.cacheFirst && symbol < st.cacheFirst + st.cacheSize;
}

// Entries wrap modulo namesSize like cache slots, so a symbol outside the names window reads
// whatever entry shares its position; only InNamesWindow tells whether it belongs.
std::string_view SymbolEntry(const Store& st, int symbol) {
    static constexpr char kBlanks[kSymbolLength + 1] = "       ";
    if (symbol < 1 || st.namesSize <= 0 ||
        st.symbolTable.size() < static_cast<std::size_t>(st.namesSize) * kSymbolLength)
        return std::string_view(kBlanks, kSymbolLength);
    const auto entry = static_cast<std::size_t>((symbol - 1) % st.namesSize) * kSymbolLength;
    return std::string_view(st.symbolTable.data() + entry, kSymbolLength);
}

void SetSymbolEntry(Store& st, int symbol, std::string_view sym) {
    if (!InNamesWindow(st, symbol) ||
        st.symbolTable.size() < static_cast<std::size_t>(st.namesSize) * kSymbolLength)
        return;
    const auto entry = static_cast<std::size_t>((symbol - 1) % st.namesSize) * kSymbolLength;
    for (std::size_t i = 0; i < kSymbolLength; ++i)
        st.symbolTable[entry + i] = i < sym.size() && sym[i] != '\0' ? sym[i] : ' ';
}

// curRecord is repointed to workRecord even when the load fails with -1; there is no window check
// here, LoadIfCached adds it.
int LoadRecord(Store& st, int symbol) {
    st.heldSymbol = kNoHeld;
    if (symbol == 0) {
        st.curRecord = &st.indexRecord;
        return 0;
    }
    st.curRecord = &st.workRecord;
    if (symbol < 0 || !CacheReady(st)) return -1;
    const std::size_t slot = SlotOf(st, symbol);
    st.workRecord = st.cache[slot];
    return static_cast<int>(slot) + 1;
}

// For symbol 0 the index record is edited in place, so nothing is copied.
int StoreRecord(Store& st, int symbol) {
    st.heldSymbol = kNoHeld;
    if (symbol == 0) {
        st.curRecord = &st.indexRecord;
        return 0;
    }
    if (symbol < 0 || !CacheReady(st)) return -1;
    const std::size_t slot = SlotOf(st, symbol);
    st.cache[slot] = st.workRecord;
    return static_cast<int>(slot) + 1;
}

// heldSymbol is set only on success, telling callers which symbol workRecord now holds.
int LoadIfCached(Store& st) {
    st.heldSymbol = kNoHeld;
    const int symbol = st.loadedSymbol;
    if (symbol != 0 && !InCacheWindow(st, symbol)) return -1;
    const int result = LoadRecord(st, symbol);
    if (result >= 0) st.heldSymbol = symbol;
    return result;
}

// The index keeps its symbol and name; any other symbol gets a record built from its table entry,
// which also becomes the search key.
int BlankRecord(Store& st, int symbol) {
    st.heldSymbol = kNoHeld;
    if (symbol == 0) {
        StockRecord& index = st.indexRecord;
        std::memset(index.volCents, 0, sizeof index.volCents);
        std::memset(index.closeWhole, 0, sizeof index.closeWhole);
        std::fill(index.values(), index.values() + kRecordValues, std::int16_t{0});
        index.epsDate = BlankEpsDate(st);
        return 0;
    }
    if (symbol < 0) return -1;
    SetSearchKey(st, SymbolEntry(st, symbol));
    MakeBlankRecord(st, st.workRecord, SymbolEntry(st, symbol));
    st.curRecord = &st.workRecord;
    return StoreRecord(st, symbol);
}

// Each LoadRecord overwrites workRecord, so after a miss it holds the last record scanned; symbols
// past stockCount are not looked at.
int FindCached(Store& st) {
    st.heldSymbol = kNoHeld;
    if (!CacheReady(st)) return -1;
    const std::string_view key = SearchKey(st);
    for (int slot = 1; slot <= st.cacheSize; ++slot) {
        const int symbol = st.cacheFirst + slot - 1;
        if (symbol > st.stockCount) break;
        LoadRecord(st, symbol);
        st.heldSymbol = kNoHeld;
        if (KeyMatches(st.workRecord.symbol, key)) return static_cast<int>(SlotOf(st, symbol)) + 1;
    }
    return -1;
}

namespace {

// A move that fails or leaves cacheFirst unchanged ends with -1 instead of looping forever;
// success returns the symbol number, not the slot.
int SelectLoad(Store& st) {
    for (;;) {
        const int result = LoadIfCached(st);
        if (result >= 0) {
            SetSearchKey(st, std::string_view(st.curRecord->symbol, kSymbolLength));
            return st.currentSymbol;
        }
        const int before = st.cacheFirst;
        const int status = MoveCacheWindow(st);
        st.heldSymbol = kNoHeld;
        if (status != 0 || st.cacheFirst == before) return -1;
        st.loadedSymbol = st.currentSymbol;
    }
}

int SelectFind(Store& st) {
    // Loading a window builds blank records through the search key, so the caller's key is kept
    // aside and put back before each search.
    const std::array<char, 8> key = st.searchKey;
    for (;;) {
        st.searchKey = key;
        const int result = FindCached(st);
        if (result >= 0) return result;
        // With cacheSize 130 and stockCount 300 the windows at 1, 131 and 261 are searched, then
        // 261 + 130 exceeds 300 and the search ends.
        if (st.cacheFirst + st.cacheSize > st.stockCount) return -1;
        const int first = st.cacheFirst;
        const int namesFirst = st.namesFirst;
        st.cacheFirst += st.cacheSize;
        if (LoadCache(st) != 0) {
            // The slots still hold the old window's records: keep the window they belong to.
            st.cacheFirst = first;
            st.namesFirst = namesFirst;
            return -1;
        }
    }
}

int SelectNameOnly(Store& st, int symbol) {
    if (symbol == 0) {
        st.curRecord = &st.indexRecord;
        SetSearchKey(st, std::string_view(st.indexRecord.symbol, kSymbolLength));
        return 0;
    }
    // Aligns the names window to a multiple of namesSize: namesSize 100 and symbol 250 give
    // namesFirst 201.
    if (!InNamesWindow(st, symbol) && st.namesSize > 0) {
        st.namesFirst = (symbol - 1) / st.namesSize * st.namesSize + 1;
        (void)ReadStockList(st, /*blankCacheWindow=*/false);
    }
    SetSearchKey(st, SymbolEntry(st, symbol));
    return symbol;
}

}  // namespace

int SelectSymbol(Store& st, SelectMode mode, int symbol) {
    // Numbers above stockCount wrap to the index (0) and negative ones to the last symbol, so
    // stepping past either end cycles.
    if (symbol > st.stockCount) symbol = 0;
    if (symbol < 0) symbol = st.stockCount;
    st.currentSymbol = symbol;
    st.loadedSymbol = symbol;
    st.heldSymbol = kNoHeld;
    switch (mode) {
        case SelectMode::kLoad: return SelectLoad(st);
        case SelectMode::kFind: return SelectFind(st);
        case SelectMode::kNameOnly: return SelectNameOnly(st, symbol);
    }
    return -1;
}

bool AllocateTables(Store& st) {
    // Raised so the names table covers at least a whole cache window.
    st.namesSize = std::max(st.namesSize, st.cacheSize);
    try {
        st.symbolTable.assign(static_cast<std::size_t>(st.namesSize) * kSymbolLength, ' ');
        st.tables.assign(static_cast<std::size_t>(st.maxTables), TableDef{});
        st.columns.assign(static_cast<std::size_t>(st.maxTables) *
                              static_cast<std::size_t>(st.maxColumns),
                          ColumnDef{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool AllocateCache(Store& st, bool* shrunk) {
    if (shrunk != nullptr) *shrunk = false;
    // With cacheSize 130 and 10 records per block, 14 blocks are wanted.
    const int wanted = st.cacheSize / kRecordsPerBlock + 1;
    int obtained = 0;
    // Blocks are only counted against allocationLimit: a limit of 100000 bytes fits 3 blocks,
    // which shrink the cache to 13 records.
    while (obtained < wanted &&
           static_cast<std::size_t>(obtained + 1) * kBlockBytes <= st.allocationLimit)
        ++obtained;
    if (obtained == 0) return false;
    if (obtained < wanted) {
        st.cacheSize = ShrunkCacheSize(obtained);
        if (st.reporter != nullptr) st.reporter->StatusLine("MEMORY ALLOCATION FAILED");
        AppendLog(st, "\nMemory Allocation Failed");
        if (shrunk != nullptr) *shrunk = true;
    }
    try {
        st.cache.assign(static_cast<std::size_t>(st.cacheSize), StockRecord{});
    } catch (const std::bad_alloc&) {
        st.cache.clear();
        return false;
    }
    // A fresh cache starts at symbol 1 with no earnings window merged; its slots hold empty
    // records until a window is loaded.
    st.cacheBlocks = obtained;
    st.cacheFirst = 1;
    st.earningsWindow = 0;
    return true;
}

bool AllocateStore(Store& st, bool* shrunk) {
    return AllocateTables(st) && AllocateCache(st, shrunk);
}

}  // namespace zem
