// The basic series: closes, volumes, earnings, price/earnings ratios and target prices of the
// selected symbol, one value per ring day.
#include <algorithm>
#include <array>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/earnings.h"
#include "store/store.h"

namespace zem {
namespace {

constexpr std::int32_t kPeCap = 9900;

std::int32_t PriceEarnings(const Store& st, const StockRecord& rec, int p, std::int32_t close) {
    const std::int32_t e = EarningsAt(rec, YearOfDay(st, p), p % kYearDays);
    const std::int32_t pe =
        e >= 1 ? ClampToCell(static_cast<std::int64_t>(close) * 100 / e) : kNoData;
    // A day without positive earnings shows the cap too.
    return pe > kPeCap ? kPeCap : pe;
}

// The row's target, or when none is set the row's close, which then becomes the record's
// target so that later rows keep it (the cache is not written).
std::int32_t TargetPrice(StockRecord& rec, int code, std::int32_t close) {
    if (code == kTargetPrice1) {
        const std::int32_t t = rec.target1Whole * 100 + rec.targetCents / 100;
        if (t >= 1) return t;
        rec.target1Whole = static_cast<std::int16_t>(close / 100);
        rec.targetCents = static_cast<std::int16_t>((close % 100) * 100 + rec.targetCents % 100);
    } else {
        const std::int32_t t = rec.target2Whole * 100 + rec.targetCents % 100;
        if (t >= 1) return t;
        rec.target2Whole = static_cast<std::int16_t>(close / 100);
        rec.targetCents = static_cast<std::int16_t>((rec.targetCents / 100) * 100 + close % 100);
    }
    return close;
}

// cells[r] := value[r], or kNoData where the close is 0, with a mask for the select so that the
// loop is vectorised; the pointers do not alias (a row of ColumnWork and the decoded series).
void MaskedCells(const std::int32_t* __restrict value, const std::int32_t* __restrict close,
                 std::int32_t* __restrict cells) {
    for (std::size_t r = 0; r < kDays; ++r) {
        const std::int32_t none = -static_cast<std::int32_t>(close[r] == 0);
        cells[r] = (value[r] & ~none) | (kNoData & none);
    }
}

}  // namespace

void BasicSeries(ColumnContext& ctx) {
    Store& st = ctx.st;
    const int code = ctx.code;
    // The earnings file's quarters reach the records first; the merge selects the table's
    // symbol again, reloading the WorkRecord.
    if (code == kStockEarnings || code == kStockPe) {
        LoadEarnings(st);
        ctx.eng.series.Forget();
    }
    StockRecord& rec = ctx.Record();
    auto row = ctx.Row();
    if (code == kStockPrice || code == kStockVolume || code == kTruncatedVolume) {
        const DaySeries& s = ctx.Series();
        const auto& value = code == kStockPrice ? s.close : s.volume;
        MaskedCells(value.data(), s.close.data(), row.data());
        WindowValue(row, ctx.rowCount, ctx.Param(5), ctx.Param(6), ctx.Param(7));
        return;
    }
    for (int r = 0; r < kDays; ++r) {
        const int p = ctx.DayOfRow(r);
        const std::int32_t close = CloseAt(rec, p);
        if (code == kStockEarnings) {
            row[r] = EarningsWindow(rec, YearOfDay(st, p), p % kYearDays, ctx.Param(6) - 260,
                                    ctx.Param(7) - 260, ctx.Param(5));
            continue;
        }
        if (close == 0) {
            row[r] = kNoData;
            continue;
        }
        switch (code) {
            case kStockPrice:
                row[r] = close;
                break;
            case kStockVolume:
            case kTruncatedVolume:
                row[r] = VolumeAt(rec, p);
                break;
            case kStockPe:
                row[r] = PriceEarnings(st, rec, p, close);
                break;
            default:
                row[r] = TargetPrice(rec, code, close);
                break;
        }
    }
    if (code == kTargetPrice1 || code == kTargetPrice2) {
        auto result = ctx.Result();
        std::copy(row.begin(), row.begin() + kDays, result.begin());
    }
    if (code != kStockEarnings)
        WindowValue(row, ctx.rowCount, ctx.Param(5), ctx.Param(6), ctx.Param(7));
}

}  // namespace zem
