// zem import: daily bars from a CSV file into one symbol's stock file. The bars become the
// lines of a historical quote file (one "Issue:" symbol line, then "mm/dd/yy close volume" in
// the historical Dow Jones columns), which the historical update reads as it reads any quote
// file: days outside the two-year window are ignored, the span between the first and the last
// quoted day is replaced, and the run's status lines go to the log file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/csvbars.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/paths.h"
#include "update/datestep.h"
#include "update/quoteupdate.h"
#include "update/updatejob.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem::cli {

namespace {

// Columns of the historical Dow Jones layout: date 0-9, close 32-41, volume 44-53.
constexpr std::size_t kCloseColumn = 32;
constexpr std::size_t kVolumeColumn = 44;
// The quote-file slot names this run's quote text; the file itself is never opened.
constexpr const char* kQuoteTextName = "CSVQUOTE.DAT";

std::string Format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Prints the status lines that the log file receives (those beginning with ">" or "*").
class LogLinePrinter : public UpdateReporter {
  public:
    explicit LogLinePrinter(std::ostream& out) : out_(out) {}
    void StatusLine(int, std::string_view line, bool overwrite) override {
        if (overwrite || line.empty() || (line[0] != '>' && line[0] != '*')) return;
        if (line.rfind("*** Write Failed", 0) == 0) writeFailed = true;
        const auto end = line.find_last_not_of(' ');
        out_ << line.substr(0, end == std::string_view::npos ? 0 : end + 1) << '\n';
    }
    bool writeFailed = false;

  private:
    std::ostream& out_;
};

// The disk, except that the quote file of this run is the text made from the CSV file.
class QuoteTextOverlay : public FileSystem {
  public:
    QuoteTextOverlay(FileSystem& base, std::string path, std::string text)
        : base_(base), path_(std::move(path)), text_(std::move(text)) {}
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override {
        if (path == path_) return text_;
        return base_.ReadFile(path, maxBytes);
    }
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
        return base_.WriteFileAtomic(path, bytes);
    }
    bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) override {
        return base_.AppendFile(path, bytes, truncate);
    }
    bool Exists(const std::string& path) override { return base_.Exists(path); }

  private:
    FileSystem& base_;
    std::string path_;
    std::string text_;
};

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

std::string QuoteLine(const CsvBar& bar) {
    std::string line = Format("%2.2d/%2.2d/%2.2d", bar.month, bar.day, bar.year % 100);
    line.resize(kCloseColumn, ' ');
    line += Format("%d.%2.2d", bar.close / 100, bar.close % 100);
    line.resize(kVolumeColumn, ' ');
    line += std::to_string(bar.volume);
    return line;
}

std::string QuoteText(std::string_view symbol, const CsvBars& csv) {
    std::string text = "Issue: " + std::string(symbol) + "\r\n";
    for (const CsvBar& bar : csv.bars) text += QuoteLine(bar) + "\r\n";
    return text;
}

void WriteImportHeader(Store& st, const std::string& csvName, UpdateLog& log) {
    log.Show(">>> ZEM/2 Automated Stock File Update");
    log.Show(">>> Update Type = HISTORICAL QUOTES ");
    log.Show(">>> Data Source = CSV FILE ");
    log.Show(">>> Quote File  = " + csvName + " ");
    log.Show(Format(">>> Stock List  = %s ", SlotName(st, kStockList).c_str()));
}

}  // namespace

