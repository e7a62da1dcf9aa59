#include "update/quoteupdate.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

#include "store/access.h"
#include "store/filesystem.h"
#include "store/paths.h"
#include "store/stockfiles.h"
#include "update/batchedwrites.h"
#include "update/quotereader.h"

namespace zem {

namespace {

constexpr std::int32_t kMaxVolumeStored = 9999999;

std::string Format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

bool IsHistoricalRun(const UpdateState& u) {
    return u.quoteSource == kDowJonesHistorical || u.quoteSource == kCompuServeHistorical;
}

std::string SymbolText(const StockRecord& rec) {
    return std::string(rec.symbol, strnlen(rec.symbol, sizeof rec.symbol));
}

int LastOfWindow(const Store& st) {
    return std::min(st.cacheFirst + st.cacheSize - 1, st.stockCount);
}

void ClearQuoteTable(UpdateState& u) { u.quoteTable.assign(kDays + 1, QuoteEntry{}); }

void ShowStatistics(const Store& st, UpdateState& u, UpdateLog& log, int processed) {
    log.SetField(StatsField::kLeftUpper, Format("Stocks Updated   = %d   ", u.stocksUpdated));
    if (IsHistoricalRun(u))
        log.SetField(StatsField::kLeftLower, Format("Days Updated     = %d   ", u.daysUpdated));
    else
        log.SetField(StatsField::kLeftLower, Format("Stocks Processed = %d   ", processed));
    log.SetField(StatsField::kRightUpper, Format("Total Errors     = %d   ", u.totalErrors));
    log.SetField(StatsField::kRightLower, Format("Total Stocks     = %d   ", st.stockCount));
}

// The stock file's name as the start list gives the data directory.
std::string StockFileShownName(const Store& st, const StockRecord& rec) {
    return DirectorySlotName(st, kDataDir) +
           SymbolStem(std::string_view(rec.symbol, kSymbolLength)) + ".DAT";
}

void CountFileError(UpdateState& u, UpdateLog& log) {
    ++u.fileErrors;
    ++u.totalErrors;
    log.SetField(StatsField::kRightUpper, Format("Total Errors     = %d   ", u.totalErrors));
}

// Writes the WorkRecord of the current symbol; a file that cannot be written stays as it was
// and the run goes on, with a line saying so.
void WriteRecord(Store& st, UpdateState& u, UpdateLog& log) {
    if (StockFileDamaged(st, *st.curRecord)) {
        // Its file could not be read whole: the record holds a blank, not the user's data.
        log.Show(Format("*** Stock File Damaged, Not Updated : %s",
                        StockFileShownName(st, *st.curRecord).c_str()));
        CountFileError(u, log);
        return;
    }
    if (WriteStockFile(st) != 0) {
        log.Show(Format("*** Write Failed For Stock File Of Symbol %s ",
                        SymbolText(*st.curRecord).c_str()));
        CountFileError(u, log);
    }
}

// The quote file is read as a stream, a piece at a time: it may be of any size. Only a regular
// file is read (a device or a pipe would never end).
std::shared_ptr<std::FILE> OpenQuoteFile(const std::string& path) {
    if (path.empty()) return nullptr;
    std::size_t size = 0;
    const int fd = disk::OpenRegularFile(path, &size);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<std::FILE>(file, [](std::FILE* f) { std::fclose(f); });
}

bool ReadsTheDisk(FileSystem& fs) {
    return typeid(fs) == typeid(DiskFileSystem) || typeid(fs) == typeid(BatchedDiskWrites);
}

void StartPass(Store& st, UpdateState& u, UpdateLog& log) {
    u.quoteFile.reset();  // the pass before is over
    u.quoteBytes.clear();
    ShowStatistics(st, u, log, std::min(st.cacheFirst - 1, st.stockCount));
    ClearQuoteTable(u);
    if (st.cacheFirst > st.stockCount) {
        if (st.stockCount < st.cacheSize) {
            st.cacheFirst = 1;
            st.currentSymbol = 1;
        }
        log.Show(">>> End of Update");
        u.phase = RunPhase::kOver;
        return;
    }
    const std::string path = SlotPath(st, kQuoteFile);
    FileSystem& fs = st.fs != nullptr ? *st.fs : DefaultFileSystem();
    bool opened = false;
    if (ReadsTheDisk(fs)) {
        u.quoteFile = OpenQuoteFile(path);
        opened = u.quoteFile != nullptr;
    } else if (!path.empty()) {
        // A file system the caller put in place (the quote text of an import) gives the file
        // whole; it holds it in memory already.
        std::optional<std::string> bytes = fs.ReadFile(path, SIZE_MAX);
        opened = bytes.has_value();
        if (opened) u.quoteBytes = std::move(*bytes);
    }
    if (!opened) {
        log.Show(Format(">>> Open Failed For Quote File: %s", SlotName(st, kQuoteFile).c_str()));
        u.openFailed = true;
        u.phase = RunPhase::kOver;
        return;
    }
    if (u.firstWindow) {
        u.collectKey.fill(' ');
        u.firstWindow = false;
    }
    StartQuotePass(u);
    u.phase = RunPhase::kReading;
}

void RunHoliday(Store& st, UpdateState& u, UpdateLog& log) {
    log.Show(">>> Holiday Stock File Update In Progress");
    int errorsShown = u.fileErrors;
    for (int n = 1; n <= st.stockCount; ++n) {
        const std::string progress =
            Format("... Setting Price and Volume To Zero For Symbol %d    ", n);
        // A progress line never draws over a line that reported a stock file left as it was.
        if (n == 1 || u.fileErrors != errorsShown)
            log.Show(progress);
        else
            log.Overwrite(progress);
        errorsShown = u.fileErrors;
        if (SelectSymbol(st, SelectMode::kLoad, n) < 0) continue;
        st.workRecord.closeWhole[u.updateFirst] = 0;
        st.workRecord.volCents[u.updateFirst] = 0;
        StoreRecord(st, n);
        WriteRecord(st, u, log);
    }
    log.Show(">>> End of Holiday Update");
    u.phase = RunPhase::kOver;
}

// --- Daily ---

void OnDailyQuote(const Store& st, UpdateState& u, UpdateLog& log, const QuoteEvent& e) {
    QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(e.slot)];
    if (entry.close != -1) return;  // the first quote of a symbol in the file wins
    ++u.stocksUpdated;
    entry.volume = e.volume;
    entry.close = e.close;
    ShowStatistics(st, u, log, LastOfWindow(st));
    const int n = st.cacheFirst + e.slot - 1;
    const StockRecord& rec = st.cache[static_cast<std::size_t>((n - 1) % st.cacheSize)];
    log.Show(Format(">>> CLOSE=%d.%2.2d VOLUME=%ld SYMBOL=%s ", e.close / 100, e.close % 100,
                    static_cast<long>(e.volume), SymbolText(rec).c_str()));
}

// A quote of a day after the update day: not stored, and the symbol's update day keeps what it
// holds (its last write-back leaves it alone unless the file also quotes the update day).
void OnLaterQuote(const Store& st, UpdateState& u, UpdateLog& log, int slot) {
    QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(slot)];
    if (entry.later) return;  // told once per symbol
    entry.later = true;
    ++u.laterQuotes;
    ++u.symbolErrors;
    ++u.totalErrors;
    const int n = st.cacheFirst + slot - 1;
    const StockRecord& rec = st.cache[static_cast<std::size_t>((n - 1) % st.cacheSize)];
    log.Show(Format("*** Symbol=%s Quoted After Update Day : Step The Date First ",
                    SymbolText(rec).c_str()));
    log.SetField(StatsField::kRightUpper, Format("Total Errors     = %d   ", u.totalErrors));
}

