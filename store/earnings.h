#pragma once
// The earnings file (file slot 14): per symbol a block of a "-" line, the symbol line, a "-"
// line and four lines of quarterly earnings. Grammar: docs/formats/earnings.md.

#include <array>
#include <cstdint>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr std::size_t kEarningsLineMax = 320;

// The four quarterly values of one value line in hundredths; a line whose four values are 0 is
// read as an annual figure spread over the quarters (v/4 - 2v/100, v/4, v/4, v/4 + 2v/100).
std::array<std::int16_t, 4> ParseEarningsValues(std::string_view line);

// The anchor date of the first value line: month * 100 + two-digit year.
std::int16_t ParseEpsDate(std::string_view line);

// Merges the earnings of the symbols in the cache window into their cached records (and a
// company name where the record's is blank), then selects currentSymbol again. Does nothing when
// it already ran for the current window (see ForgetEarningsWindow). A missing file appends
// "\nOpen Failed For EPS File : %s" to the log.
void LoadEarnings(Store& st);

}  // namespace zem
