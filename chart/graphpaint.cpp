/*
 * Draws the whole graph screen through one Dc. PaintGraph fills the background (screen only),
 * picks a font sized from the window, and builds a Painter that every drawing helper shares: the
 * Dc, the store, the engine, the graph state, the colours, the logical-to-device map and the text
 * metrics. It draws the frame and the hash lines, then each table column in order through
 * DrawColumn, until a comparison or notes column stops the loop. The header and the date axis
 * follow only when nothing stopped it, and the caller's font is restored at the end. Each helper
 * selects its own pen before drawing.
 */
#include "chart/graphpaint.h"

#include <QPoint>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "chart/dateaxis.h"
#include "chart/graphlayout.h"
#include "chart/graphseries.h"
#include "chart/graphstate.h"
#include "engine/engine.h"
#include "store/notes.h"
#include "store/store.h"

namespace zem {

namespace {

// Colour slots of the screen elements.
enum ElementSlot : int {
    kBackground = 0,
    kBorder = 1,
    kHash = 2,
    kDay = 3,
    kDate = 4,
    kLabel = 5,
    kSymbol = 6,
    kNotesColor = 7,
    kGraphColors = 16,
};

// Scale labels are drawn right-aligned, so their text ends at this logical x.
constexpr int kScaleLabelX = 64;  // right edge of the scale labels
constexpr int kNameInset = 14;    // a graph's name stands this far inside its top left corner
constexpr int kNotesIndent = 8;
constexpr int kNotesTop = 22;

// A printed line is as wide as the pen-width setting, 1 to 4 units.
int PaperPenWidth(int penWidth) { return std::clamp(penWidth, 1, 4); }

// Everything one paint shares.
struct Painter {
    Dc& dc;
    Store& st;
    const Engine& eng;
    GraphState& gs;
    const GraphColors& colors;
    GraphMap map;
    TextMetrics tm;

