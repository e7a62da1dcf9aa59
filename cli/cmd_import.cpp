// zem import: daily bars from CSV files into the stock files, through the import core that the
// historical data screen uses too. The update's status lines go to stdout as the log file
// receives them, then one line per symbol with the days stored and the rows skipped; the rows
// skipped and the files refused go to stderr.
#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "import/csvimport.h"
#include "store/access.h"
#include "store/paths.h"
#include "update/updatelog.h"

namespace zem::cli {

namespace {

using csvimport::CsvDateFormat;

// Prints the status lines that the log file receives (those beginning with ">" or "*").
class LogLinePrinter : public UpdateReporter {
  public:
    explicit LogLinePrinter(std::ostream& out) : out_(out) {}
    // Receives each status line of the import and echoes the log's lines to the command's stdout.
    void StatusLine(int, std::string_view line, bool overwrite) override {
        // Overwriting lines redraw a progress line and never reach the log, so they are dropped
        // along with any line not led by '>' or '*'.
        if (overwrite || line.empty() || (line[0] != '>' && line[0] != '*')) return;
        // Trailing blanks are cut before printing: "> Done   " is printed as "> Done".
        const auto end = line.find_last_not_of(' ');
        out_ << line.substr(0, end == std::string_view::npos ? 0 : end + 1) << '\n';
    }

  private:
    // Held by reference: the stream must outlive the printer, as the caller's out does in
    // RunImport.
    std::ostream& out_;
};

// Matches the word case-sensitively, so "ISO" is refused; on false, format is left as it was.
bool ParseDateFormat(const std::string& word, CsvDateFormat& format) {
    if (word == "auto")
        format = CsvDateFormat::kAuto;
    else if (word == "iso")
        format = CsvDateFormat::kIso;
    else if (word == "us")
        format = CsvDateFormat::kUs;
    else if (word == "eu")
        format = CsvDateFormat::kEu;
    else
        return false;
    return true;
}

}  // namespace

// Checks every option before opening the store, so a usage error returns kExitUsage without taking
// the workspace lock. Only after the lock and the write-mode check does it resolve --symbol,
// import and report.
int RunImport(const Args& args, std::ostream& out, std::ostream& err) {
    // The only names accepted; any other option is a usage error.
    static constexpr std::string_view kOptions[] = {"start",        "root",         "csv",
                                                    "symbol",       "date-format",  "date-column",
                                                    "close-column", "volume-column"};
    for (const std::string& name : args.Names()) {
        if (std::find(std::begin(kOptions), std::end(kOptions), name) == std::end(kOptions)) {
            err << "zem import: unknown option --" << name << '\n';
            return kExitUsage;
        }
    }
    // value_or("") turns a missing option and an empty value into the same refusal.
    for (const char* required : {"start", "csv"}) {
        if (args.Get(required).value_or("").empty()) {
            err << "zem import: --" << required << " is required\n";
            return kExitUsage;
        }
    }
    csvimport::ImportOptions options;
    // Without --date-format, the format keeps the default that ImportOptions gives it.
    if (const auto word = args.Get("date-format");
        word && !ParseDateFormat(*word, options.csv.format)) {
        err << "zem import: unknown date format " << *word << " (auto, iso, us or eu)\n";
        return kExitUsage;
    }
    // These options may be left out, but an option that is given without a value (Has true, Get
    // empty) is refused.
    for (const char* name : {"symbol", "date-column", "close-column", "volume-column"}) {
        if (args.Has(name) && args.Get(name)->empty()) {
            err << "zem import: --" << name << " needs a value\n";
            return kExitUsage;
        }
    }
    // Absent column options are passed to the import core as empty strings.
    options.csv.dateColumn = args.Get("date-column").value_or("");
    options.csv.closeColumn = args.Get("close-column").value_or("");
    options.csv.volumeColumn = args.Get("volume-column").value_or("");
    // --csv may be repeated; each path names a file or a directory.
    const std::vector<std::string> paths = args.GetAll("csv");
    if (std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return p.empty(); })) {
        err << "zem import: --csv needs a file or a directory\n";
        return kExitUsage;
    }

    Store st;
    // The lock lives until RunImport returns, so it covers the import and the report.
    WorkspaceLock lock;
    if (!OpenForCommand(st, args, /*colors=*/false, err, &lock, "zem import")) return kExitFailed;
    // Only kModeR allows writing the stock files; any other mode is a failure rather than a usage
    // error.
    if (st.dataMode != kModeR) {
        err << "zem import: Data Modification Not Available (the stock data is read-only)\n";
        return kExitFailed;
    }
    // SymbolNumber gives 0 for the index average and -1 for text that is neither a number in range
    // nor a ticker; both are refused, so only a stock gets imported bars.
    if (const auto symbolText = args.Get("symbol")) {
        options.symbol = SymbolNumber(st, *symbolText);
        if (options.symbol == 0) {
            err << "zem import: the index average (symbol 0) is computed from the stock list, "
                   "not imported\n";
            return kExitFailed;
        }
        if (options.symbol < 0) {
            err << "zem import: symbol " << *symbolText << " is not in the stock list "
                << SlotName(st, kStockList) << '\n';
            return kExitFailed;
        }
    }

    LogLinePrinter printer(out);
    // The printer receives status lines during the import, so they reach stdout before the
    // per-symbol report.
    const csvimport::ImportResult result = csvimport::ImportCsvFiles(st, paths, options, &printer);
    // Messages go to stderr even when the import succeeds.
    for (const std::string& line : result.messages) err << "zem import: " << line << '\n';
    if (result.anyWritten) {
        for (const std::string& line : csvimport::ReportLines(result)) out << line << '\n';
    }
    // A failed import exits with kExitFailed even when some symbols were written.
    return result.failed ? kExitFailed : kExitOk;
}

}  // namespace zem::cli
