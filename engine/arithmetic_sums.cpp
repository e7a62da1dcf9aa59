// Running sums and differences of a column over a period: summation, momentum, rate of change.
#include <algorithm>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/store.h"

namespace zem {
namespace {

void FillNoData(ColumnContext& ctx) {
    auto out = ctx.Row();
    std::fill(out.begin(), out.begin() + ctx.rowCount, kNoData);
}

}  // namespace

void ColumnSummation(ColumnContext& ctx) {
    const auto source = CopyOfRow(ctx.eng, ZeroBasedSource(ctx.Param(5), ctx.st.maxColumns));
    // The row's own value and the p values before it.
    const int take = std::clamp(ctx.Param(7), 0, kDays - 1) + 1;
    auto out = ctx.Row();
    for (int r = 0; r < ctx.rowCount; ++r) {
        if (source[r] == kNoData) {
            out[r] = kNoData;
            continue;
        }
        std::int64_t sum = 0;
        int taken = 0;
        for (int k = r; k >= 0 && taken < take; --k) {
            if (source[k] == kNoData) continue;
            sum += source[k];
            ++taken;
        }
        out[r] = ClampToCell(sum);
    }
}

// A period below 2 gives no values: the column shows no data rather than stale cells.
void Momentum(ColumnContext& ctx) {
    const int p = ctx.Param(3);
    if (p < 2) return FillNoData(ctx);
    const auto source = CopyOfRow(ctx.eng, OneBasedSource(ctx.Param(6), ctx.st.maxColumns));
    auto out = ctx.Row();
    for (int r = ctx.rowCount - 1; r >= 0; --r) {
        const std::int64_t a = source[r];
        const std::int64_t b = source[std::max(r - p, 0)];
        out[r] = a == kNoData || b == kNoData ? kNoData : ClampToCell(a - b);
    }
}

void RateOfChange(ColumnContext& ctx) {
    const int p = ctx.Param(3);
    if (p < 2) return FillNoData(ctx);
    const auto source = CopyOfRow(ctx.eng, OneBasedSource(ctx.Param(6), ctx.st.maxColumns));
    auto out = ctx.Row();
    for (int r = ctx.rowCount - 1; r >= 0; --r) {
        const std::int64_t a = source[r];
        const std::int64_t b = source[std::max(r - p, 0)];
        if (a == kNoData || b == kNoData || b == 0) {
            out[r] = kNoData;
        } else if (a < 10000) {
            out[r] = ClampToCell(a * 10000 / b);
        } else {
            out[r] = ClampToCell(a * 100 / b * 100);
        }
    }
}

}  // namespace zem
