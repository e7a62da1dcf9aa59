#include "update/weekshift.h"

#include <algorithm>

#include "store/access.h"
#include "store/stockfiles.h"
#include "update/batchedwrites.h"

namespace zem {

void ShiftRecordOneWeek(StockRecord& rec) {
    std::rotate(rec.volCents, rec.volCents + kWeekDays, rec.volCents + kDays);
    std::rotate(rec.closeWhole, rec.closeWhole + kWeekDays, rec.closeWhole + kDays);
}

void RunWeekShift(Store& st) {
    if (st.weekShift != kWeekDays) return;
    // The shift is due because the year starts of the frame moved a week later. The records
    // already in the cache were read in the frame before that move; the stock-file reader would
    // realign the others by itself while they load (they are a week behind the new frame), and
    // the shift would then move them twice. Loading them against the frame before the move
    // makes every record arrive as the cached ones did, so each moves exactly once.
    BatchedDiskWrites batch(st);  // every file rewritten here is made durable together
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
        if (st.dataMode == kModeR) WriteStockFile(st);  // a file that cannot be written is skipped
    }
    st.dataChanged = 1;
    st.weekShift = 0;
}

}  // namespace zem
