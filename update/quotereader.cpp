/*
 * Reads a quote file one line at a time and turns each line into a QuoteEvent for the caller to
 * apply. ReadQuoteStep shows the line, finds its first non-blank, drops blank and chatter lines,
 * and passes symbol and data lines to the daily or historical readers chosen by u.quoteSource.
 * Those readers look symbols up through indexes of the cache or names window, place dates in the
 * ring of the SystemDate, and parse prices and volumes from fixed columns. State carried from line
 * to line lives in UpdateState; StartQuotePass resets it before a run of ReadQuoteStep calls that
 * ends at kEndOfFile.
 */
#include "update/quotereader.h"

#include <cstdio>
#include <cstring>

#include "store/access.h"
#include "store/stockfiles.h"

namespace zem {

namespace {

// These are the days before each month in a common year; PlaceDate adds the leap day itself, only
// for months after February.
constexpr int kCumulativeDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Volumes that read larger than this are clamped to it.
constexpr std::int32_t kMaxVolumeRead = 9999999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int Digit(char c) { return c - '0'; }

bool IsHistorical(const UpdateState& u) {
    return u.quoteSource == kDowJonesHistorical || u.quoteSource == kCompuServeHistorical;
}

const char* Line(const UpdateState& u) { return u.quoteLine.data(); }

// L[i]: the character i columns after the line's first non-blank.
char L(const UpdateState& u, int i) {
    // This is valid only once ReadQuoteStep has found a non-blank, since lineStart is -1 before
    // that.
    return u.quoteLine[static_cast<std::size_t>(u.lineStart + i)];
}

bool LStarts(const UpdateState& u, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (L(u, static_cast<int>(i)) != text[i]) return false;
    return true;
}

// Shifts the key's kSymbolLength bytes into one integer, first byte highest, so blank-padded keys
// compare as whole numbers.
std::uint64_t PackKey(const char* key) {
    std::uint64_t v = 0;
    for (int i = 0; i < kSymbolLength; ++i) v = (v << 8) | static_cast<unsigned char>(key[i]);
    return v;
}

// Returns only the stored characters, without the blanks and NUL that follow them in the buffer.
std::string_view LineText(const UpdateState& u) {
    return std::string_view(Line(u), static_cast<std::size_t>(u.lineLength));
}

// --- Symbol lookup ---

void IndexCacheWindow(const Store& st, SymbolIndex& index) {
    // The window's last number is clipped to the stock count. With cacheFirst 51, cacheSize 50 and
    // 80 stocks it is 80; with cacheFirst 53 and one stock the range is empty.
    const int last = std::min(st.cacheFirst + st.cacheSize - 1, st.stockCount);
    // The index is rebuilt only when the window has moved.
    if (index.first == st.cacheFirst && index.last == last) return;
    index.numbers.clear();
    index.first = st.cacheFirst;
    index.last = last;
    // A cache shorter than cacheSize leaves the index empty, so every lookup in this window fails.
    if (st.cache.size() < static_cast<std::size_t>(st.cacheSize)) return;
    for (int n = st.cacheFirst; n <= last; ++n) {
        // Stock n lives in cache slot (n - 1) % cacheSize; with cacheSize 50, stock 53 is in slot
        // 2.
        const StockRecord& rec = st.cache[static_cast<std::size_t>((n - 1) % st.cacheSize)];
        index.numbers.emplace(PackKey(rec.symbol), n);
    }
}

void IndexNamesWindow(const Store& st, SymbolIndex& index) {
    const int last = std::min(st.namesFirst + st.namesSize - 1, st.stockCount);
    if (index.first == st.namesFirst && index.last == last) return;
    index.numbers.clear();
    index.first = st.namesFirst;
    index.last = last;
    for (int n = st.namesFirst; n <= last; ++n)
        index.numbers.emplace(PackKey(SymbolEntry(st, n).data()), n);
}

int Lookup(const SymbolIndex& index, const char* key) {
    const auto it = index.numbers.find(PackKey(key));
    return it == index.numbers.end() ? -1 : it->second;
}

// Daily layouts: the key in the current cache window only; the cache slot + 1, or -1.
int FindInWindow(const Store& st, UpdateState& u, const char* key) {
    IndexCacheWindow(st, u.cacheIndex);
    const int n = Lookup(u.cacheIndex, key);
    // Turns a stock number into a 1-based cache slot; stock 53 with cacheFirst 51 is slot 3.
    return n < 0 ? -1 : n - st.cacheFirst + 1;
}

// Historical layouts: the key anywhere in the stock list; the symbol number, or -1. The
// SymbolTable answers without touching the cache; symbols beyond its window are searched window
// by window, going on from the current one and wrapping to the first, each window once.
int FindAnywhere(Store& st, UpdateState& u, const char* key) {
    IndexNamesWindow(st, u.namesIndex);
    if (const int n = Lookup(u.namesIndex, key); n > 0) return n;
    // When the names window holds the whole list, a miss there is final and the cache is never
    // moved.
    const bool namesCoverAll = st.namesFirst <= 1 && st.namesFirst + st.namesSize > st.stockCount;
    if (namesCoverAll || st.stockCount <= 0 || st.cacheSize <= 0) return -1;
    // This is the number of windows needed to cover the list, rounded up; 120 stocks with
    // cacheSize 50 give 3.
    const int windows = (st.stockCount + st.cacheSize - 1) / st.cacheSize;
    for (int i = 0; i < windows; ++i) {
        if (i > 0) {
            // Each later window is loaded into the cache, wrapping to stock 1 past the end. The
            // cache stays on the window where the search stopped, and later cache lookups by the
            // caller see that window.
            st.cacheFirst += st.cacheSize;
            if (st.cacheFirst > st.stockCount) st.cacheFirst = 1;
            LoadCache(st);
        }
        IndexCacheWindow(st, u.cacheIndex);
        if (const int n = Lookup(u.cacheIndex, key); n > 0) return n;
    }
    return -1;
}

// --- Dates ---

struct WindowDay {
    enum Kind { kNone, kDated, kLater } kind = kNone;
    int dayIndex = 0;
};

// Where a calendar date falls in the ring of the current SystemDate. Years compare modulo 100,
// so a frame that spans the century compares consistently.
WindowDay PlaceDate(const Store& st, int source, int yy, int month, int day) {
    // For example, year 99 with sysYear 0 gives rel 99, and year 0 with sysYear 99 gives 1.
    const int rel = ((yy - st.sysYear) % 100 + 100) % 100;  // 0 Y, 1 Y+1, 99 Y-1, 98 Y-2
    // d is the 1-based day of the year without the leap day.
    const int d = kCumulativeDays[month - 1] + day;
    const auto& ys = st.yearStart;  // Y-2, Y-1, Y, Y+1
    const auto& lp = st.leapYear;
    const int afterFeb = month > 2 ? 1 : 0;
    int age = 0;  // 0 current trading year, 1 previous, 2 the year before
    int x = 0;
    if (rel == 0) {
        // A date before this year's trading start belongs to the previous trading year and is
        // counted from that year's start.
        if (d < ys[2]) {
            age = 1;
            x = d + 365 + lp[1] - ys[1];
        } else {
            x = d + afterFeb * lp[2] - ys[2];
        }
    } else if (rel == 1) {
        // A date of the next trading year is after the update day too (GEnie's layout, whose
        // later lines name the symbol of the next one, only knows the days of this year).
        if (month != 1 || d >= ys[3])
            return {source == kGenieDaily ? WindowDay::kNone : WindowDay::kLater, 0};
        // Only January dates before the next year's trading start reach here; they are counted on
        // from this year's start.
        x = d + 365 + lp[2] - ys[2];
    } else if (rel == 99) {
        if (d < ys[1]) {
            age = 2;
            x = d + 365 + lp[0] - ys[0];
        } else {
            age = 1;
            x = d + afterFeb * lp[1] - ys[1];
        }
    } else if (rel == 98) {
        age = 2;
        x = d + afterFeb * lp[0] - ys[0];
    } else {
        // Years more than two back or one ahead are not in the ring.
        return {};
    }
    // Converts a calendar offset to trading days, five per seven-day week; x = 10 gives 1 * 5 + 3
    // = 8.
    const int t = (x / 7) * 5 + x % 7;
    // A weekend after week 52 is no trading day; in the current year it is after the update day.
    if (t < 0 || t >= kYearDays) {
        // Out-of-range days count as later only in the current trading year, and never for the
        // kGenieDaily layout.
        const bool later = age == 0 && t >= kYearDays && source != kGenieDaily;
        return {later ? WindowDay::kLater : WindowDay::kNone, 0};
    }
    // Of the year before last, only the days after the current trading day are still in the ring;
    // earlier ones yield kNone.
    if (age == 2 && t <= st.sysDay) return {};
    // A current-year day past sysDay has not been reached yet.
    if (age == 0 && t > st.sysDay) return {WindowDay::kLater, 0};
    const bool currentUpper = st.lastPos >= kYearDays;
    // The previous year sits in the other half of the ring, the year before last in the same half.
    // With lastPos below kYearDays, a previous-year day t becomes t + kYearDays.
    const bool upper = age == 1 ? !currentUpper : currentUpper;
    return {WindowDay::kDated, t + (upper ? kYearDays : 0)};
}

bool TwoDigits(char a, char b, int& v) {
    if (!IsDigit(a) || !IsDigit(b)) return false;
    v = Digit(a) * 10 + Digit(b);
    return true;
}

// A month (tens 0-1, a blank counting as 0), day (tens 0-3) and year.
bool ValidDate(char m0, char m1, char d0, char d1, char y0, char y1, bool blankMonthTens,
               int& month, int& day, int& year) {
    // A blank month tens digit reads as 0, so " 6" is June.
    if (blankMonthTens && m0 == ' ') m0 = '0';
    if (m0 != '0' && m0 != '1') return false;
    if (!IsDigit(m1)) return false;
    if (d0 < '0' || d0 > '3' || !IsDigit(d1)) return false;
    if (!TwoDigits(y0, y1, year)) return false;
    month = Digit(m0) * 10 + Digit(m1);
    day = Digit(d0) * 10 + Digit(d1);
    // The day is checked only against 31, so 02/31 passes.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// --- Reporting ---

std::string Format(const char* fmt, auto... args) {
    // Text longer than the 127 characters the buffer holds is cut off.
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// A field error of the line: counted and reported, unless the line is the Dow Jones banner.
void ReportFieldError(UpdateState& u, UpdateLog& log) {
    // A line beginning "DOW J" is neither counted nor reported.
    if (std::strncmp(Line(u), "DOW J", 5) == 0) return;
    ++u.symbolErrors;
    ++u.totalErrors;
    log.Show(Format("*** Error %d In Preceding Record ", u.fieldError));
    // Codes other than 1, 2 and 3 get only the numbered error line.
    if (u.fieldError == 1) log.Show(">>> Input Field Is Blank ");
    if (u.fieldError == 2) log.Show(">>> Non-Numeric Character In Input Field Value ");
    if (u.fieldError == 3) log.Show(">>> Price > 9999.99 ");
    log.SetField(StatsField::kRightUpper, Format("Total Errors     = %d", u.totalErrors));
}

// ReadPrice: the field, with the line copied to the log file first (every attempt does so).
PriceField ReadPrice(const UpdateState& u, UpdateLog& log, int column) {
    // Copies lineLength + 2 bytes: the line and the two blanks after it in the buffer.
    // kDowJonesDaily copies one line three times when columns 48 and 18 are blank.
    log.WriteRaw(std::string_view(Line(u), static_cast<std::size_t>(u.lineLength) + 2));
    return ParsePrice(u, column);
}

// "NOT" starting in columns 0..60 (GEnie daily: 41..60): a day without trading.
bool NotMarker(const UpdateState& u) {
    const int from = u.quoteSource == kGenieDaily ? 41 : 0;
    for (int c = from; c <= 60; ++c)
        if (std::strncmp(Line(u) + c, "NOT", 3) == 0) return true;
    return false;
}

// The close from the first of three columns that holds one; reading stops at a "NOT" marker,
// which is reported through marker.
PriceField PriceFromColumns(UpdateState& u, UpdateLog& log, const int (&columns)[3], bool* marker) {
    PriceField price;
    for (int column : columns) {
        price = ReadPrice(u, log, column);
        *marker = NotMarker(u);
        // Only a blank field (error 1) moves on to the next column. A bad or too large value stops
        // the search and is returned.
        if (*marker || price.error != 1) break;
    }
    return price;
}

// The colon search of daily symbol lines: the first ":" in columns 1..9; -1 when none.
int ColonColumn(const UpdateState& u) {
    // Column 0 is never taken as the colon.
    for (int c = 1; c <= 9; ++c)
        if (Line(u)[c] == ':') return c;
    return -1;
}

QuoteEvent Ignored() { return {}; }

// Fills an empty company name from columns 0..18 of the quote line, in the quoted slot's own
// record.
void FillName(Store& st, const UpdateState& u, int slot) {
    // Maps a slot back to its stock number; slot 3 with cacheFirst 51 is stock 53.
    const int n = st.cacheFirst + slot - 1;
    LoadRecord(st, n);
    // A name that starts with a non-blank is kept as it is.
    if (st.workRecord.name[0] != ' ') return;
    std::memcpy(st.workRecord.name, Line(u), kNameLength);
    StoreRecord(st, n);
}

QuoteEvent DailyQuote(int slot, std::int32_t close, std::int32_t volume) {
    QuoteEvent e;
    e.kind = QuoteEventKind::kDailyQuote;
    e.slot = slot;
    e.close = close;
    e.volume = volume;
    return e;
}

QuoteEvent DailyVolumeError(int slot, std::int32_t close) {
    QuoteEvent e;
    e.kind = QuoteEventKind::kDailyVolumeError;
    e.slot = slot;
    e.close = close;
    return e;
}

QuoteEvent DailyLaterQuote(int slot) {
    QuoteEvent e;
    e.kind = QuoteEventKind::kDailyLaterQuote;
    e.slot = slot;
    return e;
}

QuoteEvent HistoricalDay(int day, std::int32_t close, std::int32_t volume, bool carry) {
    QuoteEvent e;
    e.kind = QuoteEventKind::kHistoricalDay;
    e.day = day;
    e.close = close;
    e.volume = volume;
    e.carry = carry;
    return e;
}

// A field reader's error adds to the line's error code and is reported; true when there was one.
bool FieldFailed(UpdateState& u, UpdateLog& log, int error) {
    if (error == 0) return false;
    u.fieldError += error;
    ReportFieldError(u, log);
    return true;
}

// --- Daily layouts ---

// Dow Jones and Other (format 0), from the symbol onwards.
QuoteEvent DowJonesQuote(Store& st, UpdateState& u, UpdateLog& log, const char* key, int offset) {
    const int slot = FindInWindow(st, u, key);
    // The symbol must be in the window and start at the first or second column read (offset 1 or
    // 2).
    if (slot < 0 || (offset != 1 && offset != 2)) return Ignored();
    PriceField price = ReadPrice(u, log, 48);
    // A blank column 48 falls back to column 18.
    if (price.error == 1) price = ReadPrice(u, log, 18);
    if (price.error == 1) {
        // Short form: the close alone, taken as it is (0 when it failed).
        price = ReadPrice(u, log, 8);
        // In the short form a failed close yields 0, with no error counted or reported.
        return DailyQuote(slot, price.error == 0 ? price.close : 0, 0);
    }
    // A non-numeric or too large close drops the line after reporting it.
    if (FieldFailed(u, log, price.error)) return Ignored();
    const VolumeField volume = ParseVolume(u, 58);
    // A bad volume still delivers the close, flagged as a volume error.
    if (FieldFailed(u, log, volume.error)) return DailyVolumeError(slot, price.close);
    return DailyQuote(slot, price.close, volume.volume);
}

QuoteEvent ProdigyQuote(Store& st, UpdateState& u, UpdateLog& log, const char* key, int offset) {
    const int slot = FindInWindow(st, u, key);
    if (slot < 0 || (offset != 1 && offset != 2)) return Ignored();
    PriceField price = ReadPrice(u, log, 10);
    bool shortForm = false;
    if (price.error == 1) {
        // When column 10 is blank, the close is read at column 31. The volume is still parsed and
        // checked, but then given as 0.
        price = ReadPrice(u, log, 31);
        shortForm = true;
    }
    if (FieldFailed(u, log, price.error)) return Ignored();
    const VolumeField volume = ParseVolume(u, 65);
    if (FieldFailed(u, log, volume.error)) return DailyVolumeError(slot, price.close);
    return DailyQuote(slot, price.close, shortForm ? 0 : volume.volume);
}

// The symbol after the colon of a daily symbol line; offset 0 when there is none.
int SymbolAfterColon(const UpdateState& u, char (&key)[7]) {
    const int colon = ColonColumn(u);
    if (colon < 0) return 0;
    return ParseSymbol(u, colon + 1, key);
}

QuoteEvent DailyLine(Store& st, UpdateState& u, UpdateLog& log, bool symbolLine) {
    char key[7];
    const int source = u.quoteSource;
    if (source == kDowJonesDaily || source == kProdigyDaily) {
        int offset = 0;
        bool later = false;
        if (symbolLine) {
            // A symbol line takes its symbol after the first colon in columns 1 to 9.
            offset = SymbolAfterColon(u, key);
        } else {
            const QuoteDate date = RecognizeDate(st, u);
            // A line dated on another ring day is not the update day's quote.
            if (date.dated && date.dayIndex != st.lastPos) return Ignored();
            // RecognizeDate never sets both flags, so this means a later date with no date of the
            // ring.
            later = date.later && !date.dated;
            offset = ParseSymbol(u, 0, key);
        }
        if (offset == 0) return Ignored();
        if (later) {
            // A quote of a day the SystemDate has not reached would land on the update day.
            const int slot = FindInWindow(st, u, key);
            if (slot < 0 || (offset != 1 && offset != 2)) return Ignored();
            return DailyLaterQuote(slot);
        }
        return source == kDowJonesDaily ? DowJonesQuote(st, u, log, key, offset)
                                        : ProdigyQuote(st, u, log, key, offset);
    }
    if (source == kGenieDaily) {
        if (symbolLine) {
            // A line without a symbol after its colon is ignored; a symbol that is not in the
            // window ends the carried one, which belongs to an earlier symbol.
            if (SymbolAfterColon(u, key) == 0) return Ignored();
            const int slot = FindInWindow(st, u, key);
            // A symbol outside the window clears the carried slot.
            u.carrySymbol = slot > 0 ? slot : 0;
            return Ignored();
        }
        const QuoteDate date = RecognizeDate(st, u);
        // Lines with no date at all are skipped without touching the carried symbol.
        if (!date.dated && !date.later) return Ignored();
        if (date.dated && date.dayIndex != st.lastPos) return Ignored();
        int slot = 0;
        // A symbol at column 0 must be in the window and becomes the carried one. Without one, the
        // slot carried from the previous line is used once.
        if (ParseSymbol(u, 0, key) != 0) {
            slot = FindInWindow(st, u, key);
            if (slot < 0) {
                u.carrySymbol = 0;
                return Ignored();
            }
            u.carrySymbol = slot;
        } else if (u.carrySymbol > 0) {
            slot = u.carrySymbol;
            u.carrySymbol = 0;
        } else {
            return Ignored();
        }
        // A later-dated line still updates the carried symbol but yields nothing.
        if (date.later) return Ignored();
        bool marker = false;
        // The close is sought at columns 61, 43 and 52 in that order; the volume is at column 70.
        const PriceField price = PriceFromColumns(u, log, {61, 43, 52}, &marker);
        if (marker) {
            // Code 9 marks a day without trading, delivered as close 0 and volume 0 with no
            // report.
            u.fieldError = 9;
            return DailyQuote(slot, 0, 0);
        }
        if (FieldFailed(u, log, price.error)) return Ignored();
        const VolumeField volume = ParseVolume(u, 70);
        if (FieldFailed(u, log, volume.error)) return DailyVolumeError(slot, price.close);
        FillName(st, u, slot);
        // A zero close drops the volume.
        return DailyQuote(slot, price.close, price.close == 0 ? 0 : volume.volume);
    }
    // CompuServe daily (format 4).
    if (symbolLine) {
        // Every symbol line first ends the current record. Only a symbol found in the window
        // starts a new one, remembered by its line number and slot.
        u.recordStart = 0;
        if (SymbolAfterColon(u, key) == 0) return Ignored();
        const int slot = FindInWindow(st, u, key);
        if (slot > 0) {
            u.recordStart = u.lineNumber;
            u.recordSlot = slot;
        }
        return Ignored();
    }
    const QuoteDate date = RecognizeDate(st, u);
    // A later-dated line only marks the recorded slot's quote as later.
    if (date.later && !date.dated)
        return u.recordStart == 0 ? Ignored() : DailyLaterQuote(u.recordSlot);
    bool taken = date.dated && date.dayIndex == st.lastPos;
    if (!date.dated && !date.later) {
        // An undated line is taken when it has a colon at column 50 or beyond.
        for (int c = 50; c < u.lineLength && !taken; ++c) taken = Line(u)[c] == ':';
    }
    if (!taken || u.recordStart == 0) return Ignored();
    const int slot = u.recordSlot;
    // The close is at column 54 and the volume at column 25.
    const PriceField price = ReadPrice(u, log, 54);
    if (FieldFailed(u, log, price.error)) return Ignored();
    const VolumeField volume = ParseVolume(u, 25);
    if (FieldFailed(u, log, volume.error)) return DailyVolumeError(slot, price.close);
    FillName(st, u, slot);
    return DailyQuote(slot, price.close, price.close == 0 ? 0 : volume.volume);
}

// --- Historical layouts ---

QuoteEvent HistoricalSymbolLine(Store& st, UpdateState& u, UpdateLog& log, int column) {
    // Symbol lines go to the log file whole, as priced lines do in ReadPrice.
    log.WriteRaw(std::string_view(Line(u), static_cast<std::size_t>(u.lineLength) + 2));
    // A symbol line that names no listed symbol leaves recordStart 0, so the dated lines after it
    // are ignored.
    u.recordStart = 0;
    char key[7];
    if (ParseSymbol(u, column, key) == 0) return Ignored();
    // The symbol being collected continues its record without a change event.
    if (std::memcmp(key, u.collectKey.data(), kSymbolLength) == 0) {
        u.recordStart = u.lineNumber;
        return Ignored();
    }
    // This may move the cache window, as FindAnywhere scans window by window.
    const int n = FindAnywhere(st, u, key);
    if (n < 0) {
        // The lines that follow belong to no symbol of the list until the next symbol line.
        return Ignored();
    }
    u.quoteSymbol = n;
    u.recordStart = u.lineNumber;
    std::memcpy(u.quoteKey.data(), key, kSymbolLength);
    // A change is reported only once some symbol has had a dated line, so the file's first symbol
    // raises none. The new number and key wait in quoteSymbol and quoteKey.
    if (u.collectSymbol != 0) {
        QuoteEvent e;
        e.kind = QuoteEventKind::kSymbolChange;
        return e;
    }
    return Ignored();
}

QuoteEvent HistoricalDataLine(Store& st, UpdateState& u, UpdateLog& log) {
    const QuoteDate date = RecognizeDate(st, u);
    if (!date.dated || u.recordStart == 0) return Ignored();
    // The first dated line of a record makes its symbol the one being collected;
    // HistoricalSymbolLine compares later symbol lines against collectKey.
    u.collectSymbol = u.quoteSymbol;
    u.collectKey = u.quoteKey;
    // The date must start within the first six columns for the line to be priced.
    if (date.column > 5) return Ignored();
    if (u.quoteSource == kCompuServeHistorical) {
        const PriceField price = ReadPrice(u, log, 48);
        // An 'H' in the price column of kCompuServeHistorical is a no-trade day: close 0, volume
        // 0.
        if (price.noTrade) return HistoricalDay(date.dayIndex, 0, 0, false);
        if (FieldFailed(u, log, price.error)) return Ignored();
        const VolumeField volume = ParseVolume(u, 9);
        if (FieldFailed(u, log, volume.error)) return Ignored();
        return HistoricalDay(date.dayIndex, price.close, volume.volume, false);
    }
    bool marker = false;
    // The close comes from columns 30, 20 or 10 and the volume from column 41. A "NOT" marker
    // gives a zero day with carry set.
    const PriceField price = PriceFromColumns(u, log, {30, 20, 10}, &marker);
    if (marker) {
        u.fieldError = 9;
        return HistoricalDay(date.dayIndex, 0, 0, true);
    }
    if (FieldFailed(u, log, price.error)) return Ignored();
    const VolumeField volume = ParseVolume(u, 41);
    if (FieldFailed(u, log, volume.error)) return Ignored();
    return HistoricalDay(date.dayIndex, price.close, volume.volume, false);
}

// Lines that are shown and never read: prompts, menus, banners of the services.
bool IsChatterLine(const UpdateState& u) {
    // This matches lines like "NEWS ALERT"; position 3 is not checked.
    if (LStarts(u, "NEW") && L(u, 4) == ' ' && L(u, 5) == 'A') return true;
    if (LStarts(u, "Pres")) return true;
    // Positions 2 to 4 are not checked.
    if (LStarts(u, "PR") && L(u, 5) == 'G' && L(u, 6) == 'Y') return true;
    for (std::string_view prefix : {"Basi", "One ", "Quot", "Tick", "You ", "*=C", "//", "--"})
        if (LStarts(u, prefix)) return true;
    // kProdigyDaily lines also skip those beginning "-" or "St".
    if (u.quoteSource == kProdigyDaily && (LStarts(u, "-") || LStarts(u, "St"))) return true;
    return false;
}

}  // namespace

// --- Field readers ---

int ParseSymbol(const UpdateState& u, int column, char (&key)[7]) {
    // The key is blank-padded to 7 characters first, so a short symbol stays padded.
    std::memset(key, ' ', sizeof key);
    int taken = 0;
    int offset = 0;
    // Scans at most 15 columns. Blanks, control characters and '~' before the symbol are skipped,
    // the first such character after it ends it, and lower case is raised. For "  ibm x", offset
    // is 3 and the key is "IBM".
    for (int i = 0; i < 15; ++i) {
        const char c = Line(u)[column + i];
        if (c == '\0') break;
        if (c < '!' || c > '}') {
            if (taken > 0) break;
            continue;
        }
        if (taken == 0) offset = i + 1;
        key[taken++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (taken == kSymbolLength) break;
    }
    // The offset is 1-based from column; 0 means no symbol was found.
    return taken == 0 ? 0 : offset;
}

PriceField ParsePrice(const UpdateState& u, int column) {
    PriceField f;
    const char* s = Line(u);
    int q = -1;
    // The first non-blank within 11 columns from column starts the price; if there is none, the
    // result is error 1.
    for (int c = column; c <= column + 10 && c < u.lineLength; ++c) {
        if (s[c] != ' ') {
            q = c;
            break;
        }
    }
    if (q < 0) {
        f.error = 1;
        return f;
    }
    if (u.quoteSource == kCompuServeHistorical && s[q] == 'H') {
        f.noTrade = true;
        return f;
    }
    std::int32_t whole = 0;
    std::int32_t hundredths = 0;
    int error = 0;
    int i = q;
    // A slash one or two places on marks a bare fraction such as "3/8", read with a whole part of
    // 0.
    bool fraction = s[q + 1] == '/' || s[q + 2] == '/';
    if (!fraction) {
        // Reads the whole part, stopping at a point, at a blank (which leads to a fraction) or at
        // the line's end.
        for (;; ++i) {
            const char c = s[i];
            if (i >= u.lineLength || c == '\0') break;
            if (IsDigit(c)) {
                whole = whole * 10 + Digit(c);
                // More than four whole digits is error 3.
                if (whole > 9999) {
                    error = 3;
                    break;
                }
            } else if (c == '.') {
                const char tenths = s[i + 1];
                // A point followed by a blank leaves the price whole, so "12. " is 1200.
                if (tenths == ' ') break;
                if (!IsDigit(tenths)) {
                    error = 2;
                    break;
                }
                // "12.5" gives 1250 and "12.57" gives 1257; a non-digit after the point is error
                // 2.
                hundredths = Digit(tenths) * 10;
                const char cents = s[i + 2];
                if (cents != ' ') {
                    if (IsDigit(cents))
                        hundredths += Digit(cents);
                    else
                        error = 2;
                }
                break;
            } else if (c == ' ') {
                fraction = true;
                ++i;
                break;
            } else {
                error = 2;
                break;
            }
        }
    }
    // A fraction follows only if a non-blank comes after the whole part's blank, so "12 " stays
    // 1200.
    if (fraction && error == 0 && s[i] != ' ' && s[i] != '\0') {
        int numerator = 0;
        int j = 0;
        // The numerator has one or two digits, and so does the denominator.
        if (IsDigit(s[i]) && s[i + 1] == '/') {
            numerator = Digit(s[i]);
            j = i + 2;
        } else if (IsDigit(s[i]) && IsDigit(s[i + 1]) && s[i + 2] == '/') {
            numerator = Digit(s[i]) * 10 + Digit(s[i + 1]);
            j = i + 3;
        } else {
            error = 2;
        }
        if (error == 0) {
            int denominator = 0;
            if (!IsDigit(s[j])) {
                error = 2;
            } else {
                denominator = Digit(s[j]);
                const char next = s[j + 1];
                if (next != ' ' && next != '\0') {
                    if (IsDigit(next))
                        denominator = denominator * 10 + Digit(next);
                    else
                        error = 2;
                }
            }
            // A zero denominator is no number.
            if (error == 0 && denominator == 0) error = 2;
            // Integer division truncates: "12 1/2" gives 1200 + 50 = 1250, and "3/8" gives 300 / 8
            // = 37.
            if (error == 0) hundredths = numerator * 100 / denominator;
        }
    }
    const std::int32_t close = whole * 100 + hundredths;
    if (error == 0 && close > kMaxClose) error = 3;  // 9999 99/1 and the like
    f.error = error;
    // Any error returns close 0.
    f.close = error == 0 ? close : 0;
    return f;
}

VolumeField ParseVolume(const UpdateState& u, int column) {
    VolumeField f;
    const char* s = Line(u);
    int q = -1;
    // Unlike a price, the volume may start anywhere up to the line's end.
    for (int c = column; c < u.lineLength; ++c) {
        if (s[c] != ' ') {
            q = c;
            break;
        }
    }
    if (q < 0) {
        f.error = 1;
        return f;
    }
    std::int32_t volume = 0;
    for (int i = q;; ++i) {
        const char c = s[i];
        if (c == ' ' || c == '\0') break;
        // Commas are skipped, so "1,234" reads as 1234.
        if (c == ',') continue;
        if (IsDigit(c)) {
            volume = volume * 10 + Digit(c);
            if (volume > kMaxVolumeRead) {
                volume = kMaxVolumeRead;
                break;
            }
        } else if (c == '/') {
            volume = 0;
            break;
        } else {
            // Any other character is error 2, with the volume left at its default.
            f.error = 2;
            return f;
        }
    }
    f.volume = volume;
    return f;
}

QuoteDate RecognizeDate(const Store& st, const UpdateState& u) {
    const char* s = Line(u);
    const int source = u.quoteSource;
    // These are the layouts whose dates may omit the year.
    const bool shortForm = source == kGenieDaily || source == kCompuServeDaily;
    // These are the layouts whose dates may be six digits, yymmdd, starting in columns 0 to 9.
    const bool compact = source == kDowJonesDaily || source == kDowJonesHistorical;
    QuoteDate laterSeen;
    for (int k = 0; k < u.lineLength && s[k] != '\0'; ++k) {
        int month = 0;
        int day = 0;
        int year = 0;
        bool valid = false;
        if (s[k] == '/') {
            if (k < 2) continue;  // the month would lie before the line
            // The full form mm/dd/yy needs a second slash three places on and a blank after the
            // year.
            if (s[k + 3] == '/') {
                if (s[k + 6] != ' ') continue;
                valid = ValidDate(s[k - 2], s[k - 1], s[k + 1], s[k + 2], s[k + 4], s[k + 5], true,
                                  month, day, year);
            } else if (shortForm) {
                // The short form mm/dd takes the year from sysYear's two digits.
                const char y0 = static_cast<char>('0' + st.sysYear / 10);
                const char y1 = static_cast<char>('0' + st.sysYear % 10);
                valid = ValidDate(s[k - 2], s[k - 1], s[k + 1], s[k + 2], y0, y1, true, month, day,
                                  year);
            } else {
                continue;
            }
        } else if (compact && k <= 9) {
            // In compact yymmdd, "950612" at k reads as year 95, month 06, day 12; the month's
            // tens may not be blank here.
            valid = ValidDate(s[k + 2], s[k + 3], s[k + 4], s[k + 5], s[k], s[k + 1], false, month,
                              day, year);
        }
        if (!valid) continue;
        const WindowDay placed = PlaceDate(st, source, year, month, day);
        if (placed.kind == WindowDay::kLater) {
            // GEnie's scan stops at a later date; the other layouts read on for a date of the
            // window, as a later date was never one of theirs.
            if (source == kGenieDaily) {
                QuoteDate later;
                later.later = true;
                later.column = k;
                return later;
            }
            // Other layouts keep only the first later date, returned when no date of the ring
            // follows it.
            if (!laterSeen.later) {
                laterSeen.later = true;
                laterSeen.column = k;
            }
            continue;
        }
        if (placed.kind == WindowDay::kDated) {
            // The first date that falls in the ring wins.
            QuoteDate date;
            date.dated = true;
            date.column = k;
            date.dayIndex = placed.dayIndex;
            return date;
        }
    }
    return laterSeen;
}

// --- Lines ---

namespace {

constexpr std::size_t kQuotePiece = 64 * 1024;

// Reads the next piece of the quote file into quoteBytes; false at its end (or without one).
bool NextQuotePiece(UpdateState& u) {
    if (!u.quoteFile) return false;
    // The file is read in 64 KiB pieces, and quotePos restarts at 0 in each.
    u.quoteBytes.resize(kQuotePiece);
    const std::size_t got = std::fread(u.quoteBytes.data(), 1, kQuotePiece, u.quoteFile.get());
    u.quoteBytes.resize(got);
    u.quotePos = 0;
    return got > 0;
}

}  // namespace

bool ReadQuoteLine(UpdateState& u) {
    auto& line = u.quoteLine;
    line.fill(' ');
    int stored = 0;
    int consumed = 0;
    bool atEnd = false;
    // A line longer than kQuoteLineMax bytes is cut there, and its rest is read as the next line.
    while (consumed < kQuoteLineMax) {
        if (u.quotePos >= u.quoteBytes.size() && !NextQuotePiece(u)) {
            atEnd = true;
            break;
        }
        const auto c = static_cast<unsigned char>(u.quoteBytes[u.quotePos++]);
        // The newline ends the line and is not counted.
        if (c == '\n') break;
        ++consumed;
        // Bytes outside blank to 'z', such as carriage returns, tabs and braces, are counted but
        // dropped.
        if (c >= ' ' && c <= 'z') line[static_cast<std::size_t>(stored++)] = static_cast<char>(c);
    }
    // At the end of the file, a fragment of fewer than two bytes is not a line, so a last "x" with
    // no newline is lost. An empty line before the end is returned with length 0.
    if (atEnd && consumed < 2) return false;
    // The NUL two places after the text leaves two blanks behind it, which ReadPrice and
    // HistoricalSymbolLine copy to the log file.
    line[static_cast<std::size_t>(stored) + 2] = '\0';
    u.lineLength = stored;
    // lineNumber is what recordStart stores to mark the line that opened a record.
    ++u.lineNumber;
    return true;
}

void StartQuotePass(UpdateState& u) {
    // Resets the read position and the records carried between lines, and empties both indexes for
    // the new pass.
    u.quotePos = 0;
    u.recordStart = 0;
    u.recordSlot = 0;
    u.carrySymbol = 0;
    u.cacheIndex = {};
    u.namesIndex = {};
}

QuoteEvent ReadQuoteStep(Store& st, UpdateState& u, UpdateLog& log) {
    if (!ReadQuoteLine(u)) {
        QuoteEvent e;
        e.kind = QuoteEventKind::kEndOfFile;
        return e;
    }
    // fieldError restarts at 0 for each line.
    u.fieldError = 0;
    // Every line is shown, even one ignored below.
    log.Show(LineText(u));

    u.lineStart = -1;
    // lineStart is the first non-blank among columns 0 to 49. A line that is blank there, or ends
    // before one, is ignored.
    for (int c = 0; c < 50; ++c) {
        if (Line(u)[c] != ' ' && Line(u)[c] != '\0') {
            u.lineStart = c;
            break;
        }
        if (Line(u)[c] == '\0') break;
    }
    if (u.lineStart < 0) return Ignored();

    const bool historical = IsHistorical(u);
    // "Ent" with a blank at position 5 is skipped.
    if (LStarts(u, "Ent") && L(u, 5) == ' ') return Ignored();
    // An "Issu" line with a colon at position 5 is a symbol line; the historical symbol starts one
    // column after the colon.
    if (LStarts(u, "Issu") && L(u, 5) == ':') {
        return historical ? HistoricalSymbolLine(st, u, log, u.lineStart + 6)
                          : DailyLine(st, u, log, true);
    }
    // Daily files skip "St" lines with 'k' at position 4 and a blank at 5.
    if (!historical && LStarts(u, "St") && L(u, 4) == 'k' && L(u, 5) == ' ') return Ignored();
    if (LStarts(u, "Symb")) return Ignored();
    // In historical files, an 'S' line of at most 40 characters with a blank at position 5 is a
    // symbol header, its symbol at position 5.
    if (historical && L(u, 0) == 'S' && L(u, 5) == ' ' && u.lineLength <= 40) {
        if (L(u, 12) == 'S' || L(u, 12) == 'R') {
            // Not a symbol header, yet not data of the symbol before it either: it ends the
            // current record, so the dated lines after it are booked nowhere.
            u.recordStart = 0;
            return Ignored();
        }
        // A '7' at position 6 is blanked before the symbol is read.
        if (L(u, 6) == '7') u.quoteLine[static_cast<std::size_t>(u.lineStart + 6)] = ' ';
        return HistoricalSymbolLine(st, u, log, u.lineStart + 5);
    }
    if (IsChatterLine(u)) return Ignored();
    // Everything else is read as a data line of the layout.
    return historical ? HistoricalDataLine(st, u, log) : DailyLine(st, u, log, false);
}

}  // namespace zem
