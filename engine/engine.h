#pragma once
// The analysis engine's state: the work areas that ComputeTable fills and the screens read, and
// what the engine keeps between columns and runs. Created once next to the Store (tests create
// their own) and passed by reference; no part of it is global.
//
// Cells are signed 32-bit values in hundredths (prices, earnings, indicators), hundredths of a
// percent (ratios) or whole shares (volumes). kNoData marks a cell without a value; no routine
// ever stores it as a genuine value (see ClampToCell).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/datadays.h"
#include "engine/vectorpath.h"
#include "store/records.h"

namespace zem {

struct Store;

inline constexpr std::int32_t kNoData = 999999999;
// The widest genuine values: a result outside them is stored as the nearer one, so that an
// overflowing formula never reads as kNoData.
inline constexpr std::int32_t kCellMax = 999999998;
inline constexpr std::int32_t kCellMin = -999999998;
// Statistics cells of a row: average, minimum, maximum.
inline constexpr int kAverageCell = 520;
inline constexpr int kMinimumCell = 521;
inline constexpr int kMaximumCell = 522;
inline constexpr int kScratchRows = 3;  // rows maxColumns .. maxColumns + 2 of ColumnWork

// RankWork: row s (1..259) holds symbol s's weekly closes, cell w the close of ring row 5w + 4
// divided by a per-symbol power of ten so that every cell is at most 30000.
inline constexpr int kRankRows = 260;
inline constexpr int kRankCells = 104;

// Stores a 64-bit result in a cell: values beyond kCellMin..kCellMax become the nearer bound.
constexpr std::int32_t ClampToCell(std::int64_t v) {
    if (v > kCellMax) return kCellMax;
    if (v < kCellMin) return kCellMin;
    return static_cast<std::int32_t>(v);
}

// The three smoothed series of the directional-movement family (TR, PDM, MDM in scratch rows 0,
// 1, 2), valid while no other column has written the scratch rows since.
struct DirectionalReuse {
    bool valid = false;
    int smoothing = 0;         // m
    int window = 0;            // w
    bool plusIndexes = false;  // DirectionalIndexes::plus holds +DI of those series
    bool minusIndexes = false;
};

// The directional indexes (movement x 10000 / true range, not yet clamped) of the rows where the
// three series have values and the range is not 0, for the series DirectionalReuse describes:
// DX divides out both, and +DI and -DI are one of them. Each lies in 0 .. 10000 (see
// directional.cpp). Other rows hold stale values.
struct DirectionalIndexes {
    std::array<std::int32_t, kDays> plus;
    std::array<std::int32_t, kDays> minus;
};

struct Engine {
    // Sizes both work areas for maxColumns columns (plus the scratch rows) and zeroes them.
    // ComputeTable calls it itself when the Store's maxColumns differs from `columns`.
    void Allocate(int maxColumns);

    int columns = 0;                       // maxColumns the areas are sized for
    std::vector<std::int32_t> columnWork;  // (columns + 3) rows x kRowLength, row-major
    std::vector<std::int32_t> columnResults;
    std::vector<int> rowCount;  // per column: rows its last computation filled

    std::vector<std::int16_t> rankWork = std::vector<std::int16_t>(kRankRows * kRankCells, 0);
    int rankWorkReady = 0;  // set once RankWork is filled; never cleared

    DirectionalReuse directional;
    DirectionalIndexes directionalIndexes;
    DaySeries series;             // the selected record's days, see ColumnContext
    bool comparisonSeen = false;  // a comparison column was computed in this run
    int comparisonsThrough = -1;  // the last column a run of comparison columns has filled
    VectorPath vectorPath = HostVectorPath();  // which copy of the widest loops runs
    int stockHeader = 0;                       // set by kinds that show the stock; cleared by users

    // Row c of ColumnWork / ColumnResults (kRowLength cells).
    std::span<std::int32_t> Work(int row) {
        return {columnWork.data() + static_cast<std::size_t>(row) * kRowLength, kRowLength};
    }
    std::span<const std::int32_t> Work(int row) const {
        return {columnWork.data() + static_cast<std::size_t>(row) * kRowLength, kRowLength};
    }
    std::span<std::int32_t> Results(int row) {
        return {columnResults.data() + static_cast<std::size_t>(row) * kRowLength, kRowLength};
    }
    std::span<const std::int32_t> Results(int row) const {
        return {columnResults.data() + static_cast<std::size_t>(row) * kRowLength, kRowLength};
    }
    // Scratch series k (0..2) for reading. A routine that writes scratch rows takes them through
    // WriteScratch, which ends the directional-movement reuse.
    std::span<std::int32_t> Scratch(int k) { return Work(columns + k); }
    std::span<std::int32_t> WriteScratch(int k) {
        directional.valid = false;
        return Work(columns + k);
    }
    // RankWork row s.
    std::span<std::int16_t> Rank(int s) {
        return {rankWork.data() + static_cast<std::size_t>(s) * kRankCells, kRankCells};
    }
};

// Computes every column of the current table (st.currentTable) for the selected symbol, left to
// right, into ColumnWork and ColumnResults. The caller has selected the table's symbol in load
// mode; it is selected again on return. A column that refers to a column at or to its right
// reads that row's previous contents; the first null column ends the run, leaving later rows as
// they were.
void ComputeTable(Store& st, Engine& eng);

}  // namespace zem
