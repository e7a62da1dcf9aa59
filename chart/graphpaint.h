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
    // A printed page: no background fill, and the frame, band boundaries and graphs drawn
    // with a solid pen as wide as the pen-width setting.
    bool paper = false;
};

// The colours of a printed page: black lines and text on white. Hash lines are drawn or left
// out by the screen's colour numbers, as on the screen.
GraphColors PaperColors(const GraphColors& screen);

struct GraphPaintResult {
    bool comparison = false;  // the drawing met a comparison column and stopped there
    bool notes = false;       // a notes column ended the drawing
};

// Paints the graph with what the last computation left in the Engine and GraphState onto a
// device of width x height units of the Dc (the 640 x 480 logical space scaled onto it). The
// Store is read (the header's record, the calendar for the date axis, the notes of a notes
// column); a notes column on the screen moves gs.notesLine on as ShowNotes does. On paper a
// notes column ends the drawing without showing the notes.
GraphPaintResult PaintGraph(Dc& dc, Store& st, const Engine& eng, GraphState& gs,
                            const GraphColors& colors, int width, int height);

// The number of notes lines a window of the given height holds in the system font:
// max(1, (height - 22) / (line height + 1)).
int NotesPageRows(Dc& dc, int height);

// Writes the next page of the current symbol's notes (at most rows lines, see NextNotesPage)
// from (8, y) down in the given colour, or "FILE NOT FOUND : name    " when the notes file
// cannot be read.
void ShowNotes(Dc& dc, Store& st, GraphState& gs, int rows, int y, QColor color);

// The pen of graph colour c: solid, width 2 at pen-width setting 4, else 1.
Pen GraphPen(const GraphColors& colors, int color, int penWidth);

}  // namespace zem
