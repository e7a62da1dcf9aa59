// PRICE, VOLUME, EARNINGS and PE COMPARISON: one row per symbol of the current group, the change
// from a value over one window of days (A) to a value over another (B) in hundredths of a
// percent, or, when both windows and value types are the same, the value itself.
#include <algorithm>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/earnings.h"
#include "store/store.h"

namespace zem {
namespace {

inline constexpr std::int32_t kLargestChange = 999999;

// A window on the 1..260 scale as offsets back from the SystemDate day.
struct Window {
    int nearOff = 0;  // the smaller offset (the newer end)
    int farOff = 0;
    int valueType = 0;
    bool operator==(const Window&) const = default;
};

Window MakeWindow(int start, int end, int valueType) {
    const int a = kYearDays - std::clamp(start, 1, kDays);
    const int b = kYearDays - std::clamp(end, 1, kDays);
    return {std::min(a, b), std::max(a, b), valueType};
}

// The value of day t, or false when the day is left out.
bool DayValue(ColumnContext& ctx, const StockRecord& rec, int t, std::int64_t& v) {
    switch (ctx.code) {
        case kPriceComparison:
            v = CloseAt(rec, t);
            return rec.closeWhole[t] != 0;
        case kVolumeComparison:
            v = VolumeAt(rec, t);
            return rec.closeWhole[t] != 0;
        case kEarningsComparison:
            v = EarningsAt(rec, YearOfDay(ctx.st, t), t % kYearDays);
            return true;
        default: {  // PE
            if (rec.closeWhole[t] < 1) return false;
            const std::int64_t e = EarningsAt(rec, YearOfDay(ctx.st, t), t % kYearDays);
            if (e < 1) return false;
            v = CloseAt(rec, t) * std::int64_t{100} / e;
            return v <= 9999;
        }
    }
}

// The minimum, maximum or average of the window's values; false when it took none.
bool WindowAggregate(ColumnContext& ctx, const StockRecord& rec, const Window& w,
                     std::int64_t& out) {
    std::int64_t lo = 0, hi = 0, sum = 0, count = 0;
    for (int off = w.farOff; off >= w.nearOff; --off) {
        const int t = ((ctx.st.lastPos - off) % kDays + kDays) % kDays;
        std::int64_t v = 0;
        if (!DayValue(ctx, rec, t, v)) continue;
        lo = count == 0 ? v : std::min(lo, v);
        hi = count == 0 ? v : std::max(hi, v);
        sum += v;
        ++count;
    }
    if (count == 0) return false;
    out = w.valueType == kMinimumValue ? lo : w.valueType == kMaximumValue ? hi : sum / count;
    return true;
}

std::int32_t SymbolResult(ColumnContext& ctx, const Window& w1, const Window& w2) {
    const StockRecord& rec = ctx.Record();
    std::int64_t a = 0, b = 0;
    const bool tookA = WindowAggregate(ctx, rec, w1, a);
    const bool tookB = WindowAggregate(ctx, rec, w2, b);
    if (!(tookA && tookB)) return kNoData;  // the earnings comparison always takes values
    std::int64_t result = a;
    if (!(w1 == w2)) {
        if (a == 0) return kNoData;
        if (ctx.code == kEarningsComparison) {
            result = b * 10000 / a - 10000;
        } else {
            result = (b < 100000 ? b * 10000 / a : (b * 100 / a) * 100) - 10000;
        }
    }
    return result > kLargestChange ? kNoData : ClampToCell(result);
}

}  // namespace

void Comparison(ColumnContext& ctx) {
    Store& st = ctx.st;
    const int rows =
        std::clamp(std::min(st.stockCount - st.groupFirst + 1, st.symbolRows), 0, kDays);
    auto work = ctx.Row();
    auto results = ctx.Result();
    std::fill(work.begin(), work.begin() + rows, kNoData);
    std::fill(results.begin(), results.begin() + rows, kNoData);
    const Window w1 = MakeWindow(ctx.Param(6), ctx.Param(7), ctx.Param(5));
    const Window w2 = MakeWindow(ctx.Param(3), ctx.Param(4), ctx.Param(2));
    const bool earnings = ctx.code == kEarningsComparison || ctx.code == kPeComparison;
    int mergedWindow = 0;
    for (int i = 0; i < rows; ++i) {
        ctx.Select(st.groupFirst + i + 1);
        // As for the earnings and PE series, the earnings file's quarters are merged into the
        // cached records before they are read: once for each cache window the group passes
        // through (a missing file is logged once per window, not once per symbol).
        if (earnings && st.cacheFirst != mergedWindow) {
            mergedWindow = st.cacheFirst;
            LoadEarnings(st);
            ctx.eng.series.Forget();
        }
        const std::int32_t v = SymbolResult(ctx, w1, w2);
        work[static_cast<std::size_t>(i)] = v;
        results[static_cast<std::size_t>(i)] = v;
    }
    ctx.rowCount = rows;
    ctx.SelectTableSymbol();
}

}  // namespace zem
