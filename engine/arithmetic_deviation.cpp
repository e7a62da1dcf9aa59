// Standard deviation of a column over a period, with an integer square root by bisection.
#include <algorithm>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/store.h"

namespace zem {
namespace {

// Stops once the interval is narrower than 3, so the root may be a unit or two off.
std::int64_t BisectionRoot(std::int64_t v) {
    std::int64_t lo = 0;
    std::int64_t hi = v;
    std::int64_t mid = 0;
    for (;;) {
        mid = lo + (hi - lo) / 2;
        if (hi - lo < 3 || mid == 0) break;
        if (v / mid < mid) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return mid;
}

}  // namespace

void StandardDeviation(ColumnContext& ctx) {
    const int n = ctx.Param(3);
    auto out = ctx.Row();
    if (n < 2) {
        std::fill(out.begin(), out.begin() + ctx.rowCount, kNoData);
        return;
    }
    const auto source = CopyOfRow(ctx.eng, OneBasedSource(ctx.Param(6), ctx.st.maxColumns));
    std::vector<std::int64_t> taken;
    taken.reserve(static_cast<std::size_t>(std::min(n, kDays)));
    for (int r = ctx.rowCount - 1; r >= 0; --r) {
        if (source[r] == kNoData) {
            out[r] = kNoData;
            continue;
        }
        taken.clear();
        std::int64_t sum = 0;
        // Row 0 never takes part.
        for (int k = r; k >= 1 && static_cast<int>(taken.size()) < n; --k) {
            if (source[k] == kNoData) continue;
            taken.push_back(source[k]);
            sum += source[k];
        }
        if (taken.empty()) {
            out[r] = kNoData;
            continue;
        }
        const std::int64_t mean = sum / static_cast<std::int64_t>(taken.size());
        std::int64_t variance = 0;
        for (const std::int64_t v : taken) variance += (v - mean) * (v - mean) / (n - 1);
        out[r] = ClampToCell(BisectionRoot(variance));
    }
}

}  // namespace zem
