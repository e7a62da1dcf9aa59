// The paint on synthetic columns: where lines, bars and the frame land in device pixels.
#include "chart/graphpaint.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

#include "chart/graphstate.h"
#include "engine/engine.h"
#include "store/calendar.h"
#include "store/store.h"

namespace zem {
namespace {

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255);

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        st.maxTables = 1;
        st.maxColumns = 10;
        st.tables.assign(1, TableDef{});
        st.columns.assign(10, ColumnDef{});
        st.sysYear = 26;
        st.sysDay = 259;
        st.lastPos = 259;
        CompleteYearStarts(st);
        std::memcpy(st.workRecord.symbol, "DEMO   ", 8);
        std::memcpy(st.workRecord.name, "DEMO COMPANY       ", 20);
        eng.Allocate(10);
        colors.slot.fill(kBlack);
        colors.slot[0] = kWhite;
        colors.slot[2] = kWhite;  // hash lines off: same number as the background
        colors.slot[16 + 4] = kRed;
        colors.slot[16 + 1] = kBlue;
    }
    // Column c of kind `kind` in style `style`, every row holding v.
    void Column(int c, int kind, int style, std::int32_t v, std::int64_t low, std::int64_t high,
                int ticks) {
        ColumnDef& col = st.columns[static_cast<std::size_t>(c)];
        col.params[0] = static_cast<std::int16_t>(kind);
        col.params[2] = static_cast<std::int16_t>(style);
        for (int r = 0; r < kDays; ++r) eng.Work(c)[static_cast<std::size_t>(r)] = v;
        eng.Work(c)[kMinimumCell] = static_cast<std::int32_t>(low);
        eng.Work(c)[kMaximumCell] = static_cast<std::int32_t>(high);
        gs.ranges.resize(10);
        gs.ticks.resize(10);
        gs.ranges[static_cast<std::size_t>(c)] = {low, high};
        gs.ticks[static_cast<std::size_t>(c)] = ticks;
    }
    GraphPaintResult Paint(int w = 640, int h = 480) {
        AssignGraphLabels(st, gs);
        image = QImage(w, h, QImage::Format_RGB32);
        Dc dc(&image);
        const GraphPaintResult r = PaintGraph(dc, st, eng, gs, colors, w, h);
        dc.Release();
        return r;
    }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }

    Store st;
    Engine eng;
    GraphState gs;
    GraphColors colors;
    QImage image;
};

TEST_F(PaintTest, LineAtItsValueAndPenWidthCopies) {
    Column(0, 20, 401, 1200, 0, 2400, 12);  // red, full screen; drawn range 0..2400
    st.penWidth = 1;
    Paint();
    EXPECT_EQ(At(300, 210), kRed);
    EXPECT_EQ(At(300, 209), kWhite);
    EXPECT_EQ(At(300, 211), kWhite);
    EXPECT_EQ(At(72, 300), kBlack);  // the frame
    st.penWidth = 3;  // drawn three times, one device unit apart
    Paint();
    EXPECT_EQ(At(300, 209), kRed);
    EXPECT_EQ(At(300, 210), kRed);
    EXPECT_EQ(At(300, 211), kRed);
    st.penWidth = 2;
    Paint();
    EXPECT_EQ(At(300, 209), kRed);
    EXPECT_EQ(At(300, 211), kWhite);
}

TEST_F(PaintTest, ScalesWithTheDevice) {
    Column(0, 20, 401, 1200, 0, 2400, 12);
    Paint(1280, 960);
    EXPECT_EQ(At(600, 420), kRed);   // logical 210 at twice the size
    EXPECT_EQ(At(144, 600), kBlack);  // frame at logical 72
    EXPECT_EQ(At(1184, 600), kBlack);  // and 592
}

TEST_F(PaintTest, VolumeBarsFromTheBandBottom) {
    // Bottom half (bands 6..12 = y 210..420), 6 ticks over 0..6000: step 1001.
    Column(0, 21, 108, 3003, 0, 6000, 6);
    Paint();
    // Drawn range 0..6006: 3003 is half of the 210 units above the bottom.
    EXPECT_EQ(At(400, 410), kBlue);
    EXPECT_EQ(At(400, 320), kBlue);
    EXPECT_EQ(At(400, 310), kWhite);
    EXPECT_EQ(At(72 + 1, 100), kWhite);  // nothing above the band
    EXPECT_EQ(At(300, 210), kBlack);   // the band's top boundary
}

TEST_F(PaintTest, FlatColumnIsNotDrawnAndComparisonStops) {
    Column(0, 20, 401, 1500, 1500, 1500, 12);
    Column(1, 180, 401, 0, 0, 100, 12);
    Column(2, 20, 401, 1200, 0, 2400, 12);
    const GraphPaintResult r = Paint();
    EXPECT_TRUE(r.comparison);
    EXPECT_EQ(At(300, 210), kWhite);  // column 3 lies after the comparison
    for (int y = 3; y < 418; ++y) ASSERT_EQ(At(300, y), kWhite) << y;
}

}  // namespace
}  // namespace zem
