#include "update/weekshift.h"

#include <algorithm>

#include "store/access.h"
#include "store/log.h"
#include "store/paths.h"
#include "store/stockfiles.h"
#include "update/batchedwrites.h"

namespace zem {

void ShiftRecordOneWeek(StockRecord& rec) {
    std::rotate(rec.volCents, rec.volCents + kWeekDays, rec.volCents + kDays);
    std::rotate(rec.closeWhole, rec.closeWhole + kWeekDays, rec.closeWhole + kDays);
}

namespace {

// Data modes P, T and M: the records live only in memory, loaded in the frame before the move
// so that each of them moves exactly once.
void ShiftRecordsInMemory(Store& st) {
    const auto frame = st.yearStart;
    auto before = frame;
    for (int i = 0; i < 3; ++i) before[static_cast<std::size_t>(i)] -= 7;
    for (int s = 1; s <= st.stockCount; ++s) {
        st.yearStart = before;
        const int loaded = SelectSymbol(st, SelectMode::kLoad, s);
        st.yearStart = frame;
        if (loaded < 0) continue;
        ShiftRecordOneWeek(st.workRecord);
        StoreRecord(st, s);
    }
}

void LogNotWritten(Store& st, const std::string& line) { (void)AppendLog(st, "\n" + line); }

// Data mode R: each stock file says in its frame line which frame its days are in. Read in the
// new frame, a file still in the old one comes realigned by one week, and a file an interrupted
// shift already rewrote comes as it is: so the shift can be repeated after a kill at any moment,
// and every file still moves exactly once.
int ShiftStockFiles(Store& st) {
    int notWritten = 0;
    BatchedDiskWrites batch(st);  // every file rewritten here is made durable together
    // The cached window was read in the old frame: read it again in the new one.
    if (st.stockCount > 0 && st.cacheFirst <= st.stockCount) (void)LoadCache(st);
    for (int s = 1; s <= st.stockCount; ++s) {
        if (SelectSymbol(st, SelectMode::kLoad, s) < 0) continue;
        const std::string symbol =
            SymbolStem(std::string_view(st.workRecord.symbol, kSymbolLength));
        if (StockFileDamaged(st, st.workRecord)) {
            LogNotWritten(st, "*** Stock File Damaged, Not Updated : " +
                                  DirectorySlotName(st, kDataDir) + symbol + ".DAT");
            ++notWritten;
        } else if (WriteStockFile(st) != 0) {
            LogNotWritten(st, "*** Write Failed For Stock File Of Symbol " + symbol);
            ++notWritten;
        }
    }
    for (const std::string& path : batch.Commit()) {
        LogNotWritten(st, "*** Write Failed For Stock File: " + path);
        ++notWritten;
    }
    return notWritten;
}

}  // namespace

int RunWeekShift(Store& st) {
    if (st.weekShift != kWeekDays) return 0;
    const int notWritten =
        st.dataMode == kModeR ? ShiftStockFiles(st) : (ShiftRecordsInMemory(st), 0);
    st.dataChanged = 1;
    st.weekShift = 0;
    return notWritten;
}

}  // namespace zem
