/*
 * Imports daily bars from CSV files into the stock files by turning them into quote text and
 * running the store's own historical update over it. ImportCsvFiles expands the paths and reads
 * each file through ReadCsvBars into a FileSink. The sink resolves each row's symbol through the
 * shared Collection, whose SymbolFinder caches lookups, and keeps at most one close and volume per
 * day of the update window. When any day was kept, QuoteText writes fixed-column lines per symbol
 * in ring order. RunHistoricalUpdate then swaps the quote-file slot and the store's file system
 * for an overlay serving that text, and restores both afterwards. Messages and per-symbol reports
 * gather in the ImportResult, which ReportLines turns into one line per symbol.
 */
#include "import/csvimport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/paths.h"
#include "store/stockfiles.h"
#include "store/store.h"
#include "update/datestep.h"
#include "update/quoteupdate.h"
#include "update/updatejob.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem::csvimport {

namespace {

// Columns of the historical Dow Jones layout: date 0-9, close 32-41, volume 44-53.
constexpr std::size_t kCloseColumn = 32;
// QuoteLine pads with blanks up to these offsets; a date takes 8 characters and a close at most 7
// ("9999.99" ends at 39), so the padding never cuts a field.
constexpr std::size_t kVolumeColumn = 44;
// The quote-file slot names this run's quote text; the file itself is never opened.
constexpr const char* kQuoteTextName = "CSVQUOTE.DAT";
// Symbol texts of a file looked up in the stock list are remembered, up to this many.
constexpr std::size_t kMaxRememberedSymbols = 4096;
// Symbols not in the stock list named in the message that counts their rows.
constexpr std::size_t kMaxUnlistedNamed = 5;

// snprintf stops at 159 characters and ends the buffer with a terminator, so a longer result comes
// back cut short.
std::string Format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Every blank is dropped, not only those at the ends: " alv t " becomes "ALVT".
std::string Upper(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

struct Day {
    // ReadCsvBars refuses a close of 0, so a stored day always has a nonzero close, and 0 reliably
    // marks an empty slot.
    std::int32_t close = 0;  // 0: no row for the day yet
    std::int32_t volume = 0;
    // The date is kept so that QuoteLine can write it back; month and day (1..31) fit in 8 bits.
    std::int16_t year = 0;
    std::int8_t month = 0;
    std::int8_t day = 0;
};

struct Collected {
    SymbolReport report;
    // One slot per DayIndex of the ring; Keep fills a slot at most once.
    std::array<Day, kDays> days{};
};

// The days of the window of the update day: a date's DayIndex, or nothing.
class Window {
  public:
    // year_ is the update year in four digits, with 50 as the pivot passed to FourDigitYear.
    explicit Window(const Store& st) : st_(st), year_(FourDigitYear(st.sysYear, 50)) {}
    std::optional<int> DayIndexOf(const CsvBar& bar) const {
        // TradingDayOf sees only two year digits, so this check keeps centuries apart: with year_
        // 1994 only 1992..1995 pass, and 2094 is refused before it could pass as 94.
        if (bar.year < year_ - 2 || bar.year > year_ + 1) return std::nullopt;
        const TradingDay t = TradingDayOf(st_, bar.year % 100, bar.month, bar.day);
        if (!t.inWindow) return std::nullopt;
        return t.dayIndex;
    }

  private:
    const Store& st_;
    int year_;
};

// The stock-list number of a symbol text (any case; "ALVT.US" finds ALVT), or 0.
class SymbolFinder {
  public:
    explicit SymbolFinder(Store& st) : st_(st) {}
    // Misses are cached as 0 too, so an unlisted ticker repeated on many rows costs one scan of
    // the list.
    int Find(std::string_view text) {
        std::string key = Upper(text);
        if (key.empty()) return 0;
        if (const auto it = known_.find(key); it != known_.end()) return it->second;
        int n = Listed(key);
        // Only the part before the first dot is retried, and only when the whole text is not
        // listed: "ALVT.US" tries "ALVT.US", then "ALVT".
        if (n == 0 && key.find('.') != std::string::npos) n = Listed(key.substr(0, key.find('.')));
        // Past kMaxRememberedSymbols entries nothing more is cached, and each new text scans the
        // list again.
        if (known_.size() < kMaxRememberedSymbols) known_.emplace(std::move(key), n);
        return n;
    }

  private:
    // Scans symbols 1..stockCount by name only, comparing each search key upper-cased with
    // trailing blanks and NULs removed; a key longer than kSymbolLength can match none of them.
    int Listed(const std::string& key) {
        if (key.size() > kSymbolLength) return 0;
        for (int s = 1; s <= st_.stockCount; ++s) {
            SelectSymbol(st_, SelectMode::kNameOnly, s);
            std::string_view name = SearchKey(st_);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
                name.remove_suffix(1);
            if (Upper(name) == key) return s;
        }
        return 0;
    }
    Store& st_;
    std::map<std::string, int> known_;
};

// The name as the stock list holds it, trailing blanks and NULs removed, for reports and the
// "Issue:" lines.
std::string SymbolOf(Store& st, int n) {
    SelectSymbol(st, SelectMode::kNameOnly, n);
    std::string_view name = SearchKey(st);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    return std::string(name);
}

// What one import run keeps: the days of each symbol and the messages.
class Collection {
  public:
    Collection(Store& st, const ImportOptions& options, ImportResult& result)
        : st_(st), options_(options), result_(result), window_(st), finder_(st) {}

    Collected& Of(int n) {
        auto it = symbols_.find(n);
        if (it == symbols_.end()) {
            // A symbol's entry is made on its first row, good or bad, so a symbol whose rows were
            // all skipped still gets a report.
            it = symbols_.emplace(n, std::make_unique<Collected>()).first;
            it->second->report.number = n;
            it->second->report.symbol = SymbolOf(st_, n);
        }
        return *it->second;
    }
    void Keep(int n, const CsvBar& bar) {
        Collected& c = Of(n);
        // The window is checked before the repeat check, so a row outside the window counts only
        // as outside, however often its date recurs.
        const std::optional<int> d = window_.DayIndexOf(bar);
        if (!d) {
            ++c.report.outsideWindow;
            return;
        }
        Day& day = c.days[static_cast<std::size_t>(*d)];
        // The first row of a date wins; later rows of that date are counted as repeated, not
        // merged.
        if (day.close != 0) {
            ++c.report.repeatedDates;
            return;
        }
        day = {bar.close, bar.volume, static_cast<std::int16_t>(bar.year),
               static_cast<std::int8_t>(bar.month), static_cast<std::int8_t>(bar.day)};
        ++c.report.daysStored;
        if (bar.noVolume) ++c.report.noVolume;
    }
    // A message line about a row, or only a count once enough were shown.
    bool RowMessage(std::string line) {
        // The cap counts messages across all files of the run, since one Collection serves every
        // FileSink; a false return lets the sink count the row as unshown.
        if (rowMessages_ >= kMaxRowMessages) return false;
        ++rowMessages_;
        result_.messages.push_back(std::move(line));
        return true;
    }
    void Message(std::string line) { result_.messages.push_back(std::move(line)); }
    int Find(std::string_view text) { return finder_.Find(text); }
    const ImportOptions& options() const { return options_; }
    std::map<int, std::unique_ptr<Collected>>& symbols() { return symbols_; }

  private:
    Store& st_;
    const ImportOptions& options_;
    ImportResult& result_;
    Window window_;
    SymbolFinder finder_;
    std::map<int, std::unique_ptr<Collected>> symbols_;
    int rowMessages_ = 0;
};

// The rows of one file into the collection.
class FileSink : public RowSink {
  public:
    FileSink(Collection& c, std::string path, bool onlyFile)
        : c_(c), path_(std::move(path)), onlyFile_(onlyFile) {}

    // Without a symbol column, every row goes to one symbol: the one in the options, or else the
    // one the file's stem names ("data/ALVT.csv" gives "ALVT"). A false return makes ReadCsvBars
    // stop and return an empty refusal, so refusal_ is what Finish reports.
    bool Header(bool hasSymbolColumn) override {
        hasSymbolColumn_ = hasSymbolColumn;
        if (hasSymbolColumn) return true;
        fileSymbol_ = c_.options().symbol;
        if (fileSymbol_ > 0) return true;
        const std::string stem = std::filesystem::path(path_).stem().string();
        fileSymbol_ = c_.Find(stem);
        if (fileSymbol_ > 0) return true;
        refusal_ =
            "no Symbol column, and the file's name " + stem + " is not a symbol of the stock list";
        return false;
    }
    void Row(std::string_view symbol, const CsvBar& bar) override {
        const int n = SymbolNumber(symbol);
        // A row of -1 (another symbol than the one asked for) or 0 (unlisted, already counted by
        // SymbolNumber) is dropped. rowsRead_ counts rows handed to Keep, including those outside
        // the window or repeated.
        if (n > 0) {
            c_.Keep(n, bar);
            ++rowsRead_;
        }
    }
    void BadRow(std::int64_t line, std::string_view symbol, const std::string& reason) override {
        // With a symbol column, a bad row of an unlisted symbol is also counted among the unlisted
        // rows by SymbolNumber.
        const int n = hasSymbolColumn_ ? SymbolNumber(symbol) : fileSymbol_;
        if (n < 0) return;  // another symbol's row, left alone
        if (n > 0) ++c_.Of(n).report.rowsSkipped;
        ++badRows_;
        if (!c_.RowMessage(path_ + " line " + std::to_string(line) + ": " + reason +
                           "; row skipped"))
            ++unshown_;
    }

    // After the file: the counts of what was not shown row by row; false when it was refused.
    bool Finish(const std::string& refusal) {
        // The sink's own refusal from Header comes first, since ReadCsvBars returns an empty text
        // after a false Header.
        if (refusal_.empty()) refusal_ = refusal;
        if (!refusal_.empty()) {
            // With a single file a refusal ends the import; with several, the other files still go
            // on.
            c_.Message(path_ + ": " + refusal_ +
                       (onlyFile_ ? "; nothing written" : "; file skipped"));
            return false;
        }
        if (unshown_ > 0)
            c_.Message(path_ + ": " + std::to_string(unshown_) + " more rows skipped");
        if (unlistedRows_ > 0) {
            std::string names;
            for (const std::string& s : unlistedNames_) names += (names.empty() ? "" : ", ") + s;
            // Five kept names fill the list, so the ellipsis marks that more symbols may have gone
            // unnamed.
            if (unlistedRows_ > 0 && unlistedNames_.size() == kMaxUnlistedNamed) names += ", ...";
            c_.Message(path_ + ": " + std::to_string(unlistedRows_) +
                       " rows of symbols not in the stock list skipped (" + names + ")");
        }
        return true;
    }
    std::int64_t rowsRead() const { return rowsRead_; }
    std::int64_t badRows() const { return badRows_; }

  private:
    // The symbol a row goes to: > 0 a symbol of the list, -1 a row left alone (another symbol
    // than the one asked for), 0 a symbol not in the list (counted).
    int SymbolNumber(std::string_view symbol) {
        if (!hasSymbolColumn_) return fileSymbol_;
        const int n = c_.Find(symbol);
        const int wanted = c_.options().symbol;
        // With a symbol asked for, rows of every other symbol are left alone and not counted as
        // unlisted.
        if (wanted > 0) return n == wanted ? n : -1;
        if (n == 0) {
            ++unlistedRows_;
            // The upper-cased name is cut to 16 characters for the message; an empty symbol cell
            // is shown as "".
            const std::string name = Upper(symbol).substr(0, 16);
            if (unlistedNames_.size() < kMaxUnlistedNamed &&
                std::find(unlistedNames_.begin(), unlistedNames_.end(), name) ==
                    unlistedNames_.end())
                unlistedNames_.push_back(name.empty() ? "\"\"" : name);
        }
        return n;
    }

    Collection& c_;
    std::string path_;
    bool onlyFile_;
    bool hasSymbolColumn_ = false;
    int fileSymbol_ = 0;
    std::string refusal_;
    std::int64_t rowsRead_ = 0;
    std::int64_t badRows_ = 0;
    std::int64_t unshown_ = 0;
    std::int64_t unlistedRows_ = 0;
    std::vector<std::string> unlistedNames_;
};

// The files named: a directory's *.csv files (any case), in name order; others as they are.
std::vector<std::string> CsvFilesOf(const std::vector<std::string>& paths,
                                    std::vector<std::string>& emptyDirs) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        // A path that is not a directory, or whose kind cannot be found, is kept as given; a
        // missing one fails later as "cannot read".
        if (!std::filesystem::is_directory(path, ec)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inDir;
        // The extension is compared in lower case, so ".CSV" counts; if the directory cannot be
        // listed, ec ends the loop and it is reported as holding no .csv file.
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            std::string ext = entry.path().extension().string();
            for (char& ch : ext)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (ext == ".csv") inDir.push_back(entry.path().string());
        }
        // Sorted by full path in byte order, so "B.csv" comes before "a.csv".
        std::sort(inDir.begin(), inDir.end());
        if (inDir.empty()) emptyDirs.push_back(path);
        files.insert(files.end(), inDir.begin(), inDir.end());
    }
    return files;
}

