#pragma once
// Daily bars from a CSV file as data providers write them: a header row, then one day per row.
// The date, close and volume columns are found by name (any case, with or without <...>
// brackets: Date, Close or Close/Last, Volume or Vol) or by the names given; a Symbol or Ticker
// column names each row's symbol. Open, High, Low, Adj Close and other columns are ignored.
// Separators: a comma, or a semicolon or tab when the header holds no comma; where the
// separator is not a comma, a comma in a number is its decimal mark. Numbers may carry a "$",
// blanks and thousands separators. Dates: YYYY-MM-DD (a time after it ignored), YYYYMMDD,
// DD.MM.YYYY, and MM/DD/YYYY (or DD/MM/YYYY when asked for), with two-digit years allowed.
//
// The reader holds one line at a time: every row is handed to a RowSink as it is read, so the
// caller decides what to keep.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace zem::csvimport {

enum class CsvDateFormat { kAuto, kIso, kUs, kEu };

struct CsvOptions {
    CsvDateFormat format = CsvDateFormat::kAuto;
    // Column names that replace the usual ones (any case); empty: the usual names.
    std::string dateColumn, closeColumn, volumeColumn;
};

struct CsvBar {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    std::int32_t close = 0;   // hundredths, 1 .. 999999
    std::int32_t volume = 0;  // hundreds of shares (as the stock files keep it), 0 .. 9999999
    bool noVolume = false;    // the volume cell was empty or "null": stored as 0
};

class RowSink {
  public:
    virtual ~RowSink() = default;
    // After the header row: whether the file has a symbol column. False stops the reading.
    virtual bool Header(bool hasSymbolColumn) = 0;
    // A row that was read; symbol is empty when the file has no symbol column.
    virtual void Row(std::string_view symbol, const CsvBar& bar) = 0;
    // A row that cannot be read. line counts from 1, the header being line 1.
    virtual void BadRow(std::int64_t line, std::string_view symbol, const std::string& reason) = 0;
};

// Reads every row of in into sink. Returns why the whole file is refused (no header, no date
// or close column, an empty file), or an empty text when it was read.
std::string ReadCsvBars(std::istream& in, const CsvOptions& options, RowSink& sink);

// The day of the week of a calendar date: 1 Monday .. 7 Sunday.
int Weekday(int year, int month, int day);

}  // namespace zem::csvimport
