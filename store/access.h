#pragma once
// Record access: every screen reads and changes a symbol through the WorkRecord (or the
// IndexRecord for symbol 0). Results are the 1-based cache slot, 0 for the index, -1 when not
// found.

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

// Allocates the cache (cacheSize records, in blocks of 10), the symbol table, the table
// definitions. A cache that cannot be obtained whole shrinks as the 16-bit design did; returns
// false when not even the first block can be had. shrunk is set when the cache shrank.
bool AllocateStore(Store& st, bool* shrunk);

}  // namespace zem
