/*
 * Copies an engine work row and maps column parameters to column indices.
 */
#include <algorithm>

#include "engine/helpers.h"

namespace zem {

std::array<std::int32_t, kRowLength> CopyOfRow(const Engine& eng, int row) {
    std::array<std::int32_t, kRowLength> copy{};
    const auto src = eng.Work(row);
    std::copy(src.begin(), src.end(), copy.begin());
    return copy;
}

// A parameter outside 1 .. maxColumns, such as 0 or maxColumns + 1, falls back to column 0.
int OneBasedSource(int param, int maxColumns) {
    return param >= 1 && param <= maxColumns ? param - 1 : 0;
}

// With maxColumns 0 or less the upper bound stays 0, so every parameter gives column 0.
int ZeroBasedSource(int param, int maxColumns) {
    return std::clamp(param, 0, std::max(maxColumns - 1, 0));
}

}  // namespace zem
