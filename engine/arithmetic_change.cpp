// The column change family: each value against its predecessor (or the column average), then
// filtered by sign and optionally made absolute.
#include <algorithm>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/store.h"

namespace zem {
namespace {

// Selection 0 keeps rises (falls become 0), 1 keeps falls, 3 and 4 turn the sign into a 0 or 100
// flag (4 counts zero as a fall), and 5 gives -100, 0 or 100; 2 leaves x as it is. For x = -37: 0
// gives 0, 4 gives 100, 5 gives -100.
std::int64_t ApplySelection(std::int64_t x, int selection) {
    switch (selection) {
        case 0:
            return x < 0 ? 0 : x;
        case 1:
            return x > 0 ? 0 : x;
        case 3:
            return x < 0 ? 0 : 100;
        case 4:
            return x <= 0 ? 100 : 0;
        case 5:
            return x == 0 ? 0 : (x < 0 ? -100 : 100);
        default:
            return x;
    }
}

}  // namespace

void ColumnChange(ColumnContext& ctx) {
    const auto source = CopyOfRow(ctx.eng, ZeroBasedSource(ctx.Param(5), ctx.st.maxColumns));
    const int selection = std::clamp(ctx.Param(6), 0, 5);
    const bool absolute = std::clamp(ctx.Param(7), 0, 1) == 1;
    // A zero average falls back to 10000, so the ratio against the average is then the value
    // itself.
    const std::int64_t base = source[kAverageCell] != 0 ? source[kAverageCell] : 10000;
    auto out = ctx.Row();
    bool havePrev = false;
    std::int64_t prev = 0;
    for (int r = 0; r < ctx.rowCount; ++r) {
        const std::int64_t v = source[r];
        if (v == kNoData) {
            out[r] = kNoData;
            continue;
        }
        if (!havePrev) {
            prev = v;  // the first value is its own predecessor
            havePrev = true;
        }
        std::int64_t x = 0;
        bool none = false;
        // Percent change is in hundredths of a percent: prev 200 and v 210 give 500. The first
        // valued row is its own predecessor, so it gives 0 except in the ratio against the
        // average.
        switch (ctx.code) {
            case kColumnChange:
                x = v - prev;
                break;
            case kColumnChangePercent:
                none = prev == 0;
                if (!none) x = (v - prev) * 10000 / prev;
                break;
            case kColumnChangeVsAvg:
                x = v * 10000 / base;
                break;
            default:
                x = v > prev ? 1 : (v < prev ? -1 : 0);
                break;
        }
        // Advanced before the zero-predecessor exit, so a zero still becomes the next row's
        // predecessor; rows without data never do, so changes bridge gaps.
        prev = v;
        if (none) {
            out[r] = kNoData;
            continue;
        }
        x = ApplySelection(x, selection);
        if (absolute && x < 0) x = -x;
        out[r] = ClampToCell(x);
    }
}

}  // namespace zem
