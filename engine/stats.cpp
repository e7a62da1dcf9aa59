// Column statistics: the average, minimum and maximum that the graph scales and the table
// view's last lines show.
#include <algorithm>

#include "engine/helpers.h"
#include "engine/kinds.h"
#include "store/store.h"

namespace zem {

void ColumnStats(const Store& st, Engine& eng, int column, int code, int rowCount) {
    int rows = rowCount;
    if (eng.comparisonSeen) rows = std::min(st.stockCount - st.groupFirst + 1, st.symbolRows);
    rows = std::clamp(rows, 0, kDays);

    auto work = eng.Work(column);
    auto results = eng.Results(column);
    const auto source = code >= kPriceComparison ? results : work;
    std::int64_t sum = 0;
    int count = 0;
    std::int32_t low = kNoData;
    std::int32_t high = -kNoData;
    // Without branches: a cell without a value adds 0 and compares as the starting extremes.
    for (int r = 0; r < rows; ++r) {
        const std::int32_t v = source[r];
        const bool has = v != kNoData;
        sum += has ? v : 0;
        count += has;
        low = std::min(low, has ? v : kNoData);
        high = std::max(high, has ? v : -kNoData);
    }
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
