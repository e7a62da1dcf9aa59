#pragma once
// Read-only loading of other products' data files (data modes P, T and M) into the cache
// window. Layouts: docs/formats/foreign.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace zem {

inline constexpr std::size_t kHeaderBytesT = 24;  // mode T: a 24-byte header, name first
inline constexpr std::size_t kNameBytesT = 20;

// The closes and volumes of one data file by DayIndex, in hundredths of the file's units.
// The loader's own scratch (never the engine's work rows).
struct ForeignSeries {
    std::vector<std::int64_t> close = std::vector<std::int64_t>(kDays, 0);
    std::vector<std::int64_t> volume = std::vector<std::int64_t>(kDays, 0);
    std::string name;  // mode T: the header's first 20 bytes, the 20th NUL; else empty
};

// The number of fields per record: 7 in mode P, 6 in mode T; in mode M 5 when the listed field
// count is 5, else 7.
int ForeignFields(int dataMode, int listedFields);

// Decodes every record of a data file whose date lies in the window of the store's calendar.
// A later record for the same day replaces an earlier one; a short last record is dropped.
ForeignSeries DecodeForeignFile(std::string_view bytes, int dataMode, int fields, const Store& st);

// When most days with a close have volumes without hundredths the file counted whole units:
// every volume is divided by 100.
void ScaleWholeVolumes(ForeignSeries& series);

// Writes the days into rec: closes clamped to 0..9999.99, volumes to what volCents holds.
void ComposeForeignDays(const ForeignSeries& series, StockRecord& rec);

// Fills the cache window from the data files (after the stock list was read). 0.
int LoadForeignCache(Store& st);

}  // namespace zem
