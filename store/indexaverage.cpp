#include "store/indexaverage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "store/access.h"
#include "store/stockcache.h"
#include "store/stockfiles.h"

namespace zem {
namespace {

constexpr int kMinDays = 10;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The latest positive close at lastPos, lastPos - 1 or lastPos - 2 (wrapping); 0 when none.
std::int64_t BaseClose(const StockRecord& rec, int lastPos) {
    for (int back = 0; back < 3; ++back) {
        const int d = ((lastPos - back) % kDays + kDays) % kDays;
        if (CloseOf(rec, d) > 0) return CloseOf(rec, d);
    }
    return 0;
}

void SetIndexIdentity(StockRecord& index) {
    std::memcpy(index.symbol, "INDEX  ", sizeof index.symbol);
    std::memcpy(index.name, "ZEM/2 INDEX AVG    ", sizeof index.name);
}

}  // namespace

bool AddToIndex(const StockRecord& rec, int lastPos, IndexSums& sums) {
    const std::int64_t base = BaseClose(rec, lastPos);
    if (base <= 0) return false;
    std::int64_t volumeSum = 0;
    int days = 0;
    for (int d = 0; d < kDays; ++d) {
        if (CloseOf(rec, d) <= 0) continue;
        volumeSum += VolumeOf(rec, d);
        ++days;
    }
    if (days < kMinDays) return false;
    const std::int64_t average = volumeSum / days;
    for (int d = 0; d < kDays; ++d) {
        const std::int64_t close = CloseOf(rec, d);
        if (close <= 0) continue;
        std::int64_t price = 0;
        if (close <= 100000) {
            price = close * 10000 / base;
        } else if (base / 1000 > 0) {
            price = close * 10 / (base / 1000);
        } else {
            continue;  // a close above 1000.00 against a base below 10.00 cannot be normalised
        }
        const auto u = static_cast<std::size_t>(d);
        sums.price[u] += price;
        sums.volume[u] += average == 0 ? 0 : VolumeOf(rec, d) * std::int64_t{100} / average;
        sums.count[u] += 1;
    }
    return true;
}

void StoreIndexDays(const IndexSums& sums, StockRecord& index) {
    for (std::size_t d = 0; d < static_cast<std::size_t>(kDays); ++d) {
        if (sums.price[d] == 0 || sums.count[d] == 0) continue;
        const std::int64_t close =
            std::clamp<std::int64_t>(sums.price[d] / sums.count[d], 0, kMaxClose);
        const std::int64_t cents = close % 100;
        const std::int64_t volume =
            std::clamp<std::int64_t>(sums.volume[d] / sums.count[d], 0, (kInt32Max - cents) / 100);
        index.closeWhole[d] = static_cast<std::int16_t>(close / 100);
        index.volCents[d] = static_cast<std::int32_t>(volume * 100 + cents);
    }
}

int ComputeIndexAverage(Store& st, bool loadCache) {
    (void)BlankRecord(st, 0);
    StockRecord& index = st.indexRecord;
    SetIndexIdentity(index);
    index.epsDate = BlankEpsDate(st);
    index.indexDay = static_cast<std::int16_t>(st.sysDay);
    if (loadCache || st.cacheFirst != 1) {
        st.cacheFirst = 1;
        if (LoadCache(st) != 0) return st.status;
    }
    IndexSums sums;
    const int last = std::min(st.indexCount, st.stockCount);
    for (int i = 1; i <= last; ++i) {
        const bool selected = SelectSymbol(st, SelectMode::kLoad, i) == i;
        ShowProgress(st, "CALCULATING STOCK INDEX:(%4.4d)", i);
        if (!selected) continue;
        (void)AddToIndex(*st.curRecord, st.lastPos, sums);
    }
    StoreIndexDays(sums, index);
    st.currentSymbol = 0;
    st.loadedSymbol = 0;
    st.curRecord = &st.indexRecord;
    return WriteStockFile(st);
}

}  // namespace zem
