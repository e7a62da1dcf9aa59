/*
 * Holds the registry of column kinds, where each entry pairs a stored code with its chooser list
 * index, its names and flags, the routine that computes it and the parameter slots it reads. All
 * lookups scan the table in order: code to entry, code to list index, list index back to the
 * lowest code, and list index to a padded function name. ColumnContext members share one decoded
 * DaySeries kept in the Engine. Series decodes only when the record, symbol or oldest day has
 * changed, SeriesWithExtremes and DaysWithVolumeSums add to that cached series, and Select drops
 * the cache whenever it loads another symbol.
 */
#include "engine/kinds.h"

#include <array>

#include "engine/families.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/store.h"

namespace zem {
namespace {

// Parameter sets shared by several kinds. params[2] is the graph style and params[8] the scale
// option for every graphed kind (the table view and graph screen read them).
constexpr KindParam kNoParams[] = {{2, "graph style"}, {8, "scale option"}};
// Price and volume kinds add the average, another-symbol choice and a value-type window to the
// shared graph-style and scale slots; the target and earnings kinds use the same set without slot
// 3.
constexpr KindParam kPriceParams[] = {
    {1, "average"},     {2, "graph style"},  {3, "other symbol (0 = table's, s + 1 = symbol s)"},
    {5, "value type"},  {6, "window start"}, {7, "window end"},
    {8, "scale option"}};
constexpr KindParam kWindowParams[] = {{1, "average"},    {2, "graph style"},
                                       {5, "value type"}, {6, "window start"},
                                       {7, "window end"}, {8, "scale option"}};
// The constant is split across two slots, so slot 7 is either column B or the whole part,
// depending on the operation in slot 5.
constexpr KindParam kMathParams[] = {{1, "average"},
                                     {2, "graph style"},
                                     {4, "hundredths of the constant"},
                                     {5, "operation 0-7"},
                                     {6, "column A (1-based, 0 = none)"},
                                     {7, "column B (1-based) or whole part of the constant"},
                                     {8, "scale option"}};
constexpr KindParam kChangeParams[] = {{2, "graph style"},
                                       {5, "source column (0-based)"},
                                       {6, "selection 0-5"},
                                       {7, "absolute flag"},
                                       {8, "scale option"}};
constexpr KindParam kSumParams[] = {{1, "average"},
                                    {2, "graph style"},
                                    {5, "source column (0-based)"},
                                    {7, "period"},
                                    {8, "scale option"}};
constexpr KindParam kPeriodSourceParams[] = {{1, "average"},
                                             {2, "graph style"},
                                             {3, "period"},
                                             {6, "source column (1-based)"},
                                             {8, "scale option"}};
constexpr KindParam kOscillatorParams[] = {{1, "average"},       {2, "graph style"},
                                           {3, "first period"},  {6, "source column (1-based)"},
                                           {7, "second period"}, {8, "scale option"}};
constexpr KindParam kAverageParams[] = {{1, "average"}, {2, "graph style"}, {8, "scale option"}};
constexpr KindParam kPeriodParams[] = {
    {1, "average"}, {2, "graph style"}, {3, "period"}, {8, "scale option"}};
constexpr KindParam kTwoPeriodParams[] = {{1, "average"},
                                          {2, "graph style"},
                                          {3, "second period (averaging or smoothing)"},
                                          {6, "first period (high/low window)"},
                                          {8, "scale option"}};
// Comparisons use slots 2 to 7 for their two windows, so slot 2 is not a graph style here, and
// they list no average or scale option.
constexpr KindParam kComparisonParams[] = {
    {2, "value type of window 2"}, {3, "start of window 2"}, {4, "end of window 2"},
    {5, "value type of window 1"}, {6, "start of window 1"}, {7, "end of window 1"}};

// Null kinds end the run and skip both the average and the stats, while comparisons skip only the
// average.
constexpr unsigned kNullFlags = kFlagNull | kFlagNoAverage | kFlagNoStats;
constexpr unsigned kHeader = kFlagStockHeader;
constexpr unsigned kCompare = kFlagComparison | kFlagNoAverage;

// Chooser order (list index 0..42), then the aliases the engine treats as null.
constexpr KindInfo kKinds[] = {
    {0, 0, "NULL", "", kNullFlags, nullptr, {}},
    {1, 1, "NULL", "Null", kNullFlags, nullptr, {}},
    {20, 2, "STOCK PRICE", "Price", 0, BasicSeries, kPriceParams},
    {21, 3, "STOCK VOLUME", "Volume", 0, BasicSeries, kPriceParams},
    {24, 4, "TARGET PRICE 1", "Target 1", 0, BasicSeries, kWindowParams},
    {25, 5, "TARGET PRICE 2", "Target 2", 0, BasicSeries, kWindowParams},
    {40, 6, "COLUMN MATH", "Column Math", 0, ColumnMath, kMathParams},
    {26, 7, "TRUNCATED STOCK VOLUME", "Truncated Stock Volume", 0, BasicSeries, kPriceParams},
    {100, 8, "ON BALANCE VOLUME", "On Balance Volume", kHeader, OnBalanceVolume, kAverageParams},
    {101, 9, "PRICE VOLUME TREND", "Price Volume Trend", kHeader, PriceVolumeTrend, kAverageParams},
    {102, 10, "NEGATIVE VOLUME IND.", "Negative Volume Indic.", kHeader, NegativeVolumeIndicator,
     kAverageParams},
    {103, 11, "POSITIVE VOLUME IND.", "Positive Volume Indic.", kHeader, PositiveVolumeIndicator,
     kAverageParams},
    {140, 12, "WILDER RSI", "Wilder RSI", kHeader, WilderRsi, kPeriodParams},
    {180, 13, "PRICE COMPARISON", "Price Comparison", kCompare, Comparison, kComparisonParams},
    {181, 14, "VOLUME COMPARISON", "Volume Comparison", kCompare, Comparison, kComparisonParams},
    {53, 15, "OSCILLATOR", "Oscillator", 0, Oscillator, kOscillatorParams},
    {82, 16, "ADVANCING VOLUME", "Advancing Volume", 0, MarketBreadth, kAverageParams},
    {83, 17, "DECLINING VOLUME", "Declining Volume", 0, MarketBreadth, kAverageParams},
    {85, 18, "ARMS INDEX", "ARMS Index", 0, MarketBreadth, kAverageParams},
    {80, 19, "ADVANCES", "Advances", 0, MarketBreadth, kAverageParams},
    {81, 20, "DECLINES", "Declines", 0, MarketBreadth, kAverageParams},
    {41, 21, "COLUMN CHANGE", "Column Change", kFlagNoAverage, ColumnChange, kChangeParams},
    {42, 22, "COLUMN CHANGE (PERCENT)", "Colume Change (Percent)", kFlagNoAverage, ColumnChange,
     kChangeParams},
    {43, 23, "COLUMN CHANGE (VS AVG)", "Colume Change (vs Avg)", kFlagNoAverage, ColumnChange,
     kChangeParams},
    {50, 24, "COLUMN SUMMATION", "Column Summation", 0, ColumnSummation, kSumParams},
    {44, 25, "COLUMN CHANGE (LOGIC)", "Colume Change (Logic)", kFlagNoAverage, ColumnChange,
     kChangeParams},
    {51, 26, "MOMENTUM", "Momentum", 0, Momentum, kPeriodSourceParams},
    {54, 27, "RELATIVE STRENGTH", "Relative Strength", 0, RelativeStrength, kPeriodParams},
    {30, 28, "STANDARD DEVIATION", "Standard Deviation", 0, StandardDeviation, kPeriodSourceParams},
    {121, 29, "WVAD", "WVAD", kHeader, Wvad, kTwoPeriodParams},
    {120, 30, "ARMS EASE OF MOVEMENT", "ARMS Ease of Movement", kHeader, EaseOfMovement,
     kPeriodParams},
    {150, 31, "COMMODITY CHANNEL INDEX", "Commodity Channel Index", kHeader, CommodityChannelIndex,
     kTwoPeriodParams},
    {151, 32, "DIRECTIONAL MOVEMENT", "Directional Movement", kHeader, DirectionalMovement,
     kTwoPeriodParams},
    {161, 33, "LANE STOCHASTIC", "Lane Stochastic", kHeader, LaneStochastic, kPeriodParams},
    {110, 34, "VOLUME ACCUMULATOR OSC.", "Volume Accumulator Osc", kHeader,
     VolumeAccumulatorOscillator, kPeriodParams},
    {152, 35, "POSITIVE DIRECTIONAL", "Positive Directional", kHeader, DirectionalMovement,
     kTwoPeriodParams},
    {153, 36, "NEGATIVE DIRECTIONAL", "Negative Directional", kHeader, DirectionalMovement,
     kTwoPeriodParams},
    {52, 37, "RATE OF CHANGE", "Rate of Change", 0, RateOfChange, kPeriodSourceParams},
    {182, 38, "EARNINGS COMPARISON", "EPS Comparison", kCompare, Comparison, kComparisonParams},
    {183, 39, "PE COMPARISON", "PE Comparison", kCompare, Comparison, kComparisonParams},
    {22, 40, "STOCK EARNINGS", "Stock EPS", 0, BasicSeries, kWindowParams},
    {23, 41, "STOCK PE", "Stock PE", 0, BasicSeries, kWindowParams},
    {31, 42, "NOTES", "Notes", kFlagNoAverage | kFlagNoStats, nullptr, kNoParams},
    {32, 1, "NULL", "Null", kNullFlags | kFlagHidden, nullptr, {}},
    {170, 1, "NULL", "Null", kNullFlags | kFlagHidden, nullptr, {}},
};

}  // namespace

// The span views the whole static array, aliases included, so callers that build the chooser must
// skip kFlagHidden entries themselves.
std::span<const KindInfo> Kinds() { return kKinds; }

// Every code appears once in kKinds, so the first match is the only one; a code not listed, such
// as 60, yields nullptr.
const KindInfo* FindKind(int code) {
    for (const KindInfo& k : kKinds) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

int ListIndexOfCode(int code) {
    const KindInfo* k = FindKind(code);
    // Unlisted codes fall back to index 1, the Null entry; for example, code 60 gives 1, and so do
    // the aliases 32 and 170 through their own entries.
    return k ? k->listIndex : 1;
}

// Codes 1, 32 and 170 all share list index 1, so keeping the smallest makes index 1 store code 1
// rather than an alias.
int CodeOfListIndex(int index) {
    int best = -1;
    for (const KindInfo& k : kKinds) {
        if (k.listIndex == index && (best < 0 || k.code < best)) best = k.code;
    }
    // An index with no entry, such as 43, leaves best at -1 and returns 1.
    return best < 0 ? 1 : best;
}

std::string FunctionName(int listIndex) {
    std::string name;
    for (const KindInfo& k : kKinds) {
        // Hidden aliases are skipped so that a shared index takes its name from the visible entry,
        // which comes first in the table anyway.
        if (k.listIndex == listIndex && !(k.flags & kFlagHidden)) {
            name = std::string(k.name);
            break;
        }
    }
    // resize pads a short name with blanks and cuts a longer one to 24; an index with no visible
    // entry returns 24 blanks.
    name.resize(24, ' ');
    return name;
}

// This dereferences curRecord without a check, so a record must be selected before any routine
// runs.
StockRecord& ColumnContext::Record() { return *st.curRecord; }

const DaySeries& ColumnContext::Series() {
    DaySeries& s = eng.series;
    const StockRecord& rec = Record();
    // lastPos is never negative, so row 0's day lies in the ring; kept there regardless.
    const int oldest = ((DayOfRow(0) % kDays) + kDays) % kDays;
    // All three keys must match for the decoded days to be reused, so the columns of one table
    // decode each symbol once.
    if (s.record != &rec || s.symbol != st.heldSymbol || s.oldestDay != oldest)
        DecodeSeries(rec, st.heldSymbol, oldest, s, eng.vectorPath);
    return s;
}

const DaySeries& ColumnContext::SeriesWithExtremes(int n) {
    // The refresh comes first, so the extremes are taken over the current record's closes and not
    // a stale series.
    Series();
    DaySeries& s = eng.series;
    // extremesWindow remembers the last n, so columns asking for the same window reuse high and
    // low, while a different n recomputes them over only the first days.count closes.
    if (s.extremesWindow != n) {
        SlidingExtremes(std::span(s.days.close).first(static_cast<std::size_t>(s.days.count)), n,
                        s.high, s.low, eng.vectorPath);
        s.extremesWindow = n;
    }
    return s;
}

const DataDays& ColumnContext::DaysWithVolumeSums() {
    Series();
    DaySeries& s = eng.series;
    // The volumeSums flag keeps AddVolumeSums to one pass per decoded series.
    if (!s.volumeSums) AddVolumeSums(s);
    return s.days;
}

void ColumnContext::Select(int symbol) {
    // Returning early keeps the cached series when the WorkRecord already holds the symbol.
    if (st.heldSymbol == symbol) return;
    SelectSymbol(st, SelectMode::kLoad, symbol);
    // Forgetting the series makes the next Series call decode the newly loaded record instead of
    // reusing the previous symbol's days.
    eng.series.Forget();
}

}  // namespace zem
