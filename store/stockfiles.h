#pragma once
// Stock list, stock files, the cache window and the index average.

#include "store/store.h"

namespace zem {

int ReadStockList(Store& st);     // 0, or 4 when the list cannot be opened
int LoadCache(Store& st);         // 0, or 4
int MoveCacheWindow(Store& st);   // makes the window contain currentSymbol, then LoadCache
int LoadIndexRecord(Store& st);   // reads INDEX.DAT into the IndexRecord
int WriteStockFile(Store& st);    // writes curRecord to the file of currentSymbol; 0 or 4
int ComputeIndexAverage(Store& st);

}  // namespace zem
