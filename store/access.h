#pragma once
// Record access: every screen reads and changes a symbol through the WorkRecord (or the
// IndexRecord for symbol 0). Results are the 1-based cache slot, 0 for the index, -1 when not
// found. Every operation first sets heldSymbol to kNoHeld; a successful load-mode selection
// leaves the selected symbol there.

#include <string_view>

#include "store/store.h"

namespace zem {

enum class SelectMode { kLoad, kFind, kNameOnly };

int LoadRecord(Store& st, int symbol);
int StoreRecord(Store& st, int symbol);
int LoadIfCached(Store& st);
int BlankRecord(Store& st, int symbol);
int FindCached(Store& st);  // uses st.searchKey
int SelectSymbol(Store& st, SelectMode mode, int symbol);

// Sets the search key from up to 7 characters (ended early by NUL).
void SetSearchKey(Store& st, std::string_view key);
// The search key up to its end (NUL or 7 characters).
std::string_view SearchKey(const Store& st);

// The SymbolTable entry of symbol s (7 characters, blank-padded); blanks when the table is empty.
std::string_view SymbolEntry(const Store& st, int symbol);
// Stores the entry of symbol s (up to 7 characters, blank-padded); ignored outside the window.
void SetSymbolEntry(Store& st, int symbol, std::string_view sym);
// Whether symbol s lies in the SymbolTable window / the cache window.
bool InNamesWindow(const Store& st, int symbol);
bool InCacheWindow(const Store& st, int symbol);

// Fills a record as blank for a symbol (epsDate December of sysYear - 2, days zero).
void MakeBlankRecord(const Store& st, StockRecord& rec, std::string_view sym);
// The epsDate of a blank record: December of the year two before sysYear.
std::int16_t BlankEpsDate(const Store& st);

// Allocates the symbol table (namesSize entries, raised to cacheSize first) and the table
// definitions (maxTables x maxColumns). Returns false when memory cannot be had.
bool AllocateTables(Store& st);

// Allocates the cache in blocks of 10 records (cacheSize / 10 + 1 blocks of 32000 bytes, bounded
// by allocationLimit). When block i > 0 cannot be had the cache shrinks to 130 (i > 14), 52
// (i > 7), 26 (i > 3), 13 (i > 1) or 5, "MEMORY ALLOCATION FAILED" is reported and
// "\nMemory Allocation Failed" logged; shrunk is then set. False when not even block 0 is had.
bool AllocateCache(Store& st, bool* shrunk);

// Forgets which cache window LoadEarnings merged: every (re)load of the cache window calls it,
// so that earnings are merged again into the freshly read records.
inline void ForgetEarningsWindow(Store& st) { st.earningsWindow = 0; }

// AllocateTables then AllocateCache.
bool AllocateStore(Store& st, bool* shrunk);

}  // namespace zem
