#include "chart/graphlayout.h"

#include <algorithm>
#include <initializer_list>

#include "store/store.h"

namespace zem {

namespace {

// Bands from the top, by region: first and last boundary; the tick count is their difference.
constexpr std::array<std::array<int, 2>, 16> kRegionBands{{
    {0, 0},   // 0 not drawn
    {0, 12},  // 1 full screen
    {0, 4},   // 2 top third
    {4, 8},   // 3 middle third
    {8, 12},  // 4 bottom third
    {0, 8},   // 5 top two thirds
    {4, 12},  // 6 bottom two thirds
    {0, 6},   // 7 top half
    {6, 12},  // 8 bottom half
    {3, 9},   // 9 middle half
    {0, 3},   // 10 top quarter
    {3, 6},   // 11 second quarter
    {6, 9},   // 12 third quarter
    {9, 12},  // 13 bottom quarter
    {0, 9},   // 14 top three quarters
    {3, 12},  // 15 bottom three quarters
}};

// For the scale-label passes: the bands that must be free for a region to claim an axis, and
// the bands it then occupies (first..last).
struct AxisClaim {
    std::array<int, 2> tested;  // the second is -1 when only one band is tested
    int first;
    int last;
};
constexpr std::array<AxisClaim, 16> kAxisClaims{{
    {{-1, -1}, 0, -1},  // 0
    {{0, -1}, 0, 11},   // 1
    {{0, -1}, 0, 3},    // 2
    {{4, 7}, 4, 7},     // 3
    {{8, -1}, 8, 11},   // 4
    {{6, -1}, 0, 7},    // 5
    {{6, -1}, 4, 11},   // 6
    {{0, -1}, 0, 5},    // 7
    {{6, -1}, 6, 11},   // 8
    {{4, 8}, 3, 8},     // 9
    {{0, 2}, 0, 2},     // 10
    {{3, 5}, 3, 5},     // 11
    {{6, 8}, 6, 8},     // 12
    {{9, 11}, 9, 11},   // 13
    {{6, -1}, 0, 8},    // 14
    {{6, -1}, 3, 11},   // 15
}};

// Larger graphs choose their axis first.
const std::array<std::vector<int>, 6> kLabelPasses{{
    {1},
    {14, 15},
    {5, 6},
    {8, 7, 9},
    {4, 3, 2},
    {10, 11, 12, 13},
}};

using BandFlags = std::array<bool, kBands>;

bool BandsFree(const BandFlags& flags, const AxisClaim& claim) {
    for (int b : claim.tested)
        if (b >= 0 && flags[static_cast<std::size_t>(b)]) return false;
    return true;
}

void ClaimBands(BandFlags& flags, const AxisClaim& claim) {
    for (int b = claim.first; b <= claim.last; ++b) flags[static_cast<std::size_t>(b)] = true;
}

// One column of a pass: the left axis when free (and the graph is not in the right half),
// else the right axis when free (and the graph is not in the left half).
void ClaimAxis(ScaleLabelAssignment& out, BandFlags& left, BandFlags& right, std::size_t c,
               int region, int side) {
    const AxisClaim& claim = kAxisClaims[static_cast<std::size_t>(region)];
    if (BandsFree(left, claim) && side != kSideRight) {
        ClaimBands(left, claim);
        out.scaleLabels[c] = 1;
    } else if (BandsFree(right, claim) && side != kSideLeft) {
        ClaimBands(right, claim);
        out.scaleLabels[c] = 2;
        if (side == kSideRight) out.rightName[c] = 1;
    }
}

}  // namespace

int RangeDays(int rangeIndex) { return kRangeDays[static_cast<std::size_t>(rangeIndex & 3)]; }

GraphStyle DecodeGraphStyle(std::int16_t param) {
    GraphStyle s;
    const int p = std::max<int>(param, 0);
    s.color = (p / 100) & 15;
    s.value = p % 100;
    s.side = s.value / 16;
    s.region = s.value % 16;
    return s;
}

RegionBands BandsOfRegion(int region) {
    if (region < 0 || region > 15) return {};
    const auto& b = kRegionBands[static_cast<std::size_t>(region)];
    return {b[0], b[1], b[1] - b[0]};
}

bool IsComparisonKind(int kind) { return kind >= 180; }
bool IsBarKind(int kind) { return kind == 21 || kind == 26; }
bool IsPercentKind(int kind) {
    return kind == 151 || kind == 152 || kind == 153 || kind == 54 || kind == 140 ||
           kind == 161;
}

XRange XRangeOfSide(int side) {
    XRange r;
    if (side == kSideRight) r.left = kGraphMiddle;
    if (side == kSideLeft) r.right = kGraphMiddle;
    r.right = std::min(r.right, kGraphXLimit);
    return r;
}

ScaleLabelAssignment AssignScaleLabels(std::span<const ColumnDef> columns, int zoomStyle) {
    ScaleLabelAssignment out;
    out.scaleLabels.assign(columns.size(), 0);
    out.rightName.assign(columns.size(), 0);
    BandFlags left{};
    BandFlags right{};
    const std::size_t passes = zoomStyle != 0 ? 1 : kLabelPasses.size();
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const GraphStyle s = DecodeGraphStyle(columns[c].params[2]);
            if (zoomStyle != 0) {
                if (s.value == zoomStyle) ClaimAxis(out, left, right, c, 1, kSideFull);
                continue;
            }
            for (int region : kLabelPasses[pass])
                if (s.region == region) ClaimAxis(out, left, right, c, region, s.side);
        }
    }
    out.fullWidth = zoomStyle != 0 ? 1 : 0;
    for (const ColumnDef& col : columns) {
        const GraphStyle s = DecodeGraphStyle(col.params[2]);
        if (s.side == kSideFull && s.region > 0) out.fullWidth = 1;
    }
    return out;
}

std::span<const ColumnDef> TableColumns(const Store& st, int table) {
    if (table < 0 || table >= st.maxTables || st.maxColumns <= 0) return {};
    const std::size_t first = static_cast<std::size_t>(table) * static_cast<std::size_t>(st.maxColumns);
    if (first + static_cast<std::size_t>(st.maxColumns) > st.columns.size()) return {};
    return {st.columns.data() + first, static_cast<std::size_t>(st.maxColumns)};
}

int ZoomStyleFor(const Store& st, int n, int zoomStyle) {
    if (zoomStyle != 0) return 0;
    if (n < 1) return 0;
    // The definitions lie table after table, so a column number past the table's own columns
    // reads the following table's; past the last definition there is nothing to zoom.
    const long index = static_cast<long>(st.currentTable) * st.maxColumns + (n - 1);
    if (st.currentTable < 0 || index >= static_cast<long>(st.columns.size())) return 0;
    return DecodeGraphStyle(st.columns[static_cast<std::size_t>(index)].params[2]).value;
}

int FindMarkedTable(const Store& st, int direction) {
    const int last = std::min(st.lastTable, static_cast<int>(st.tables.size()) - 1);
    if (last < 0) return -1;
    int t = st.currentTable;
    for (int tries = 0; tries <= last; ++tries) {
        t += direction;
        if (t < 0) t = last;
        if (t > last) t = 0;
        if (st.tables[static_cast<std::size_t>(t)].options[kMarkOption] == 'M') return t;
    }
    return -1;
}

}  // namespace zem
