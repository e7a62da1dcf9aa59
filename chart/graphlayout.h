#pragma once
// The layout of the graph screen in its 640 x 480 logical space: the frame, the twelve bands of
// 35 units, the graph style of a column (colour x 100 + side x 16 + region), the ranges, which
// graph writes its scale on the axis, zoom and the marked-table steps. Qt-free, so that the
// rules can be tested and reused without a window.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "store/records.h"

namespace zem {

struct Store;

// Logical space.
inline constexpr int kLogicalWidth = 640;
inline constexpr int kLogicalHeight = 480;
inline constexpr int kGraphLeft = 72;     // frame, left
inline constexpr int kGraphRight = 592;   // frame, right: one unit per day at 520 days
inline constexpr int kGraphMiddle = 332;  // boundary of the left and right halves
inline constexpr int kHalfWidth = 260;
inline constexpr int kFullWidth = 520;
inline constexpr int kBandHeight = 35;
inline constexpr int kBands = 12;
inline constexpr int kGraphBottom = kBands * kBandHeight;  // 420
inline constexpr int kHashStep = 52;                        // vertical hash lines
inline constexpr int kGraphXLimit = 637;

// Sides of a graph.
inline constexpr int kSideFull = 0;
inline constexpr int kSideLeft = 1;
inline constexpr int kSideRight = 2;

// The drawing ranges: rangeIndex 0..3.
inline constexpr std::array<int, 4> kRangeDays{520, 390, 260, 130};
// The days of a range index (out-of-range indexes are taken modulo 4).
int RangeDays(int rangeIndex);

// A column's graph style, decoded from params[2].
struct GraphStyle {
    int color = 0;   // 0..15, a graph colour
    int side = 0;    // 0 full, 1 left half, 2 right half
    int region = 0;  // 0 not drawn, 1..15 a band range
    int value = 0;   // side x 16 + region: what zoom and scale sharing compare
};
GraphStyle DecodeGraphStyle(std::int16_t param);

// The bands of a region (first and last band boundary from the top, 0..12) and its tick count.
struct RegionBands {
    int first = 0;
    int last = 0;
    int ticks = 0;
};
RegionBands BandsOfRegion(int region);

// Kinds the graph treats specially.
bool IsComparisonKind(int kind);  // 180 and above: one row per symbol, shown as a table
bool IsBarKind(int kind);         // volumes, drawn as bars from the bottom
bool IsPercentKind(int kind);     // percentages in hundredths: scale 0..10000
inline constexpr int kNotesKind = 31;

// The x range of a graph of a side, clamped to the window.
struct XRange {
    int left = kGraphLeft;
    int right = kGraphRight;
};
XRange XRangeOfSide(int side);

// Which column writes its scale on the left axis (1), was given the right axis (2) or
// neither (0); whether a right-half graph shows its name; whether the date axis spans the
// full width.
struct ScaleLabelAssignment {
    std::vector<int> scaleLabels;
    std::vector<int> rightName;
    int fullWidth = 0;
};
// Visits the columns in passes by region size (full, three quarters, two thirds, halves,
// thirds, quarters) and gives each the first free axis. zoomStyle not 0: only the columns of
// that style take part, as full-screen graphs.
ScaleLabelAssignment AssignScaleLabels(std::span<const ColumnDef> columns, int zoomStyle);

// The zoom command n (1..14): when not zoomed the style of column n - 1 of the current table
// (a table with fewer columns lends the following table's column, as the definitions lie one
// table after the other); when zoomed, 0.
int ZoomStyleFor(const Store& st, int n, int zoomStyle);

// The option character (the third of a table's four) that "Mark Table" sets to "M" and
// "UnMark Table" to "0".
inline constexpr std::size_t kMarkOption = 2;

// The next (direction +1) or previous (-1) table whose mark option is "M", starting
// from the current one and wrapping around; -1 when there is none.
int FindMarkedTable(const Store& st, int direction);

// The columns of table t (maxColumns of them; empty when t is out of range).
std::span<const ColumnDef> TableColumns(const Store& st, int table);

}  // namespace zem