int RunImport(const Args& args, std::ostream& out, std::ostream& err) {
    static constexpr std::string_view kOptions[] = {"start", "root", "csv", "symbol",
                                                    "date-format"};
    for (const std::string& name : args.Names()) {
        if (std::find(std::begin(kOptions), std::end(kOptions), name) == std::end(kOptions)) {
            err << "zem import: unknown option --" << name << '\n';
            return kExitUsage;
        }
    }
    for (const char* required : {"start", "csv", "symbol"}) {
        if (args.Get(required).value_or("").empty()) {
            err << "zem import: --" << required << " is required\n";
            return kExitUsage;
        }
    }
    CsvDateFormat format = CsvDateFormat::kAuto;
    if (const auto word = args.Get("date-format"); word && !ParseDateFormat(*word, format)) {
        err << "zem import: unknown date format " << *word << " (auto, iso, us or eu)\n";
        return kExitUsage;
    }
    const std::string csvName = *args.Get("csv");
    std::error_code ec;
    std::ifstream csvFile;
    if (std::filesystem::is_regular_file(csvName, ec)) csvFile.open(csvName, std::ios::binary);
    if (!csvFile.is_open()) {
        err << "zem import: cannot read " << csvName << '\n';
        return kExitFailed;
    }

    Store st;
    WorkspaceLock lock;
    if (!OpenForCommand(st, args, /*colors=*/false, err, &lock, "zem import")) return kExitFailed;
    if (st.dataMode != kModeR) {
        err << "zem import: Data Modification Not Available (the stock data is read-only)\n";
        return kExitFailed;
    }
    const std::string symbolText = *args.Get("symbol");
    const int n = SymbolNumber(st, symbolText);
    if (n == 0) {
        err << "zem import: the index average (symbol 0) is computed from the stock list, not "
               "imported\n";
        return kExitFailed;
    }
    if (n < 0) {
        err << "zem import: symbol " << symbolText << " is not in the stock list "
            << SlotName(st, kStockList) << '\n';
        return kExitFailed;
    }
    SelectSymbol(st, SelectMode::kNameOnly, n);
    const std::string symbol = Trimmed(std::string_view(st.searchKey.data(), kSymbolLength));

    // Only the years of the two-year window (and the one after, for early January) are kept;
    // the update decides day by day.
    const int year = FourDigitYear(st.sysYear, 50);
    const CsvBars csv =
        ReadCsvBars(csvFile, format, [year](int y) { return y >= year - 2 && y <= year + 1; });
    if (!csv.refusal.empty()) {
        err << "zem import: " << csvName << ": " << csv.refusal << "; nothing written\n";
        return kExitFailed;
    }
    for (const CsvBadRow& bad : csv.badRows) {
        err << "zem import: " << csvName << " line " << bad.line << ": " << bad.reason
            << "; row skipped\n";
    }
    if (csv.bars.empty() && csv.outsideYears == 0) {
        err << "zem import: no row of " << csvName << " could be read; nothing written\n";
        return kExitFailed;
    }

    st.fileNames[kQuoteFile] = kQuoteTextName;
    FileSystem* const previous = st.fs;
    FileSystem& disk = previous != nullptr ? *previous : DefaultFileSystem();
    QuoteTextOverlay overlay(disk, SlotPath(st, kQuoteFile), QuoteText(symbol, csv));
    st.fs = &overlay;

    UpdateState u;
    LogLinePrinter printer(out);
    UpdateLog log(st, &printer);
    ChooseUpdate(st, u, kHistoricalUpdate, kDowJones);  // volumes are already in hundreds
    u.runCount = 1;
    log.Open(/*truncate=*/false);
    log.ResetRows();
    WriteImportHeader(st, csvName, log);
    st.updateMode = 0;
    BeginQuoteUpdate(st, u, log);
    FinishQuoteUpdate(st, u, log);
    EndUpdateJob(st, u, log);
    st.fs = previous;

    // A stock file left as it was (damaged, or its rewrite failed) is a failure of the run.
    if (printer.writeFailed || u.fileErrors > 0) return kExitFailed;
    if (u.totalDays == 0) {
        const CalendarDate last = DateOf(st, 0, st.sysDay, st.sysYear);
        err << "zem import: no row of " << csvName << " falls in the two years up to "
            << Format("%2.2d/%2.2d/%2.2d", last.month, last.day, last.year)
            << "; nothing written\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace zem::cli
