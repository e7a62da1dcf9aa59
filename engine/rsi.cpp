// WILDER RSI: the share of upward movement in the last n day-to-day changes of the close, in
// hundredths of a percent (0 .. 10000). It is the plain ratio of the sums over the window, not a
// smoothed average.
#include <algorithm>
#include <array>

#include "engine/families.h"
#include "engine/quotient.h"

namespace zem {
namespace {

// The change of each row against the day before it, bridging one day without a close; row 0
// has nothing to compare with.
void DailyChanges(ColumnContext& ctx, std::array<std::int32_t, kDays>& change) {
    const auto& close = ctx.Series().close;
    std::array<std::int32_t, kDays> x;
    for (std::size_t r = 0; r < kDays; ++r) x[r] = close[r] > 0 ? close[r] : kNoData;
    change[0] = kNoData;
    for (std::size_t r = 1; r < kDays; ++r) {
        std::int32_t q = x[r - 1];
        if (q == kNoData && r != 1) q = x[r - 2];
        change[r] = (x[r] != kNoData && q != kNoData) ? x[r] - q : kNoData;
    }
}

}  // namespace

void WilderRsi(ColumnContext& ctx) {
    const int n = ctx.Param(3);
    std::array<std::int32_t, kDays> change{};
    DailyChanges(ctx, change);

    // Prefix sums over the rows' changes that exist: the window of a row is its own change and
    // the n - 1 existing changes below it.
    std::array<std::int64_t, kDays + 1> upSum{};
    std::array<std::int64_t, kDays + 1> totalSum{};
    std::size_t taken = 0;
    std::int64_t upRunning = 0;
    std::int64_t totalRunning = 0;
    auto row = ctx.Row();
    row[0] = kNoData;
    for (std::size_t r = 1; r < kDays; ++r) {
        const std::int32_t d = change[r];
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
        row[r] = total != 0 ? ClampToCell(Quotient(up * 10000, total)) : kNoData;
    }
}

}  // namespace zem