    QColor Slot(int s) const { return colors.slot[static_cast<std::size_t>(s)]; }
    // The frame and the band boundaries: the Border colour's pen, or black on paper.
    Pen BorderPen() const {
        return colors.paper ? Pen{Pen::kSolid, PaperPenWidth(st.penWidth), Slot(kBorder)}
                            : Pen{Pen::kSolid, 2, Slot(kBorder)};
    }
    QPoint P(int x, int y) const { return {map.X(x), map.Y(y)}; }
    void Line(int x0, int y0, int x1, int y1) const { dc.Polyline({P(x0, y0), P(x1, y1)}); }
    // Unlike Line, this takes device coordinates; callers map through map.X and map.Y first, or
    // pass series points that are already device values.
    void Text(int dx, int dy, QColor c, std::string_view s) const {
        dc.SetTextColor(c);
        dc.TextOut(dx, dy, s);
    }
};

void DrawFrame(const Painter& p) {
    p.dc.SelectPen(p.BorderPen());
    // Five points close the rectangle back on its first corner. The top edge is at logical y 1,
    // not 0.
    p.dc.Polyline({p.P(kGraphLeft, 1), p.P(kGraphRight, 1), p.P(kGraphRight, kGraphBottom),
                   p.P(kGraphLeft, kGraphBottom), p.P(kGraphLeft, 1)});
}

void DrawHashLines(const Painter& p) {
    // The colour numbers are compared, not the QColors. PaperColors keeps the screen's numbers, so
    // paper leaves out hash lines exactly when the screen does.
    if (p.colors.hashNumber == p.colors.backgroundNumber) return;
    p.dc.SelectPen(Pen{Pen::kDot, 1, p.Slot(kHash)});
    // The dotted lines stop one unit inside the frame on either side. One line is drawn per band
    // boundary, plus nine vertical lines kHashStep apart.
    for (int y = kBandHeight; y < kGraphBottom; y += kBandHeight)
        p.Line(kGraphLeft + 1, y, kGraphRight - 1, y);
    for (int k = 1; k <= 9; ++k)
        p.Line(kGraphLeft + kHashStep * k, 1, kGraphLeft + kHashStep * k, kGraphBottom - 1);
}

// The band boundaries of a graph that does not touch the frame, and the middle line of a half.
void DrawBandBoundaries(const Painter& p, const XRange& xr, int top, int bottom, int side) {
    p.dc.SelectPen(p.BorderPen());
    // A boundary at 0 or kGraphBottom lies on the frame, which is already drawn.
    if (top != 0 && top != kGraphBottom) p.Line(xr.left, top, xr.right, top);
    if (bottom != 0 && bottom != kGraphBottom) p.Line(xr.left, bottom, xr.right, bottom);
    if (side != kSideFull) p.Line(kGraphMiddle, top, kGraphMiddle, bottom);
}

// The points of a series; lines are drawn once more shifted up-left at pen-width setting 2 and
// again shifted down-right at setting 3.
void DrawSeries(const Painter& p, const std::vector<SeriesPoint>& points, bool bars,
                int bottomDevice) {
    // Bars are vertical lines from the graph's device bottom up to each point. They get no extra
    // passes for pen width.
    if (bars) {
        for (const SeriesPoint& s : points)
            p.dc.Polyline({QPoint(s.x, bottomDevice), QPoint(s.x, s.y)});
        return;
    }
    if (points.size() < 2) return;
    std::vector<QPoint> line;
    line.reserve(points.size());
    auto draw = [&](int dx, int dy) {
        line.clear();
        for (const SeriesPoint& s : points) line.emplace_back(s.x + dx, s.y + dy);
        p.dc.Polyline(line);
    };
    draw(0, 0);
    // Setting 1 draws once and setting 2 twice. Setting 3 draws three times. Setting 4 draws once,
    // because its width comes from the pen itself (see GraphPen).
    if (p.st.penWidth == 2 || p.st.penWidth == 3) draw(-1, -1);
    if (p.st.penWidth == 3) draw(1, 1);
}

void DrawScaleLabels(const Painter& p, std::int64_t low, std::int64_t step, int top, int bottom,
                     int kind, QColor color) {
    // Alignment goes back to TA_LEFT afterwards, because every other text call assumes left
    // alignment.
    p.dc.SetTextAlign(TA_RIGHT);
    for (const ScaleLabel& l : ScaleLabels(low, step, top, bottom, kind))
        p.Text(p.map.X(kScaleLabelX), p.map.Y(l.y), color, l.text);
    p.dc.SetTextAlign(TA_LEFT);
}

std::string NameText(int column, const char* name) {
    // The name field may lack a terminator, so at most kTableNameLength characters are read.
    // Trailing blanks are trimmed and the column is shown 1-based. For example, column 0 named
    // "PRICE   " gives " [1] PRICE  ".
    std::string n(name, strnlen(name, kTableNameLength));
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return " [" + std::to_string(column + 1) + "] " + n + "  ";
}

// One column's graph. Returns false when the drawing ends with it.
bool DrawColumn(const Painter& p, std::size_t c, const ColumnDef& col, GraphPaintResult& result) {
    const int kind = col.params[0];
    // An empty column is skipped but the drawing goes on.
    if (kind == 0) return true;
    // Later columns are never drawn, and the caller sees result.comparison.
    if (IsComparisonKind(kind)) {
        result.comparison = true;
        return false;
    }
    GraphStyle s = DecodeGraphStyle(col.params[2]);
    // When zoomed, only the columns of the zoomed style are drawn, and they fill region 1 at full
    // width.
    if (p.gs.zoomStyle != 0) {
        if (s.value != p.gs.zoomStyle) return true;
        s.region = 1;
        s.side = kSideFull;
    }
    if (s.region == 0) return true;
    const RegionBands bands = BandsOfRegion(s.region);
    // Band indices become logical y values: a region of bands 2..4 runs from 2 * kBandHeight down
    // to 4 * kBandHeight.
    const int top = bands.first * kBandHeight;
    const int bottom = bands.last * kBandHeight;
    const XRange xr = XRangeOfSide(s.side);
    DrawBandBoundaries(p, xr, top, bottom, s.side);

    const QColor color = p.Slot(kGraphColors + s.color);
    p.dc.SelectPen(p.colors.paper ? Pen{Pen::kSolid, PaperPenWidth(p.st.penWidth), color}
                                  : GraphPen(p.colors, s.color, p.st.penWidth));
    // A notes column takes its colour and region top but ends the drawing, so no header or date
    // axis follows it.
    if (kind == kNotesKind) {
        // Notes belong to the screen: a printed page ends here without them.
        if (!p.colors.paper)
            ShowNotes(p.dc, p.st, p.gs, NotesPageRows(p.dc, p.map.height), p.map.Y(top) + kNotesTop,
                      color);
        result.notes = true;
        return false;
    }

    // A column the last computation left no range or tick count for falls back to an empty range
    // and its region's tick count.
    const ScaleRange range = c < p.gs.ranges.size() ? p.gs.ranges[c] : ScaleRange{};
    const int ticks = c < p.gs.ticks.size() ? p.gs.ticks[c] : bands.ticks;
    const std::int64_t step = ScaleStep(range, ticks, kind);
    // The step is rounded up, so the drawn top can pass the range's high value. For example, low
    // 0, high 1000 and 3 ticks give step 334 and a drawn high of 1002. Both the series and the
    // labels use this figure, so the points line up with the band labels.
    const std::int64_t drawnHigh = range.low + ticks * step;
    const bool bars = IsBarKind(kind);
    const auto row = p.eng.Work(static_cast<int>(c));
    const auto points = SeriesPoints(row, RangeDays(p.st.rangeIndex), range.low, drawnHigh, top,
                                     bottom, s.side, bars, p.map);
    DrawSeries(p, points, bars, p.map.Y(bottom));

    // The letter stands just right of the graph, centred vertically on the last point's device y.
    if ((kind == 152 || kind == 153) && !points.empty())
        p.Text(p.map.X(xr.right) + 2, points.back().y - p.tm.height / 2, color,
               kind == 152 ? "P" : "M");

    const int labels = c < p.gs.labels.scaleLabels.size() ? p.gs.labels.scaleLabels[c] : 0;
    const int rightName = c < p.gs.labels.rightName.size() ? p.gs.labels.rightName[c] : 0;
    if (labels == 1 && ColumnHasData(row)) DrawScaleLabels(p, range.low, step, top, bottom, kind, color);
    // A name is written only for a non-zero graph colour. It needs scale labels on, or the
    // right-name option on a right-side graph.
    if (s.color != 0 && (labels == 1 || (rightName == 1 && s.side == kSideRight)))
        p.Text(p.map.X(xr.left + kNameInset), p.map.Y(top + kNameInset), color,
               NameText(static_cast<int>(c), col.colName));
    return true;
}

// The close shown in the header: the SystemDate day's, or the day before's when that day is
// empty.
std::int32_t HeaderClose(const Store& st) {
    // The caller must have a current record. An empty day (no close and no volume) falls back
    // exactly one day, wrapping from day 0 to day kDays - 1.
    const StockRecord& r = *st.curRecord;
    int d = st.lastPos;
    if (r.closeWhole[d] == 0 && r.volCents[d] == 0) d = (d + kDays - 1) % kDays;
    return CloseOf(r, d);
}

void DrawHeader(const Painter& p) {
    // The header sits two text lines below the frame's bottom edge, in device units.
    const int x = p.map.X(kGraphLeft) + 2;
    const int y = p.map.Y(kGraphBottom) + 2 * p.tm.height;
    const int priceX = x + 25 * p.tm.aveCharWidth;
    const StockRecord& r = *p.st.curRecord;
    if (p.eng.stockHeader == 1) {
        p.Text(x, y, p.Slot(kLabel), "STOCK = ");
        p.Text(priceX, y, p.Slot(kLabel), "PRICE = ");
        p.Text(x + p.dc.TextWidth("STOCK = "), y, p.Slot(kSymbol),
               std::string_view(r.symbol, strnlen(r.symbol, 6)));
        const std::int32_t close = HeaderClose(p.st);
        char price[32];
        // The close is in hundredths, so 12345 gives "$123.45". Only the first 9 characters are
        // drawn, which keeps two of the padding blanks here.
        std::snprintf(price, sizeof price, "$%d.%2.2d       ", close / 100, std::abs(close % 100));
        p.Text(priceX + p.dc.TextWidth("PRICE = "), y, p.Slot(kSymbol), std::string_view(price, 9));
    }
    // The name is written whether or not the stock header is on.
    p.Text(x + 50 * p.tm.aveCharWidth, y, p.Slot(kSymbol),
           std::string_view(r.name, strnlen(r.name, kNameLength)));
}

void DrawDateAxis(const Painter& p) {
    const int y = p.map.Y(kGraphBottom) + 1;
    for (const DateAxisLabel& l :
         DateAxis(p.st, RangeDays(p.st.rangeIndex), p.gs.labels.fullWidth != 0)) {
        // Day labels go just under the frame, and date labels go one text line lower, each in its
        // own colour slot.
        const bool day = l.line == DateAxisLabel::kDay;
        p.Text(p.map.X(l.x), day ? y : y + p.tm.height, p.Slot(day ? kDay : kDate), l.text);
    }
}

}  // namespace

Pen GraphPen(const GraphColors& colors, int color, int penWidth) {
    // Masking the colour to 0..15 keeps the slot index within 16..31.
    return Pen{Pen::kSolid, penWidth == 4 ? 2 : 1,
               colors.slot[static_cast<std::size_t>(kGraphColors + (color & 15))]};
}

GraphColors PaperColors(const GraphColors& screen) {
    // Every slot becomes black except the background. The colour numbers are kept, so the
    // hash-line decision is unchanged.
    GraphColors paper = screen;
    paper.slot.fill(QColor(Qt::black));
    paper.slot[kBackground] = QColor(Qt::white);
    paper.paper = true;
    return paper;
}

int NotesPageRows(Dc& dc, int height) {
    // The rows are counted in the system fixed font, the same font ShowNotes writes in. The
    // caller's font is put back before returning.
    const Font old = dc.SelectFont(Font::SystemFixed());
    const TextMetrics tm = dc.GetTextMetrics();
    dc.SelectFont(old);
    // With a line height of 16 (text height plus external leading plus 1), a height of 400 gives
    // (400 - 22) / 16 = 23 rows. A very small window still gets 1 row.
    return std::max(1, (height - kNotesTop) / (tm.height + tm.externalLeading + 1));
}

void ShowNotes(Dc& dc, Store& st, GraphState& gs, int rows, int y, QColor color) {
    const Font old = dc.SelectFont(Font::SystemFixed());
    const TextMetrics tm = dc.GetTextMetrics();
    dc.SetTextColor(color);
    const std::string_view symbol(st.curRecord->symbol,
                                  strnlen(st.curRecord->symbol, kSymbolLength));
    const Notes notes = ReadNotes(st, symbol);
    if (!notes.found) {
        dc.TextOut(kNotesIndent, y, "FILE NOT FOUND : " + notes.name + "    ");
    } else {
        // NextNotesPage starts from gs.notesLine, so repeated calls page through the notes.
        for (const std::string& line : NextNotesPage(notes.lines, gs.notesLine, rows)) {
            dc.TextOut(kNotesIndent, y, line);
            y += tm.height + tm.externalLeading + 1;
        }
    }
    dc.SelectFont(old);
}

GraphPaintResult PaintGraph(Dc& dc, Store& st, const Engine& eng, GraphState& gs,
                            const GraphColors& colors, int width, int height) {
    GraphPaintResult result;
    // Width and height are at least 1, so the map never has a zero extent. The text metrics are
    // filled in after the font is chosen.
    Painter p{dc, st, eng, gs, colors, GraphMap{std::max(width, 1), std::max(height, 1)}, {}};
    if (!colors.paper) dc.FillRect(0, 0, width, height, p.Slot(kBackground));
    const Font oldFont =
        dc.SelectFont(Font::Variable((height - kBandHeight * height / 40) * 10 / kBandHeight,
                                     width / 120));
    p.tm = dc.GetTextMetrics();
    dc.SetBkColor(p.Slot(kBackground));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);

    DrawFrame(p);
    DrawHashLines(p);
    const auto columns = TableColumns(st, st.currentTable);
    bool go = true;
    for (std::size_t c = 0; c < columns.size() && go; ++c) go = DrawColumn(p, c, columns[c], result);
    // When a notes or comparison column ended the loop, neither the header nor the date axis is
    // drawn.
    if (!result.notes && !result.comparison) {
        DrawHeader(p);
        DrawDateAxis(p);
    }
    dc.SelectFont(oldFont);
    return result;
}

}  // namespace zem
