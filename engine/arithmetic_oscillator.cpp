// The oscillator: a column's short moving average minus its long one.
#include <algorithm>

#include "engine/families.h"
#include "engine/helpers.h"
#include "store/store.h"

namespace zem {

void Oscillator(ColumnContext& ctx) {
    const int source = OneBasedSource(ctx.Param(6), ctx.st.maxColumns);
    const auto copy = CopyOfRow(ctx.eng, source);
    // The two averages run in place on scratch rows 0 and 1, each a copy of the source: x over
    // Param(3) rows, y over Param(7).
    auto x = ctx.eng.WriteScratch(0);
    auto y = ctx.eng.WriteScratch(1);
    std::copy(copy.begin(), copy.end(), x.begin());
    std::copy(copy.begin(), copy.end(), y.begin());
    SimpleAverage(x, ctx.rowCount, ctx.Param(3), ctx.eng.vectorPath);
    SimpleAverage(y, ctx.rowCount, ctx.Param(7), ctx.eng.vectorPath);
    auto out = ctx.Row();
    for (int r = ctx.rowCount - 1; r >= 0; --r) {
        // A row without data in either average shows none; the difference is taken in 64 bits,
        // then clamped.
        out[r] = x[r] == kNoData || y[r] == kNoData
                     ? kNoData
                     : ClampToCell(static_cast<std::int64_t>(x[r]) - y[r]);
    }
}

}  // namespace zem
