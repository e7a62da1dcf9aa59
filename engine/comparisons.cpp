// PRICE, VOLUME, EARNINGS and PE COMPARISON: one row per symbol of the current group, the change
// from a value over one window of days (A) to a value over another (B) in hundredths of a
// percent, or, when both windows and value types are the same, the value itself.
#include <algorithm>
#include <span>
#include <vector>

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

// One comparison column of a run of adjacent ones, which are computed in one pass over the group.
struct ComparisonColumn {
    int code = 0;
    Window w1;
    Window w2;
    std::span<std::int32_t> work;
    std::span<std::int32_t> results;
};

bool IsComparison(int code) { return code >= kPriceComparison && code <= kPeComparison; }

bool ReadsEarnings(int code) { return code == kEarningsComparison || code == kPeComparison; }

// The value of day t, or false when the day is left out.
bool DayValue(const Store& st, int code, const StockRecord& rec, int t, std::int64_t& v) {
    switch (code) {
        case kPriceComparison:
            v = CloseAt(rec, t);
            return rec.closeWhole[t] != 0;
        case kVolumeComparison:
            v = VolumeAt(rec, t);
            return rec.closeWhole[t] != 0;
        case kEarningsComparison:
            v = EarningsAt(rec, YearOfDay(st, t), t % kYearDays);
            return true;
        default: {  // PE
            if (rec.closeWhole[t] < 1) return false;
            const std::int64_t e = EarningsAt(rec, YearOfDay(st, t), t % kYearDays);
            if (e < 1) return false;
            v = CloseAt(rec, t) * std::int64_t{100} / e;
            return v <= 9999;
        }
    }
}

// The minimum, maximum or average of the window's values; false when it took none.
bool WindowAggregate(const Store& st, int code, const StockRecord& rec, const Window& w,
                     std::int64_t& out) {
    std::int64_t lo = 0, hi = 0, sum = 0, count = 0;
    for (int off = w.farOff; off >= w.nearOff; --off) {
        const int t = ((st.lastPos - off) % kDays + kDays) % kDays;
        std::int64_t v = 0;
        if (!DayValue(st, code, rec, t, v)) continue;
        lo = count == 0 ? v : std::min(lo, v);
        hi = count == 0 ? v : std::max(hi, v);
        sum += v;
        ++count;
    }
    if (count == 0) return false;
    out = w.valueType == kMinimumValue ? lo : w.valueType == kMaximumValue ? hi : sum / count;
    return true;
}

std::int32_t SymbolResult(const Store& st, const ComparisonColumn& col, const StockRecord& rec) {
    std::int64_t a = 0, b = 0;
    const bool tookA = WindowAggregate(st, col.code, rec, col.w1, a);
    const bool tookB = WindowAggregate(st, col.code, rec, col.w2, b);
    if (!(tookA && tookB)) return kNoData;  // the earnings comparison always takes values
    std::int64_t result = a;
    if (!(col.w1 == col.w2)) {
        if (a == 0) return kNoData;
        if (col.code == kEarningsComparison) {
            result = b * 10000 / a - 10000;
        } else {
            result = (b < 100000 ? b * 10000 / a : (b * 100 / a) * 100) - 10000;
        }
    }
    return result > kLargestChange ? kNoData : ClampToCell(result);
}

// The comparison columns from `column` on up to the first column of another kind.
std::vector<ComparisonColumn> RunOfComparisons(ColumnContext& ctx) {
    const Store& st = ctx.st;
    std::vector<ComparisonColumn> run;
    for (int c = ctx.column; c < st.maxColumns; ++c) {
        const std::size_t at =
            static_cast<std::size_t>(st.currentTable) * static_cast<std::size_t>(st.maxColumns) +
            static_cast<std::size_t>(c);
        const ColumnDef& def = c == ctx.column ? ctx.def : st.columns[at];
        if (!IsComparison(def.params[0])) break;
        run.push_back({def.params[0], MakeWindow(def.params[6], def.params[7], def.params[5]),
                       MakeWindow(def.params[3], def.params[4], def.params[2]), ctx.eng.Work(c),
                       ctx.eng.Results(c)});
    }
    return run;
}

}  // namespace

// Adjacent comparison columns read only the stock records and their own parameters, so the
// first of them computes them all while each symbol of the group is selected once; the others
// find their rows filled. Their rows and statistics come out as if each had walked the group
// itself, without reading every stock file once per column.
void Comparison(ColumnContext& ctx) {
    Store& st = ctx.st;
    const int rows =
        std::clamp(std::min(st.stockCount - st.groupFirst + 1, st.symbolRows), 0, kDays);
    ctx.rowCount = rows;
    if (ctx.column <= ctx.eng.comparisonsThrough) return;
    const std::vector<ComparisonColumn> run = RunOfComparisons(ctx);
    bool earnings = false;
    for (const ComparisonColumn& col : run) {
        std::fill(col.work.begin(), col.work.begin() + rows, kNoData);
        std::fill(col.results.begin(), col.results.begin() + rows, kNoData);
        earnings = earnings || ReadsEarnings(col.code);
    }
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
        const StockRecord& rec = ctx.Record();
        for (const ComparisonColumn& col : run) {
            const std::int32_t v = SymbolResult(st, col, rec);
            col.work[static_cast<std::size_t>(i)] = v;
            col.results[static_cast<std::size_t>(i)] = v;
        }
    }
    ctx.eng.comparisonsThrough = ctx.column + static_cast<int>(run.size()) - 1;
    ctx.SelectTableSymbol();
}

}  // namespace zem
