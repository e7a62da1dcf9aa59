// The value window of the basic series: each row's value becomes the minimum, maximum or
// average of the values in a window of rows around it.
#include <algorithm>
#include <array>

#include "engine/helpers.h"

namespace zem {

void WindowValue(std::span<std::int32_t> row, int rowCount, int valueType, int start, int end) {
    if ((start == 260 && end == 260) || rowCount <= 0) return;
    int lo = start - 260;
    int hi = end - 260;
    if (lo > hi) std::swap(lo, hi);
    std::array<std::int32_t, kRowLength> values{};
    for (int r = 0; r < rowCount; ++r) {
        const int a = std::clamp(r + lo, 0, rowCount - 1);
        const int b = std::clamp(r + hi, 0, rowCount - 1);
        std::int64_t sum = 0;
        int count = 0;
        std::int32_t low = kNoData;
        std::int32_t high = -kNoData;
        for (int k = a; k <= b; ++k) {
            const std::int32_t v = row[k];
            if (v == kNoData) continue;
            sum += v;
            ++count;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (count == 0) {
            values[r] = kNoData;
        } else if (valueType == kMinimumValue) {
            values[r] = low;
        } else if (valueType == kMaximumValue) {
            values[r] = high;
        } else {
            values[r] = ClampToCell(sum / count);
        }
    }
    for (int r = 0; r < rowCount; ++r) {
        if (row[r] != kNoData) row[r] = values[r];
    }
}

}  // namespace zem
