/*
 * Checks the scale arithmetic behind graph columns, using plain ColumnDef and ScaleRange values
 * with no store or window. ScaleStep turns a column's low..high range and its region's tick count
 * into a label step. ScaleLabels and ScaleLabelText turn that step into label strings and y
 * positions. ShareScales widens the ranges of columns whose option asks for a shared scale.
 * ColumnScaleRanges reads each column's range from the engine's minimum and maximum cells.
 */
#include "chart/graphscale.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/graphlayout.h"
#include "engine/engine.h"

namespace zem {
namespace {

// Only the three parameters these tests vary are set: kind in slot 0, style in slot 2 and the
// sharing option in slot 8. All the others stay zero.
ColumnDef Column(int kind, int style, int option) {
    ColumnDef c{};
    c.params[0] = static_cast<std::int16_t>(kind);
    c.params[2] = static_cast<std::int16_t>(style);
    c.params[8] = static_cast<std::int16_t>(option);
    return c;
}

TEST(GraphScale, StepsAndDrawnRanges) {
    struct Case {
        const char* what;
        int kind;
        int region;
        std::int64_t low, high, step;
    };
    // Worked cases. With 12 ticks, 10.00..19.99 spans 999, and 999/12 = 83.25 gives 84. 400 over
    // the region-2 ticks divides evenly into 100, while 401 rounds up to 101. Volume 0..6000 over
    // 6 ticks gets 1001, not 1000. A flat price gives step 0, but a flat kind-26 column gives 1.
    // An empty column, low kNoData and high -kNoData, gives 0.
    const Case cases[] = {
        {"price 10.00..19.99 full screen", 20, 1, 1000, 1999, 84},
        {"volume 0..6000 bottom half", 21, 8, 0, 6000, 1001},
        {"truncated volume flat", 26, 4, 500, 500, 1},
        {"flat price", 20, 1, 500, 500, 0},
        {"exact multiple", 20, 2, 0, 400, 100},
        {"one above a multiple", 20, 2, 0, 401, 101},
        {"empty column", 20, 1, kNoData, -kNoData, 0},
    };
    for (const Case& c : cases) {
        const int ticks = BandsOfRegion(c.region).ticks;
        EXPECT_EQ(ScaleStep({c.low, c.high}, ticks, c.kind), c.step) << c.what;
    }
    EXPECT_EQ(BandsOfRegion(8).ticks, 6);
    EXPECT_EQ(BandsOfRegion(1).ticks, 12);
}

TEST(GraphScale, PriceLabelsFromBottomToTop) {
    // 12 ticks make 13 labels, from 10.00 up in steps of 0.84 to 10.00 + 12 × 0.84 = 20.08. Each
    // tick is 420/12 = 35 units apart. The bottom label sits 16 above y 420, the second 6 above y
    // 385, and the top one 4 below y 0.
    const auto labels = ScaleLabels(1000, 84, 0, 420, 20);
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels.front().text, "     10.00");
    EXPECT_EQ(labels[1].text, "     10.84");
    EXPECT_EQ(labels.back().text, "     20.08");
    EXPECT_EQ(labels.front().y, 420 - 16);  // above the bottom line
    EXPECT_EQ(labels[1].y, 385 - 6);
    EXPECT_EQ(labels.back().y, 0 + 4);  // below the top line
}

TEST(GraphScale, LabelTexts) {
    // Kind 21 prints an integer in an 8-wide field. Kind 20 prints hundredths with two decimals in
    // a 10-wide field, so a value needing 11 characters overflows the field.
    EXPECT_EQ(ScaleLabelText(1001, 21), "    1001");
    EXPECT_EQ(ScaleLabelText(0, 26), "       0");
    // The sign stands next to the digits, in the same field width as a positive value.
    EXPECT_EQ(ScaleLabelText(150, 20), "      1.50");
    EXPECT_EQ(ScaleLabelText(-150, 20), "     -1.50");
    EXPECT_EQ(ScaleLabelText(-5, 20), "     -0.05");
    EXPECT_EQ(ScaleLabelText(-2506, 20), "    -25.06");
    EXPECT_EQ(ScaleLabelText(-123456789, 20), "-1234567.89");
    EXPECT_EQ(ScaleLabelText(123456789, 20), " 1234567.89");
    // From 0 with step 1001 over y 210..420 there are 7 labels, and the top one is 6 × 1001 =
    // 6006.
    const auto vol = ScaleLabels(0, 1001, 210, 420, 21);
    ASSERT_EQ(vol.size(), 7u);
    EXPECT_EQ(vol.back().text, "    6006");
}

// Columns 0 and 1 both take the union of their ranges, 1000..6000. Column 2 keeps its own range
// because it is in a different region, and column 3 keeps its own because its option is 1.
TEST(GraphScale, OptionThreeSharesEveryRangeOfTheStyle) {
    const std::vector<ColumnDef> cols{Column(20, 201, 3), Column(20, 301, 3), Column(20, 302, 3),
                                      Column(20, 401, 1)};
    std::vector<ScaleRange> r{{1000, 2000}, {5000, 6000}, {0, 100}, {-500, 9000}};
    ShareScales(cols, r);
    EXPECT_EQ(r[0].low, 1000);
    EXPECT_EQ(r[0].high, 6000);
    EXPECT_EQ(r[1].low, 1000);
    EXPECT_EQ(r[1].high, 6000);
    // A different region and an own-scale column keep their ranges.
    EXPECT_EQ(r[2].high, 100);
    EXPECT_EQ(r[3].low, -500);
}

// The pairs are merged in column order. Columns 0 and 1 (0..10 and 20..30) do not overlap. Columns
// 0 and 2 overlap, so column 0 widens to 0..25. Column 1 then overlaps that widened range and both
// become 0..30, but column 0 is not widened again, so it stays at 0..25.
TEST(GraphScale, OptionTwoSharesOverlappingRangesInColumnOrder) {
    const std::vector<ColumnDef> cols{Column(20, 1, 2), Column(20, 1, 2), Column(20, 1, 2)};
    std::vector<ScaleRange> r{{0, 10}, {20, 30}, {5, 25}};
    ShareScales(cols, r);
    // The first widens with the third only; the second then meets the widened first.
    EXPECT_EQ(r[0].low, 0);
    EXPECT_EQ(r[0].high, 25);
    EXPECT_EQ(r[1].low, 0);
    EXPECT_EQ(r[1].high, 30);
    EXPECT_EQ(r[2].low, 0);
    EXPECT_EQ(r[2].high, 30);

    // Ranges that never overlap keep their own bounds.
    std::vector<ScaleRange> apart{{0, 10}, {20, 30}};
    ShareScales(std::vector<ColumnDef>{Column(20, 1, 2), Column(20, 1, 2)}, apart);
    EXPECT_EQ(apart[0].high, 10);
    EXPECT_EQ(apart[1].low, 20);
}

// Kinds 31 and 32, and a column with style 0, take no part in sharing even with option 3, so
// column 0 keeps 100..200.
TEST(GraphScale, NotesNullAndUndrawnColumnsDoNotShare) {
    const std::vector<ColumnDef> cols{Column(20, 1, 3), Column(31, 1, 3), Column(32, 1, 3),
                                      Column(20, 0, 3)};
    std::vector<ScaleRange> r{{100, 200}, {0, 9000}, {0, 9000}, {0, 9000}};
    ShareScales(cols, r);
    EXPECT_EQ(r[0].low, 100);
    EXPECT_EQ(r[0].high, 200);
}

TEST(GraphScale, PercentKindsUseZeroToHundred) {
    Engine eng;
    eng.Allocate(3);
    eng.Work(0)[kMinimumCell] = 1500;
    eng.Work(0)[kMaximumCell] = 2500;
    eng.Work(1)[kMinimumCell] = 20;
    eng.Work(1)[kMaximumCell] = 80;
    const std::vector<ColumnDef> cols{Column(20, 1, 1), Column(140, 1, 1), Column(0, 0, 0)};
    const auto r = ColumnScaleRanges(cols, eng);
    EXPECT_EQ(r[0].low, 1500);
    EXPECT_EQ(r[0].high, 2500);
    EXPECT_EQ(r[1].low, 0);
    EXPECT_EQ(r[1].high, 10000);
}

}  // namespace
}  // namespace zem
