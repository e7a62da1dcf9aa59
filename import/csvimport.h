#pragma once
// Importing CSV files of daily bars into the stock files: the rows of each file are read as a
// stream, and for every symbol only the first row of each day of the two-year window is kept
// (at most 520 days a symbol, whatever the files' length); the rest is counted. The days kept
// become the lines of a historical quote text (one "Issue:" line per symbol, then
// "mm/dd/yy close volume" in the historical Dow Jones columns), which the historical update
// reads as it reads any quote file: each symbol's span between its first and last quoted day is
// replaced, and the run's status lines go to the log file. Shared by `zem import` and the
// historical data screen.

#include <cstdint>
#include <string>
#include <vector>

#include "import/csvbars.h"

namespace zem {

struct Store;
class UpdateReporter;

namespace csvimport {

struct ImportOptions {
    CsvOptions csv;
    // The stock-list number that every row goes to, or (in a file with a symbol column) the only
    // one kept. 0: each row's symbol column names it, else the file's name (ALVT.csv).
    int symbol = 0;
};

struct SymbolReport {
    int number = 0;
    std::string symbol;
    int daysStored = 0;
    std::int64_t rowsSkipped = 0;    // rows that could not be read, rows of weekend dates
    std::int64_t outsideWindow = 0;  // rows dated outside the two years up to the update day
    std::int64_t repeatedDates = 0;  // later rows of a date already read (the first one wins)
    std::int64_t noVolume = 0;       // days stored with volume 0 as their volume was empty
};

struct ImportResult {
    // Refusals, skipped rows (the first few dozen, then one count a file) and why nothing was
    // written; each a line of its own, without a program name.
    std::vector<std::string> messages;
    std::vector<SymbolReport> symbols;  // every symbol some row went to, in stock-list order
    bool failed = false;      // a file was refused or unreadable, nothing was written, or a
                              // stock file could not be written
    bool anyWritten = false;  // the update ran and stored days
};

// Reads every file of paths (a directory stands for its *.csv files) and stores their days.
// The status lines of the update go to reporter when it is not null.
ImportResult ImportCsvFiles(Store& st, const std::vector<std::string>& paths,
                            const ImportOptions& options, UpdateReporter* reporter);

// One line per symbol: "ALVT: 520 days stored, 2 rows skipped" and the other counts that are
// not zero.
std::vector<std::string> ReportLines(const ImportResult& result);

// The most bad-row lines one import shows before it only counts them.
inline constexpr int kMaxRowMessages = 30;

}  // namespace csvimport
}  // namespace zem
