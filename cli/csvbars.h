#pragma once
// Daily bars from a CSV file as data providers write them: a header row, then one day per row.
// The Date, Close and Volume columns are found by name (any case); Open, High, Low, Adj Close
// and any other column are ignored. Dates are ISO (YYYY-MM-DD, a time after it ignored) or US
// (MM/DD/YYYY), or European (DD/MM/YYYY, DD.MM.YYYY) when asked for.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace zem::cli {

enum class CsvDateFormat { kAuto, kIso, kUs, kEu };

struct CsvBar {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    std::int32_t close = 0;   // hundredths, 1 .. 999999
    std::int32_t volume = 0;  // hundreds of shares (as the stock files keep it), 0 .. 9999999
};

struct CsvBadRow {
    int line = 0;  // counted from 1, the header being line 1
    std::string reason;
};

struct CsvBars {
    std::string refusal;  // why the whole file is refused; empty when it was read
    std::vector<CsvBar> bars;
    std::vector<CsvBadRow> badRows;
    int outsideYears = 0;  // rows of years that keep() passed over
};

// Reads the rows of in. keep(year) says whether a row of that four-digit year is wanted; rows
// of other years are only counted, so the memory held depends on the years kept, not on the
// file's length. A row that cannot be read is reported with its line number and skipped.
CsvBars ReadCsvBars(std::istream& in, CsvDateFormat format,
                    const std::function<bool(int year)>& keep);

}  // namespace zem::cli