std::string QuoteLine(const Day& day) {
    // Example: 1994-03-07, close 1234, volume 56 gives "03/07/94" padded to column 32, "12.34"
    // padded to column 44, then "56"; a close of 5 is written "0.05".
    std::string line = Format("%2.2d/%2.2d/%2.2d", day.month, day.day, day.year % 100);
    line.resize(kCloseColumn, ' ');
    line += Format("%d.%2.2d", day.close / 100, day.close % 100);
    line.resize(kVolumeColumn, ' ');
    line += std::to_string(day.volume);
    return line;
}

// Every symbol's days from the oldest of the ring to the update day.
std::string QuoteText(const Store& st, std::map<int, std::unique_ptr<Collected>>& symbols) {
    std::string text;
    for (const auto& [n, c] : symbols) {
        // Symbols with no stored day (all rows outside the window, or skipped) get no "Issue:"
        // block.
        if (c->report.daysStored == 0) continue;
        text += "Issue: " + c->report.symbol + "\r\n";
        // Rows are walked through DayIndexOfRow, so the lines come out in ring order rather than
        // slot order; symbols come out in stock-list number order, since the map is keyed by
        // number.
        for (int row = 0; row < kDays; ++row) {
            const Day& day = c->days[static_cast<std::size_t>(DayIndexOfRow(st, row))];
            if (day.close != 0) text += QuoteLine(day) + "\r\n";
        }
    }
    return text;
}

