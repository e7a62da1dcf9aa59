#include "chart/graphlayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chart/graphseries.h"
#include "engine/engine.h"
#include "store/store.h"

namespace zem {
namespace {

ColumnDef Styled(int style, int kind = 20) {
    ColumnDef c{};
    c.params[0] = static_cast<std::int16_t>(kind);
    c.params[2] = static_cast<std::int16_t>(style);
    return c;
}

TEST(GraphLayout, StyleDecoding) {
    const GraphStyle s = DecodeGraphStyle(1541);  // colour 15, right half, region 9
    EXPECT_EQ(s.color, 15);
    EXPECT_EQ(s.side, kSideRight);
    EXPECT_EQ(s.region, 9);
    EXPECT_EQ(s.value, 41);
    EXPECT_EQ(BandsOfRegion(9).first, 3);
    EXPECT_EQ(BandsOfRegion(9).last, 9);
    EXPECT_EQ(BandsOfRegion(15).ticks, 9);
    EXPECT_EQ(BandsOfRegion(0).ticks, 0);
    EXPECT_EQ(XRangeOfSide(kSideLeft).right, kGraphMiddle);
    EXPECT_EQ(XRangeOfSide(kSideRight).left, kGraphMiddle);
}

TEST(GraphLayout, FullWidthPasses) {
    // The demo table: two graphs in the top two thirds, volume in the bottom third.
    const std::vector<ColumnDef> demo{Styled(205), Styled(105), Styled(304, 21)};
    const auto a = AssignScaleLabels(demo, 0);
    EXPECT_EQ(a.scaleLabels, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(a.fullWidth, 1);

    // Larger graphs choose first whatever their column order; a third full-screen graph finds
    // both axes taken.
    const std::vector<ColumnDef> cols{Styled(10), Styled(1), Styled(1), Styled(1), Styled(13)};
    const auto b = AssignScaleLabels(cols, 0);
    EXPECT_EQ(b.scaleLabels, (std::vector<int>{0, 1, 2, 0, 0}));
    EXPECT_EQ(b.rightName, (std::vector<int>{0, 0, 0, 0, 0}));

    // Quarters that do not collide all write on the left.
    const std::vector<ColumnDef> quarters{Styled(10), Styled(11), Styled(12), Styled(13)};
    EXPECT_EQ(AssignScaleLabels(quarters, 0).scaleLabels, (std::vector<int>{1, 1, 1, 1}));
}

TEST(GraphLayout, HalfWidthPasses) {
    // Left half and right half, full height: the right graph takes the free right axis and
    // shows its name; the date axis is laid out per half.
    const std::vector<ColumnDef> halves{Styled(17), Styled(33)};
    const auto a = AssignScaleLabels(halves, 0);
    EXPECT_EQ(a.scaleLabels, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.rightName, (std::vector<int>{0, 1}));
    EXPECT_EQ(a.fullWidth, 0);

    // When the right axis is already taken the right-half graph gets no name.
    const std::vector<ColumnDef> crowded{Styled(1), Styled(1), Styled(33)};
    const auto b = AssignScaleLabels(crowded, 0);
    EXPECT_EQ(b.scaleLabels, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(b.rightName, (std::vector<int>{0, 0, 0}));

    // A left-half graph never takes the right axis; a right-half graph never the left.
    const std::vector<ColumnDef> lefts{Styled(17), Styled(17)};
    EXPECT_EQ(AssignScaleLabels(lefts, 0).scaleLabels, (std::vector<int>{1, 0}));
    const std::vector<ColumnDef> right{Styled(34)};
    const auto c = AssignScaleLabels(right, 0);
    EXPECT_EQ(c.scaleLabels, (std::vector<int>{2}));
    EXPECT_EQ(c.rightName, (std::vector<int>{1}));
}

TEST(GraphLayout, ZoomedLabelsTakeOnlyTheZoomedStyle) {
    const std::vector<ColumnDef> cols{Styled(1), Styled(109), Styled(309), Styled(209)};
    const auto a = AssignScaleLabels(cols, 9);
    EXPECT_EQ(a.scaleLabels, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(a.fullWidth, 1);
    // Zoomed on a half-width style: still full width.
    const std::vector<ColumnDef> half{Styled(17)};
    EXPECT_EQ(AssignScaleLabels(half, 17).fullWidth, 1);
    EXPECT_EQ(AssignScaleLabels(half, 0).fullWidth, 0);
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        st.maxTables = 8;
        st.maxColumns = 10;
        st.tables.assign(8, TableDef{});
        for (auto& t : st.tables) std::memcpy(t.options, "2000", 4);
        st.columns.assign(80, ColumnDef{});
        st.lastTable = 6;
    }
    ColumnDef& Col(int t, int c) { return st.columns[static_cast<std::size_t>(t * 10 + c)]; }
    Store st;
};

TEST_F(TablesTest, ZoomOnAndOff) {
    Col(0, 2) = Styled(309);
    Col(1, 1) = Styled(1217);
    EXPECT_EQ(ZoomStyleFor(st, 3, 0), 9);
    EXPECT_EQ(ZoomStyleFor(st, 3, 9), 0);  // the same command unzooms
    EXPECT_EQ(ZoomStyleFor(st, 12, 0), 17);  // past the table: the next table's column 2
    st.currentTable = 7;
    EXPECT_EQ(ZoomStyleFor(st, 14, 0), 0);  // past the last definition
}

TEST_F(TablesTest, MarkedTables) {
    st.currentTable = 5;
    EXPECT_EQ(FindMarkedTable(st, +1), -1);  // none marked: nothing changes
    EXPECT_EQ(FindMarkedTable(st, -1), -1);
    // The mark is the third option character; the fourth is another option and never marks.
    st.tables[2].options[3] = 'M';
    EXPECT_EQ(FindMarkedTable(st, +1), -1);
    st.tables[2].options[3] = '0';
    st.tables[3].options[2] = 'M';
    st.tables[6].options[2] = 'M';
    EXPECT_EQ(FindMarkedTable(st, +1), 6);
    EXPECT_EQ(FindMarkedTable(st, -1), 3);
    st.currentTable = 6;
    EXPECT_EQ(FindMarkedTable(st, +1), 3);  // wraps past lastTable to 0
    st.currentTable = 3;
    EXPECT_EQ(FindMarkedTable(st, -1), 6);  // wraps below 0 to lastTable
    st.tables[6].options[2] = '0';
    EXPECT_EQ(FindMarkedTable(st, +1), 3);  // the only marked table is the current one
    st.tables[7].options[2] = 'M';          // beyond lastTable: never found
    EXPECT_EQ(FindMarkedTable(st, +1), 3);
}

TEST(GraphLayout, Ranges) {
    EXPECT_EQ(RangeDays(0), 520);
    EXPECT_EQ(RangeDays(1), 390);
    EXPECT_EQ(RangeDays(2), 260);
    EXPECT_EQ(RangeDays(3), 130);
}

TEST(GraphSeries, RangeDaysAcrossTheFullWidth) {
    std::vector<std::int32_t> row(kRowLength, 1000);
    const GraphMap logical;  // 640 x 480: device units are logical units
    const auto p130 = SeriesPoints(row, 130, 0, 2000, 0, 420, kSideFull, false, logical);
    ASSERT_EQ(p130.size(), 130u);
    EXPECT_EQ(p130[0].x, 72);  // 72 + 4 - 6, not left of the graph
    EXPECT_EQ(p130[1].x, 74);  // four units per day
    EXPECT_EQ(p130.back().x, 586);
    EXPECT_EQ(p130[0].y, 210);
    const auto p520 = SeriesPoints(row, 520, 0, 2000, 0, 420, kSideFull, false, logical);
    ASSERT_EQ(p520.size(), 520u);
    EXPECT_EQ(p520[10].x, 72 + 11 - 6);
    const auto bars = SeriesPoints(row, 260, 0, 2000, 210, 420, kSideRight, true, logical);
    ASSERT_EQ(bars.size(), 260u);
    EXPECT_EQ(bars[0].x, 333);
    EXPECT_EQ(bars.back().x, 592);
    EXPECT_EQ(bars[0].y, 315);
}

TEST(GraphSeries, GapsClampingAndEmptyRanges) {
    std::vector<std::int32_t> row(kRowLength, kNoData);
    row[519] = 5000;  // above the drawn range: clamped to the top
    row[518] = -10;   // below: clamped to the bottom
    const GraphMap big{1280, 960};
    const auto p = SeriesPoints(row, 130, 0, 1000, 35, 140, kSideFull, false, big);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].y, 280);
    EXPECT_EQ(p[1].y, 70);
    EXPECT_EQ(p[1].x, 2 * 586);
    EXPECT_TRUE(SeriesPoints(row, 130, 10, 10, 0, 420, kSideFull, false, big).empty());
}

}  // namespace
}  // namespace zem
