#pragma once
// The quote file reader: one line per call. A quote file is the capture of an online session
// (prompts, banners and news between the quotes) or a converter's output in the same layouts;
// grammar and column layouts in docs/formats/quotefile.md. The reader recognises symbol lines,
// dates and the fixed-column fields of each layout and hands its findings to the update as
// events; everything it does not recognise is a line that is shown and ignored.

#include <cstdint>
#include <string_view>

#include "store/store.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem {

enum class QuoteEventKind {
    kIgnored,           // nothing to do (including lines whose error was reported)
    kDailyQuote,        // slot (cache slot + 1), close, volume
    kDailyVolumeError,  // slot, close: the volume field failed
    kDailyLaterQuote,   // slot: a quote dated after the update day (never stored)
    kHistoricalDay,     // day (DayIndex) of collectSymbol, close, volume, carry
    kSymbolChange,      // another symbol begins while collectSymbol's days are held
    kEndOfFile
};

struct QuoteEvent {
    QuoteEventKind kind = QuoteEventKind::kIgnored;
    int slot = 0;
    int day = 0;
    std::int32_t close = 0;
    std::int32_t volume = 0;
    bool carry = false;
};

// Reads and processes the next line of u.quoteBytes from u.quotePos.
QuoteEvent ReadQuoteStep(Store& st, UpdateState& u, UpdateLog& log);

// Resets the reader for a new pass over the file (lineNumber goes on counting).
void StartQuotePass(UpdateState& u);

// --- The pieces, for the update and for tests. ---

// Reads the next physical line into u.quoteLine (at most 90 characters; characters outside
// blank .. "z" dropped). False at the end of the file.
bool ReadQuoteLine(UpdateState& u);

struct QuoteDate {
    bool dated = false;
    bool later = false;  // dated after the update day (GEnie daily: the scan stopped there;
                         // the other layouts: no date of the window followed on the line)
    int column = 0;
    int dayIndex = 0;
};
// The first date of the line (mm/dd/yy, GEnie/CompuServe daily mm/dd, Dow Jones yymmdd) that
// falls in the 520-day window; else whether a date after the update day was seen.
QuoteDate RecognizeDate(const Store& st, const UpdateState& u);

struct PriceField {
    std::int32_t close = 0;  // hundredths; 0 on any error
    int error = 0;           // 1 blank, 2 non-numeric, 3 above 9999.99
    bool noTrade = false;    // CompuServe historical "H"
};
PriceField ParsePrice(const UpdateState& u, int column);

struct VolumeField {
    std::int32_t volume = -1;
    int error = 0;  // 1 blank, 2 non-numeric
};
VolumeField ParseVolume(const UpdateState& u, int column);

// Reads a symbol from column p into key (7 characters, blank-padded, upper case). Returns the
// offset of its first character from p plus 1, or 0 when there is none.
int ParseSymbol(const UpdateState& u, int column, char (&key)[7]);

}  // namespace zem
