#include "store/stockcache.h"

#include <algorithm>
#include <cstdio>

#include "store/access.h"
#include "store/datechange.h"
#include "store/filesystem.h"
#include "store/foreign.h"
#include "store/log.h"
#include "store/paths.h"
#include "store/stockfile.h"
#include "store/stockfiles.h"

namespace zem {

FileSystem& FilesOf(Store& st) { return st.fs != nullptr ? *st.fs : DefaultFileSystem(); }

void ShowProgress(Store& st, const char* format, int number) {
    if (!st.startupShowing || st.reporter == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    st.reporter->StatusLine(text);
}

std::string SymbolStemOrSkip(Store& st, const StockRecord& rec) {
    const std::string stem = SymbolStem(std::string_view(rec.symbol, kSymbolLength));
    if (SymbolSafeForPath(stem)) return stem;
    std::string shown = stem;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    (void)AppendLog(st, "\n*** Symbol Not Usable As File Name, Skipped : " + shown);
    return {};
}

std::string StockFileName(Store& st, const StockRecord& rec) {
    const std::string stem = SymbolStemOrSkip(st, rec);
    if (stem.empty()) return {};
    return DirectorySlotName(st, kDataDir) + stem + ".DAT";
}

int MoveCacheWindow(Store& st) {
    if (st.cacheSize <= 0) return st.status = 4;
    st.currentSymbol = std::clamp(st.currentSymbol, 1, std::max(st.stockCount, 1));
    const int first = st.cacheFirst;
    const int namesFirst = st.namesFirst;
    while (st.currentSymbol < st.cacheFirst) st.cacheFirst -= st.cacheSize;
    while (st.currentSymbol > st.cacheFirst + st.cacheSize - 1) st.cacheFirst += st.cacheSize;
    if (st.cacheFirst == first) return LoadCache(st);
    // A window that cannot be loaded stays where it was: its slots still hold the old window's
    // records, which must never be read under the new window's symbol numbers.
    if (LoadCache(st) != 0) {
        st.cacheFirst = first;
        st.namesFirst = namesFirst;
        return st.status = 4;
    }
    return st.status;
}

int LoadCache(Store& st) {
    // A reloaded window drops any earnings merged into the one before.
    st.earningsWindow = 0;
    // Blank records take their symbols from the SymbolTable, so its window must hold the cache's.
    if (st.namesSize > 0 && !InNamesWindow(st, st.cacheFirst))
        st.namesFirst = (st.cacheFirst - 1) / st.namesSize * st.namesSize + 1;
    if (ReadStockList(st) != 0) return st.status = 4;
    st.cacheLoadedOnce = true;
    if (st.dataMode != kModeR) return LoadForeignCache(st);
    const StockFileFrame frame = FrameOf(st);
    // The data directory is looked up on disk once for the window, not once per file.
    const HostDirectory dataDir = ResolveHostDirectory(st, DirectorySlotName(st, kDataDir));
    const int last = std::min(st.cacheFirst + st.cacheSize - 1, st.stockCount);
    for (int i = st.cacheFirst; i <= last; ++i) {
        if (BlankRecord(st, i) < 0) continue;
        ShowProgress(st, " LOADING STOCK CACHE : (%4.4d) ", i);
        const std::string stem = SymbolStemOrSkip(st, st.workRecord);
        if (stem.empty()) continue;
        const std::string path = HostPathIn(dataDir, stem + ".DAT");
        const auto bytes = FilesOf(st).ReadFile(path, file_limit::kStockFile);
        const bool whole = bytes && (st.unfinishedDateChange
                                         ? DecodeChangedStockFile(*bytes, *st.unfinishedDateChange,
                                                                  st.workRecord)
                                         : DecodeStockFile(*bytes, frame, st.workRecord));
        if (whole) {
            st.damagedStockFiles.erase(path);
            (void)StoreRecord(st, i);
            continue;
        }
        // The blank record stays. A missing or empty file is a new symbol; any other file was
        // not read whole and must not be replaced by that blank.
        const bool damaged = bytes ? !bytes->empty() : FilesOf(st).Exists(path);
        if (damaged)
            st.damagedStockFiles.insert(path);
        else
            st.damagedStockFiles.erase(path);
    }
    return st.status = 0;
}

int LoadIndexRecord(Store& st) {
    const auto bytes = FilesOf(st).ReadFile(HostPath(st, kIndexFileName), file_limit::kStockFile);
    if (!bytes) return st.status = 4;
    (void)BlankRecord(st, 0);
    StockRecord record = st.indexRecord;
    // A damaged index file counts as missing, so that startup rebuilds the average.
    if (!DecodeStockFile(*bytes, FrameOf(st), record)) return st.status = 4;
    st.indexRecord = record;
    return st.status = 0;
}

bool StockFileDamaged(Store& st, const StockRecord& rec) {
    if (st.damagedStockFiles.empty()) return false;
    const std::string stem = SymbolStem(std::string_view(rec.symbol, kSymbolLength));
    if (!SymbolSafeForPath(stem)) return false;
    const std::string name = DirectorySlotName(st, kDataDir) + stem + ".DAT";
    return st.damagedStockFiles.count(HostPath(st, name)) != 0;
}

int WriteStockFile(Store& st) {
    if (st.dataMode != kModeR && st.currentSymbol > 0) return st.status = 0;
    StockRecord& rec = *st.curRecord;
    const std::string name =
        st.currentSymbol == 0 ? std::string(kIndexFileName) : StockFileName(st, rec);
    if (name.empty()) return st.status = 4;
    const std::string path = HostPath(st, name);
    if (st.damagedStockFiles.count(path) != 0) return st.status = 4;
    const std::string bytes = EncodeStockFile(rec, st.sysYear, st.yearStart[2]);
    if (!FilesOf(st).WriteFileAtomic(path, bytes)) return st.status = 4;
    rec.status[0] = ' ';
    return st.status = 0;
}

}  // namespace zem
