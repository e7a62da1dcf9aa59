// Trailing four-quarter earnings and the trading year of a ring day.
#include <algorithm>

#include "engine/helpers.h"
#include "store/store.h"

namespace zem {

std::int16_t EarningsAt(const StockRecord& rec, int year, int day) {
    int m = rec.epsDate / 100 - 9;
    int ey = rec.epsDate % 100;
    if (m < 0) {
        m += 12;
        ey -= 1;
    }
    const int base = m * 260 / 12;
    if (year < ey) {
        year = ey;
        day = base;
    }
    const std::int64_t elapsed = static_cast<std::int64_t>(year - ey) * 260 - base + day;
    const int e = static_cast<int>(std::clamp<std::int64_t>(elapsed, 0, 1039));
    const int n = e / 65;
    const int f = e % 65;
    // The quarter sums are 16-bit as stored; they wrap like the records' own arithmetic.
    std::int32_t s0 = 0;
    std::int32_t s1 = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = std::clamp(n - i, 0, 15);
        s0 += rec.quarterEps[j];
        s1 += rec.quarterEps[std::min(j + 1, 15)];
    }
    const auto w0 = static_cast<std::int16_t>(s0);
    const auto w1 = static_cast<std::int16_t>(s1);
    if (w1 == 0) return w0;
    return static_cast<std::int16_t>(w0 + f * (static_cast<std::int32_t>(w1) - w0) / 65);
}

int YearOfDay(const Store& st, int p) {
    const bool sameHalf = (p < kYearDays) == (st.lastPos < kYearDays);
    if (!sameHalf) return st.sysYear - 1;
    return p <= st.lastPos ? st.sysYear : st.sysYear - 2;
}

}  // namespace zem

namespace zem {

std::int32_t EarningsWindow(const StockRecord& rec, int year, int day, int lo, int hi,
                            int valueType) {
    if (lo > hi) std::swap(lo, hi);
    // Outside the four years that EarningsAt covers the lookup clamps, so the days before and
    // after them repeat one value each: take each run once with its length.
    int m = rec.epsDate / 100 - 9;
    int ey = rec.epsDate % 100;
    if (m < 0) {
        m += 12;
        ey -= 1;
    }
    const std::int64_t first =
        year < ey ? 0 : static_cast<std::int64_t>(year - ey) * 260 - m * 260 / 12 + day;
    std::int64_t sum = 0;
    std::int64_t count = 0;
    std::int32_t low = kNoData;
    std::int32_t high = -kNoData;
    auto take = [&](std::int32_t v, std::int64_t times) {
        if (times <= 0) return;
        sum += v * times;
        count += times;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    if (year < ey) {
        take(EarningsAt(rec, year, day), static_cast<std::int64_t>(hi) - lo + 1);
    } else {
        // e(k) = first + k is clamped to 0..1039.
        const std::int64_t kLow = std::max<std::int64_t>(lo, -first);
        const std::int64_t kHigh = std::min<std::int64_t>(hi, 1039 - first);
        take(EarningsAt(rec, year, day + lo), std::min<std::int64_t>(hi, kLow - 1) - lo + 1);
        for (std::int64_t k = kLow; k <= kHigh; ++k)
            take(EarningsAt(rec, year, day + static_cast<int>(k)), 1);
        take(EarningsAt(rec, year, day + hi), hi - std::max<std::int64_t>(lo, kHigh + 1) + 1);
    }
    if (valueType == kMinimumValue) return low;
    if (valueType == kMaximumValue) return high;
    return ClampToCell(sum / count);
}

}  // namespace zem