// The close and volume of day d from the record: (close in hundredths, volume).
std::pair<std::int32_t, std::int32_t> DayOf(const StockRecord& rec, int d) {
    return {CloseOf(rec, d), VolumeOf(rec, d)};
}

int PreviousDay(int d) { return d == 0 ? kDays - 1 : d - 1; }

void EndDailyPass(Store& st, UpdateState& u, UpdateLog& log) {
    log.Show(Format(">>> End Of File:  Updates = %d/%d,  Errors = %d ", u.stocksUpdated,
                    LastOfWindow(st), u.totalErrors));
    st.dataChanged = 1;
    const int last = LastOfWindow(st);
    if (u.quoteVariant == 1) {
        for (int n = st.cacheFirst; n <= last; ++n) {
            QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(n - st.cacheFirst + 1)];
            entry.volume /= 100;
        }
    }
    log.Show("... Writing Updated Stock Files To Disk");
    u.writeNext = st.cacheFirst;
    u.phase = RunPhase::kWriting;
}

// The update day of symbol n from the quote table.
void WriteBackSymbol(Store& st, UpdateState& u, UpdateLog& log, int n) {
    const QuoteEntry entry = u.quoteTable[static_cast<std::size_t>(n - st.cacheFirst + 1)];
    log.SetField(StatsField::kLeftLower, Format("Stocks Processed = %d   ", n));
    // Quoted only for a later day: the update day keeps its data, and its file is not written.
    if (entry.close == -1 && entry.later) return;
    if (SelectSymbol(st, SelectMode::kLoad, n) < 0) return;
    const int d = u.updateFirst;
    StockRecord& rec = st.workRecord;
    rec.closeWhole[d] = 0;
    rec.volCents[d] = 0;
    std::int32_t close = entry.close;
    std::int32_t volume = entry.volume;
    if (close == -1 && u.stocksUpdated > 0)
        log.Show(Format(">** Symbol=%s Not Updated ", SymbolText(rec).c_str()));
    if (close == 0) {
        // Quoted without trading: the day repeats the last close before it.
        std::tie(close, volume) = DayOf(rec, PreviousDay(d));
        if (close == 0) std::tie(close, volume) = DayOf(rec, PreviousDay(PreviousDay(d)));
    }
    close = std::clamp(close, 0, kMaxClose);
    volume = std::clamp(volume, 0, kMaxVolumeStored);
    SetDay(rec, d, close, volume);
    StoreRecord(st, n);
    WriteRecord(st, u, log);
}

