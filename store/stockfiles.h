#pragma once
// Stock list, stock files, the cache window and the index average. Results are the global
// status word (also left in Store::status): 0 done, 4 a file could not be opened or written.
// File formats: docs/formats/stocklist.md, stockfile.md, foreign.md.

#include "store/store.h"

namespace zem {

// Reads the stock list: raises stockCount, fills the SymbolTable window and prepares the blank
// records of the cache window (mode M: with file number, field count and name). After the
// first complete reading it stops past the SymbolTable window. A re-read that only moves the
// SymbolTable window (blankCacheWindow false) leaves the cached records alone: they hold loaded
// and possibly changed data.
int ReadStockList(Store& st, bool blankCacheWindow = true);
// Fills the cache window from the stock files (own or foreign). Forgets merged earnings.
int LoadCache(Store& st);
// Makes the window contain currentSymbol (clamped to 1..stockCount), then LoadCache.
int MoveCacheWindow(Store& st);
// Reads INDEX.DAT (start list's directory) into the IndexRecord; 4 when it cannot be opened or
// lacks its last data line (the IndexRecord is then blank, its symbol and name kept).
int LoadIndexRecord(Store& st);
// Writes curRecord to the file of currentSymbol (symbol 0: INDEX.DAT), atomically. Refused
// (0, nothing written) for symbols of a read-only data mode; 4 when it cannot be written, the
// symbol cannot be part of a file name or its file is damaged (StockFileDamaged).
int WriteStockFile(Store& st);
// True when rec's stock file exists but could not be read whole when its window was loaded: it
// is never written over, and stays as it was for the user to repair.
bool StockFileDamaged(Store& st, const StockRecord& rec);
// Rebuilds the IndexRecord from symbols 1..indexCount and writes INDEX.DAT. loadCache=false
// lets startup skip reloading a cache that already starts at symbol 1.
int ComputeIndexAverage(Store& st, bool loadCache = true);

}  // namespace zem
