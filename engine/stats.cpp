// Column statistics: the average, minimum and maximum that the graph scales and the table
// view's last lines show.
#include <algorithm>

#include "engine/helpers.h"
#include "engine/kinds.h"
#include "store/store.h"

namespace zem {

namespace {

struct Summary {
    std::int64_t sum = 0;
    int count = 0;
    std::int32_t low = kNoData;
    std::int32_t high = -kNoData;
};

// The values of cells 0 .. rows - 1 other than kNoData. A cell without a value is summed as it
// stands and taken out again by the count, and can never lower the minimum below its start
// (kNoData); only the maximum must pass over it. The sum is kept as two 32-bit sums, of the
// cells' upper and lower 16 bits (x = (x >> 16) x 2^16 + (x & 0xffff)), which cannot overflow
// over kRowLength cells, so that the loop works on eight lanes without widening. So the loop
// has no branch, and at the full ring's fixed length the compiler vectorises it.
static_assert(std::int64_t{kRowLength} * 0xffff <= INT32_MAX);

ZEM_LOOP_BODY Summary Summarize(std::span<const std::int32_t> v, int rows) {
    std::int32_t upper = 0;
    std::int32_t lower = 0;
    int missing = 0;
    std::int32_t low = kNoData;
    std::int32_t high = -kNoData;
    for (int r = 0; r < rows; ++r) {
        const std::int32_t x = v[static_cast<std::size_t>(r)];
        upper += x >> 16;
        lower += x & 0xffff;
        missing += x == kNoData;
        low = std::min(low, x);
        high = std::max(high, x == kNoData ? -kNoData : x);
    }
    const std::int64_t all = std::int64_t{upper} * 65536 + lower;
    return {all - std::int64_t{missing} * kNoData, rows - missing, low, high};
}

Summary SummarizeRowGeneric(std::span<const std::int32_t> v, int rows) {
    return rows == kDays ? Summarize(v, kDays) : Summarize(v, rows);
}

ZEM_AVX2_COPY Summary SummarizeRowAvx2(std::span<const std::int32_t> v, int rows) {
    return rows == kDays ? Summarize(v, kDays) : Summarize(v, rows);
}

Summary SummarizeRow(VectorPath path, std::span<const std::int32_t> v, int rows) {
    return path == VectorPath::kAvx2 ? SummarizeRowAvx2(v, rows) : SummarizeRowGeneric(v, rows);
}

}  // namespace

void ColumnStats(const Store& st, Engine& eng, int column, int code, int rowCount) {
    int rows = rowCount;
    if (eng.comparisonSeen) rows = std::min(st.stockCount - st.groupFirst + 1, st.symbolRows);
    rows = std::clamp(rows, 0, kDays);

    auto work = eng.Work(column);
    auto results = eng.Results(column);
    const auto source = code >= kPriceComparison ? results : work;
    const auto [sum, count, low, summaryHigh] = SummarizeRow(eng.vectorPath, source, rows);
    std::int32_t high = summaryHigh;
    const std::int32_t average = count > 0 ? ClampToCell(sum / count) : kNoData;

    // A truncated volume caps its spikes at four times the average; without values there is no
    // average and nothing to cap.
    if (code == kTruncatedVolume && count > 0) {
        const std::int32_t cap = ClampToCell(4 * static_cast<std::int64_t>(average));
        for (int r = 0; r < rows; ++r) {
            if (work[r] != kNoData && work[r] > cap) work[r] = cap;
        }
        high = std::min(high, cap);
    }

    const std::int32_t stats[3] = {average, low, high};
    for (int i = 0; i < 3; ++i) {
        work[rows + i] = stats[i];
        work[kAverageCell + i] = stats[i];
        results[rows + i] = stats[i];
    }
}

}  // namespace zem