// One symbol of the window written back per call; after the last, the next window's pass.
void WriteBackNext(Store& st, UpdateState& u, UpdateLog& log) {
    if (u.writeNext <= LastOfWindow(st)) {
        WriteBackSymbol(st, u, log, u.writeNext);
        ++u.writeNext;
        return;
    }
    st.cacheFirst += st.cacheSize;
    st.loadedSymbol = st.cacheFirst;
    if (st.cacheFirst <= st.stockCount) LoadCache(st);
    StartPass(st, u, log);
}

// --- Historical ---

void OnHistoricalDay(UpdateState& u, UpdateLog& log, const QuoteEvent& e) {
    QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(e.day)];
    if (entry.close != -1) return;  // the first quote of a day wins
    ++u.daysUpdated;
    entry.volume = e.volume;
    entry.close = e.close;
    entry.carry = e.carry;
    log.Show(Format(">>> DAY=%3.3d  VOLUME=%ld  CLOSE=%d.%2.2d ", e.day + 1,
                    static_cast<long>(e.volume), e.close / 100, e.close % 100));
}

// Replaces the span of days between the first and the last quoted day of the collected symbol.
void WriteCollectedSymbol(Store& st, UpdateState& u, UpdateLog& log) {
    if (u.daysUpdated <= 0 || u.collectSymbol <= 0) return;
    if (SelectSymbol(st, SelectMode::kLoad, u.collectSymbol) < 0) return;
    StockRecord& rec = st.workRecord;
    auto dayOfStep = [](int k) { return k > kDays - 1 ? k - kDays : k; };
    int lo = -1;
    int hi = -1;
    int k = u.updateFirst;
    for (int steps = 0; steps <= kDays; ++steps, ++k) {
        const int d = dayOfStep(k);
        QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(d)];
        if (entry.close >= 0) {
            if (lo < 0) lo = k;
            hi = k;
            if (u.quoteVariant == 1) entry.volume /= 100;
        }
        if (d == u.updateLast) break;
    }
    for (k = lo; lo >= 0 && k <= hi; ++k) {
        const int d = dayOfStep(k);
        rec.closeWhole[d] = 0;
        rec.volCents[d] = 0;
        const QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(d)];
        if (entry.carry) {
            // No trading: the close carries forward from the day before, as now written.
            std::int32_t close = CloseOf(rec, PreviousDay(d));
            if (close == 0) close = CloseOf(rec, PreviousDay(PreviousDay(d)));
            SetDay(rec, d, close, 0);
        } else if (entry.close >= 0) {
            SetDay(rec, d, std::clamp(entry.close, 0, kMaxClose),
                   std::clamp(entry.volume, 0, kMaxVolumeStored));
        }
    }
    StoreRecord(st, u.collectSymbol);
    WriteRecord(st, u, log);
    st.dataChanged = 0;
    u.totalDays += u.daysUpdated;
    ++u.stocksUpdated;
    log.SetField(StatsField::kLeftUpper, Format("Stocks Updated   = %d   ", u.stocksUpdated));
    log.SetField(StatsField::kLeftLower, Format("Days Updated     = %d   ", u.daysUpdated));
    log.SetField(StatsField::kRightUpper, Format("Total Errors     = %d   ", u.totalErrors));
    log.Show(">>> End Of Data For Symbol ");
    log.Show(Format(">>> Days Updated = %d   ", u.daysUpdated));
    log.Show(Format(">>> Errors       = %d   ", u.symbolErrors));
}

