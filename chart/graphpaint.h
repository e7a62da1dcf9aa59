#pragma once
// The drawing of the graph screen into a device context: background, frame, hash lines, each
// column's graph with its band boundaries, scale labels and name, the header and the date axis.
// The window's paint and the offscreen renderer both come here, so they draw the same picture.

#include <array>

#include <QColor>

#include "platform/dc.h"

namespace zem {

struct Store;
struct Engine;
struct GraphState;

// The colours the drawing needs: the 32 slot colours (0..7 screen elements, 16 + c graph
// colour c) and the colour numbers of the background and hash slots, which decide whether hash
// lines are drawn.
struct GraphColors {
    std::array<QColor, 32> slot{};
    int backgroundNumber = 0;
    int hashNumber = 0;
};

struct GraphPaintResult {
    bool comparison = false;  // the drawing met a comparison column and stopped there
    bool notes = false;       // a notes column ended the drawing
};

// Paints the graph with what the last computation left in the Engine and GraphState onto a
// device of width x height device units (the 640 x 480 logical space scaled onto it). The Store
// is read (the header's record, the calendar for the date axis, the notes of a notes column).
GraphPaintResult PaintGraph(Dc& dc, Store& st, const Engine& eng, const GraphState& gs,
                            const GraphColors& colors, int width, int height);

// The pen of graph colour c: solid, width 2 at pen-width setting 4, else 1.
Pen GraphPen(const GraphColors& colors, int color, int penWidth);

}  // namespace zem
