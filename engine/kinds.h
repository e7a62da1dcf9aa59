#pragma once
// The vocabulary of column kinds: one declarative registry (code, chooser position, names,
// parameters used, routine) from which ComputeTable dispatches and the table editor reads.
// Every routine has the same signature and works through a ColumnContext.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/datadays.h"
#include "engine/engine.h"
#include "store/calendar.h"
#include "store/records.h"

namespace zem {

struct Store;

// params[0] of a ColumnDef.
enum ColumnType : int {
    kNeverDefined = 0,
    kNull = 1,
    kStdDeviation = 30,
    kNotes = 31,
    kNullAlt32 = 32,
    kStockPrice = 20,
    kStockVolume = 21,
    kStockEarnings = 22,
    kStockPe = 23,
    kTargetPrice1 = 24,
    kTargetPrice2 = 25,
    kTruncatedVolume = 26,
    kColumnMath = 40,
    kColumnChange = 41,
    kColumnChangePercent = 42,
    kColumnChangeVsAvg = 43,
    kColumnChangeLogic = 44,
    kColumnSummation = 50,
    kMomentum = 51,
    kRateOfChange = 52,
    kOscillator = 53,
    kRelativeStrength = 54,
    kAdvances = 80,
    kDeclines = 81,
    kAdvancingVolume = 82,
    kDecliningVolume = 83,
    kArmsIndex = 85,
    kOnBalanceVolume = 100,
    kPriceVolumeTrend = 101,
    kNegativeVolume = 102,
    kPositiveVolume = 103,
    kVolumeAccumulator = 110,
    kEaseOfMovement = 120,
    kWvad = 121,
    kWilderRsi = 140,
    kCommodityChannel = 150,
    kDirectionalMovement = 151,
    kPositiveDirectional = 152,
    kNegativeDirectional = 153,
    kLaneStochastic = 161,
    kNullAlt170 = 170,
    kPriceComparison = 180,
    kVolumeComparison = 181,
    kEarningsComparison = 182,
    kPeComparison = 183,
};

inline constexpr int kKindCodes = 200;  // codes 0..199 map to chooser list indexes
inline constexpr int kHighestListIndex = 42;

struct ColumnContext;
using ColumnRoutine = void (*)(ColumnContext&);

// What ComputeTable does around a kind's routine.
enum KindFlag : unsigned {
    kFlagNull = 1u << 0,         // ends the run (codes 0, 1, 32, 170)
    kFlagNoAverage = 1u << 1,    // step 4 (moving average) is skipped
    kFlagNoStats = 1u << 2,      // neither average nor ColumnStats (notes, null)
    kFlagStockHeader = 1u << 3,  // sets stockHeader
    kFlagComparison = 1u << 4,   // one row per symbol; sets comparisonSeen
    kFlagHidden = 1u << 5,       // an alias the chooser never stores (32, 170)
};

// One parameter a kind reads, with its meaning as the editor would name it.
struct KindParam {
    int index = 0;  // 1..12
    std::string_view meaning;
};

struct KindInfo {
    int code = 0;
    int listIndex = 0;       // chooser list index; radio id = listIndex + 9
    std::string_view name;   // function name (shown blank-padded to 24)
    std::string_view label;  // chooser label
    unsigned flags = 0;
    ColumnRoutine routine = nullptr;
    std::span<const KindParam> params;  // parameters read besides params[0]
};

// Every kind, in chooser order; aliases last.
std::span<const KindInfo> Kinds();
// The kind with this code, or nullptr for a code not in the table (computes nothing).
const KindInfo* FindKind(int code);
// The chooser list index of a code: listed codes their own, every other code 0..199 index 1.
int ListIndexOfCode(int code);
// The lowest code whose list index is `index` (what the editor stores), or 1.
int CodeOfListIndex(int index);
// The function name of a list index, blank-padded to 24 characters.
std::string FunctionName(int listIndex);

// What a routine sees of the column it computes. Cells are written into Row() (and, for kinds
// that fill the result set, Result()); the routine must select the table's symbol again before
// it returns when it selected others.
struct ColumnContext {
    Store& st;
    Engine& eng;
    const ColumnDef& def;
    int column = 0;        // c
    int code = 0;          // params[0]
    int tableSymbol = 0;   // the symbol the table is computed for
    int averageDays = 0;   // params[1] mod 300; relative strength divides it by 5
    int rowCount = kDays;  // rows this column fills; comparisons set R

    int Param(int i) const { return def.params[i]; }
    std::span<std::int32_t> Row() { return eng.Work(column); }
    std::span<std::int32_t> Result() { return eng.Results(column); }
    // The record in the WorkRecord (or the IndexRecord for symbol 0).
    StockRecord& Record();
    // The ring position of row r.
    int DayOfRow(int r) const { return DayIndexOfRow(st, r); }
    // The selected record's days in row order, decoded once for every column that reads them
    // until another symbol is selected or the table computed again.
    const DaySeries& Series();
    // Series() with its high and low the sliding extremes over n >= 1 days with data.
    const DaySeries& SeriesWithExtremes(int n);
    // The days with data of Series(), with their volume sums.
    const DataDays& DaysWithVolumeSums();
    // Selects `symbol` in load mode unless the WorkRecord already holds it.
    void Select(int symbol);
    void SelectTableSymbol() { Select(tableSymbol); }
};

// The close of day p in hundredths (0 = no data) and its volume in whole shares.
inline std::int32_t CloseAt(const StockRecord& r, int p) { return CloseOf(r, p); }
inline std::int32_t VolumeAt(const StockRecord& r, int p) { return VolumeOf(r, p); }

}  // namespace zem