void OnSymbolChange(Store& st, UpdateState& u, UpdateLog& log) {
    WriteCollectedSymbol(st, u, log);
    ClearQuoteTable(u);
    u.daysUpdated = 0;
    u.symbolErrors = 0;
    u.fieldError = 0;
    u.collectSymbol = 0;
    u.collectKey.fill(' ');  // else a later return of this symbol books its days elsewhere
}

void EndHistoricalRun(Store& st, UpdateState& u, UpdateLog& log) {
    WriteCollectedSymbol(st, u, log);
    u.quoteBytes.clear();
    u.quoteFile.reset();
    u.lineNumber = 0;
    log.Show(Format(">>> Total Days Updated = %d   ", u.totalDays));
    log.Show(Format(">>> Total Errors       = %d   ", u.totalErrors));
    log.Show(Format(">>> Stocks Updated     = %d/%d   ", u.stocksUpdated, st.stockCount));
    u.phase = RunPhase::kOver;
}

}  // namespace

int WrapDayIndex(int day) {
    if (day < 0) return day + kDays;
    if (day > kDays - 1) return day - kDays;
    return day;
}

void BeginQuoteUpdate(Store& st, UpdateState& u, UpdateLog& log) {
    u.lineNumber = 0;
    u.recordStart = 0;
    u.carrySymbol = 0;
    u.collectSymbol = 0;
    u.quoteSymbol = 0;
    u.firstWindow = true;
    st.currentSymbol = 0;
    u.updateFirst = std::clamp(WrapDayIndex(u.updateFirst), 0, kDays - 1);
    u.updateLast = std::clamp(WrapDayIndex(u.updateLast), 0, kDays - 1);
    ClearQuoteTable(u);
    if (u.quoteSource == kHolidayRun) {
        RunHoliday(st, u, log);
        return;
    }
    if (!IsHistoricalRun(u) && st.cacheFirst != 1 && st.stockCount > 0) {
        // The passes of a daily run begin with the window that holds symbol 1.
        st.cacheFirst = 1;
        LoadCache(st);
    }
    StartPass(st, u, log);
}

bool NextQuoteLine(Store& st, UpdateState& u, UpdateLog& log) {
    if (u.phase == RunPhase::kWriting) {
        WriteBackNext(st, u, log);
        return u.Running();
    }
    if (u.phase != RunPhase::kReading) return false;
    const QuoteEvent e = ReadQuoteStep(st, u, log);
    const bool historical = IsHistoricalRun(u);
    switch (e.kind) {
        case QuoteEventKind::kIgnored:
            break;
        case QuoteEventKind::kDailyQuote:
            OnDailyQuote(st, u, log, e);
            break;
        case QuoteEventKind::kDailyVolumeError: {
            QuoteEntry& entry = u.quoteTable[static_cast<std::size_t>(e.slot)];
            entry = QuoteEntry{0, e.close, false, entry.later};
            break;
        }
        case QuoteEventKind::kDailyLaterQuote:
            OnLaterQuote(st, u, log, e.slot);
            break;
        case QuoteEventKind::kHistoricalDay:
            OnHistoricalDay(u, log, e);
            break;
        case QuoteEventKind::kSymbolChange:
            OnSymbolChange(st, u, log);
            break;
        case QuoteEventKind::kEndOfFile:
            if (historical)
                EndHistoricalRun(st, u, log);
            else
                EndDailyPass(st, u, log);
            break;
    }
    return u.Running();
}

void FinishQuoteUpdate(Store& st, UpdateState& u, UpdateLog& log) {
    while (NextQuoteLine(st, u, log)) {
    }
}

}  // namespace zem
