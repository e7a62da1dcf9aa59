// WILDER RSI: the share of upward movement in the last n day-to-day changes of the close, in
// hundredths of a percent (0 .. 10000). It is the plain ratio of the sums over the window, not a
// smoothed average.
#include <algorithm>
#include <array>

#include "engine/datadays.h"
#include "engine/families.h"
#include "engine/quotient.h"

namespace zem {

static_assert(std::int64_t{2} * kCloseMagnitude * kDays * 10000 < (std::int64_t{1} << 52));

void WilderRsi(ColumnContext& ctx) {
    const int n = ctx.Param(3);
    const auto& close = ctx.Series().close;
    // The change of each row against the day before it, bridging one day without a close; row 0
    // has nothing to compare with. Computed as the rows are walked, with the two closes before
    // kept (kNoData without one).
    const auto valueOf = [&](std::size_t r) { return close[r] > 0 ? close[r] : kNoData; };

    // Prefix sums over the rows' changes that exist: the window of a row is its own change and
    // the n - 1 existing changes below it. Entries above `taken` are never read.
    std::array<std::int64_t, kDays + 1> upSum;
    std::array<std::int64_t, kDays + 1> totalSum;
    upSum[0] = 0;
    totalSum[0] = 0;
    std::size_t taken = 0;
    std::int64_t upRunning = 0;
    std::int64_t totalRunning = 0;
    auto row = ctx.Row();
    row[0] = kNoData;
    std::int32_t before2 = kNoData;
    std::int32_t before1 = valueOf(0);
    for (std::size_t r = 1; r < kDays; ++r) {
        const std::int32_t x = valueOf(r);
        const std::int32_t q = (before1 == kNoData && r != 1) ? before2 : before1;
        before2 = before1;
        before1 = x;
        const std::int32_t d = (x != kNoData && q != kNoData) ? x - q : kNoData;
        if (d == kNoData) {
            row[r] = kNoData;
            continue;
        }
        upRunning += std::max(d, 0);
        totalRunning += d < 0 ? -std::int64_t{d} : d;
        upSum[taken + 1] = upRunning;
        totalSum[taken + 1] = totalRunning;
        ++taken;
        if (n < 1 || static_cast<int>(r) < n || taken < static_cast<std::size_t>(n)) {
            row[r] = kNoData;
            continue;
        }
        const std::size_t from = taken - static_cast<std::size_t>(n);
        const std::int64_t up = upSum[taken] - upSum[from];
        const std::int64_t total = totalSum[taken] - totalSum[from];
        // A change of two closes is below 2 x kCloseMagnitude, so a sum of at most 519 of them
        // times 10000 lies below 2^52 and divides as BoundedQuotient.
        row[r] = total != 0 ? ClampToCell(BoundedQuotient(up * 10000, total)) : kNoData;
    }
}

}  // namespace zem