// The disk, except that the quote file of this run is the text made from the CSV files.
class QuoteTextOverlay : public FileSystem {
  public:
    QuoteTextOverlay(FileSystem& base, std::string path, std::string text)
        : base_(base), path_(std::move(path)), text_(std::move(text)) {}
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override {
        // Only a read of exactly path_ is served from text_, whatever maxBytes asks; Exists and
        // writes for that path still go to base_.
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

// Hands the status lines on and notes a stock file that could not be written.
class WatchingReporter : public UpdateReporter {
  public:
    explicit WatchingReporter(UpdateReporter* next) : next_(next) {}
    void StatusLine(int row, std::string_view line, bool overwrite) override {
        // Each line is passed on whether or not it marks a failure; next_ may be null, and then
        // lines are only watched.
        if (line.rfind("*** Write Failed", 0) == 0) writeFailed = true;
        if (next_ != nullptr) next_->StatusLine(row, line, overwrite);
    }
    void MarkerLine(int row) override {
        if (next_ != nullptr) next_->MarkerLine(row);
    }
    void StatsFieldChanged(StatsField field, std::string_view text) override {
        if (next_ != nullptr) next_->StatsFieldChanged(field, text);
    }
    bool writeFailed = false;

  private:
    UpdateReporter* next_;
};

void WriteImportHeader(Store& st, const std::string& csvName, UpdateLog& log) {
    // These header lines name a CSV source and the CSV file in place of the usual quote file name.
    log.Show(">>> ZEM/2 Automated Stock File Update");
    log.Show(">>> Update Type = HISTORICAL QUOTES ");
    log.Show(">>> Data Source = CSV FILE ");
    log.Show(">>> Quote File  = " + csvName + " ");
    log.Show(Format(">>> Stock List  = %s ", SlotName(st, kStockList).c_str()));
}

// The historical update over the quote text; false when a stock file was damaged or could not
// be written.
bool RunHistoricalUpdate(Store& st, const std::string& text, const std::string& csvName,
                         UpdateReporter* reporter) {
    const std::string savedQuoteName = st.fileNames[kQuoteFile];
    // The slot is renamed before SlotPath is called, so the overlay answers exactly the path the
    // update will read.
    st.fileNames[kQuoteFile] = kQuoteTextName;
    FileSystem* const previous = st.fs;
    // A store with no file system of its own reads through DefaultFileSystem underneath the
    // overlay.
    FileSystem& disk = previous != nullptr ? *previous : DefaultFileSystem();
    QuoteTextOverlay overlay(disk, SlotPath(st, kQuoteFile), text);
    // The overlay lives on this stack frame, so st.fs must be restored before returning, as is
    // done after EndUpdateJob.
    st.fs = &overlay;

    UpdateState u;
    WatchingReporter watcher(reporter);
    UpdateLog log(st, &watcher);
    // QuoteLine writes the historical Dow Jones columns, with volumes already in hundreds of
    // shares.
    ChooseUpdate(st, u, kHistoricalUpdate, kDowJones);  // volumes are already in hundreds
    u.runCount = 1;
    // The log is opened without truncation, so this run is appended after earlier entries.
    log.Open(/*truncate=*/false);
    log.ResetRows();
    WriteImportHeader(st, csvName, log);
    st.updateMode = 0;
    BeginQuoteUpdate(st, u, log);
    FinishQuoteUpdate(st, u, log);
    EndUpdateJob(st, u, log);
    st.fs = previous;
    st.fileNames[kQuoteFile] = savedQuoteName;
    // A stock file left as it was (damaged, or its rewrite failed) is a failure of the run.
    return !watcher.writeFailed && u.fileErrors == 0;
}

}  // namespace

ImportResult ImportCsvFiles(Store& st, const std::vector<std::string>& paths,
                            const ImportOptions& options, UpdateReporter* reporter) {
    ImportResult result;
    Collection collection(st, options, result);
    std::vector<std::string> emptyDirs;
    const std::vector<std::string> files = CsvFilesOf(paths, emptyDirs);
    for (const std::string& dir : emptyDirs) {
        // An empty directory marks the run failed, yet the files of the other paths are still
        // imported.
        result.messages.push_back("no .csv file in " + dir);
        result.failed = true;
    }
    std::int64_t rowsRead = 0, badRows = 0;
    for (const std::string& path : files) {
        std::error_code ec;
        std::ifstream in;
        // Opening is tried only for a regular file, so a directory or a missing path gets "cannot
        // read".
        if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
        if (!in.is_open()) {
            result.messages.push_back("cannot read " + path);
            result.failed = true;
            continue;
        }
        // Whether this is the only file is judged after directories are expanded.
        FileSink sink(collection, path, files.size() == 1);
        const std::string refusal = ReadCsvBars(in, options.csv, sink);
        if (!sink.Finish(refusal)) result.failed = true;
        rowsRead += sink.rowsRead();
        badRows += sink.badRows();
    }
    // Reports come out in stock-list number order, following the map's keys.
    for (const auto& [n, c] : collection.symbols()) result.symbols.push_back(c->report);

    const std::string names =
        files.size() == 1 ? files.front() : std::to_string(files.size()) + " files";
    const bool anyDay = std::any_of(result.symbols.begin(), result.symbols.end(),
                                    [](const SymbolReport& r) { return r.daysStored > 0; });
    if (!anyDay) {
        result.failed = true;
        // A repeated date needs an earlier stored day, so rows read with no day stored means each
        // row read fell outside the window.
        if (rowsRead > 0) {
            const CalendarDate last = DateOf(st, 0, st.sysDay, st.sysYear);
            result.messages.push_back("no row of " + names + " falls in the two years up to " +
                                      Format("%2.2d/%2.2d/%2.2d", last.month, last.day, last.year) +
                                      "; nothing written");
        } else if (badRows > 0) {
            result.messages.push_back("no row of " + names + " could be read; nothing written");
        } else if (result.messages.empty()) {
            // The generic message is added only when nothing else, such as a refusal or a "cannot
            // read", has been said.
            result.messages.push_back("no row of " + names + " could be imported; nothing written");
        }
        return result;
    }
    const std::string text = QuoteText(st, collection.symbols());
    // The log names the single file's path, or "N files" when there were several.
    if (!RunHistoricalUpdate(st, text, files.size() == 1 ? files.front() : names, reporter)) {
        result.failed = true;
        result.messages.push_back("a stock file was damaged or could not be written; the log file names it");
        // Reloads the cached records from the stock files; the return value is not checked.
        LoadCache(st);  // the records as their files still hold them
    }
    // Set once an update has run, even when it reported a failure.
    result.anyWritten = true;
    return result;
}

std::vector<std::string> ReportLines(const ImportResult& result) {
    std::vector<std::string> lines;
    for (const SymbolReport& r : result.symbols) {
        // One line per symbol, singular only for exactly 1: "ALVT: 1 day stored, 0 rows skipped, 2
        // outside the two years".
        std::string line = r.symbol + ": " + std::to_string(r.daysStored) +
                           (r.daysStored == 1 ? " day stored, " : " days stored, ") +
                           std::to_string(r.rowsSkipped) +
                           (r.rowsSkipped == 1 ? " row skipped" : " rows skipped");
        if (r.outsideWindow > 0)
            line += ", " + std::to_string(r.outsideWindow) + " outside the two years";
        if (r.repeatedDates > 0)
            line += ", " + std::to_string(r.repeatedDates) + " repeated dates (the first kept)";
        if (r.noVolume > 0)
            line += ", " + std::to_string(r.noVolume) + " without a volume (stored as 0)";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace zem::csvimport
