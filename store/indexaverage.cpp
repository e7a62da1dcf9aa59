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

// Division of many dividends below 2^32 by one divisor d below 2^32, by a multiplication with
// the rounded-up reciprocal m = ceil(2^64 / d): m x d = 2^64 + e with e < d, so n x m / 2^64
// exceeds n / d by n x e / (d x 2^64) < 1 / d, which never reaches the next integer. Exact, and
// a multiplication where a 64-bit division would take dozens of cycles per day.
class Reciprocal {
  public:
    explicit Reciprocal(std::uint32_t d)
        : one_(d == 1), m_(d > 1 ? std::numeric_limits<std::uint64_t>::max() / d + 1 : 0) {}
    std::uint32_t Divide(std::uint32_t n) const {
        if (one_) return n;
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(n) * m_) >> 64);
    }

  private:
    bool one_;
    std::uint64_t m_;
};

constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();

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
    // Closes up to 1000.00 are scaled below 2^32 (10^9) and every base is a close below 2^32;
    // a whole volume (below 2^31 / 100) scaled by 100 stays below 2^32. Negative volumes and
    // averages, which no writer stores, take the plain division.
    const Reciprocal byBase(static_cast<std::uint32_t>(base));
    const bool averagePositive = average > 0 && average <= kUint32Max;
    const Reciprocal byAverage(averagePositive ? static_cast<std::uint32_t>(average) : 1);
    for (int d = 0; d < kDays; ++d) {
        const std::int64_t close = CloseOf(rec, d);
        if (close <= 0) continue;
        std::int64_t price = 0;
        if (close <= 100000) {
            price = byBase.Divide(static_cast<std::uint32_t>(close * 10000));
        } else if (base / 1000 > 0) {
            price = close * 10 / (base / 1000);
        } else {
            continue;  // a close above 1000.00 against a base below 10.00 cannot be normalised
        }
        const auto u = static_cast<std::size_t>(d);
        const std::int64_t volume = VolumeOf(rec, d);
        sums.price[u] += price;
        if (averagePositive && volume >= 0)
            sums.volume[u] += byAverage.Divide(static_cast<std::uint32_t>(volume * 100));
        else
            sums.volume[u] += average == 0 ? 0 : volume * std::int64_t{100} / average;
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
