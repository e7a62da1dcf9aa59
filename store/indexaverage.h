#pragma once
// The index average (symbol 0): per day, the mean of the listed symbols' closes normalised to
// their latest close (100.00 = at their latest price) and of their volumes normalised to their
// average volume (100 = average trading).

#include <cstdint>
#include <vector>

#include "store/store.h"

namespace zem {

// Sums of one index computation, by DayIndex. The store's own scratch.
struct IndexSums {
    std::vector<std::int64_t> price = std::vector<std::int64_t>(kDays, 0);
    std::vector<std::int64_t> volume = std::vector<std::int64_t>(kDays, 0);
    std::vector<std::int32_t> count = std::vector<std::int32_t>(kDays, 0);
};

// Adds one symbol's record; false when it has no recent close or fewer than 10 days with data.
bool AddToIndex(const StockRecord& rec, int lastPos, IndexSums& sums);

// Writes the averages into the index record's days, clamped to what a record holds.
void StoreIndexDays(const IndexSums& sums, StockRecord& index);

}  // namespace zem
