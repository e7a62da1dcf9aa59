#pragma once
// The graph screen's own state, kept between its messages (it outlives the screen, as the
// range, zoom and slide-show settings do), and the computation that prepares a paint:
// selecting the symbol, ComputeTable, the scale ranges and their sharing. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

#include "chart/graphlayout.h"
#include "chart/graphscale.h"

namespace zem {

struct Store;
struct Engine;

// What the next paint does.
enum PaintReason : int {
    kPaintSetUp = 0,       // lay out, assign scale labels, compute and draw
    kPaintNewSymbol = 1,   // compute and draw
    kPaintNewTable = 2,    // assign scale labels, compute and draw (also zoom)
    kPaintDrawOnly = 3,
    kPaintNotes = 4,
    kPaintPrint = 5,
};

struct GraphState {
    int paintReason = kPaintSetUp;
    int zoomStyle = 0;   // 0, or the side x 16 + region being zoomed
    int timerOn = 0;
    bool active = false;  // the screen is current
    int notesLine = 0;    // notes lines already shown; 0: the next page starts at the top
    int notesShown = 0;   // 1 while the window shows a notes page instead of the graph
    ScaleLabelAssignment labels;     // scaleLabels, rightName, fullWidth
    std::vector<int> ticks;          // per column
    std::vector<ScaleRange> ranges;  // per column: the scale low and high
};

// Chooses the axes of the current table's graphs (the first step of a new layout).
void AssignGraphLabels(const Store& st, GraphState& gs);

// Selects currentSymbol, runs ComputeTable and sets each column's ticks and scale range.
void ComputeGraph(Store& st, Engine& eng, GraphState& gs);

// The next page of notes: the lines after the first notesLine, at most rows of them. notesLine
// moves to where the page after it starts, or back to 0 when the notes ended on this page.
std::vector<std::string> NextNotesPage(const std::vector<std::string>& lines, int& notesLine,
                                       int rows);

// Runs what a paint reason asks for before the drawing (labels and/or the computation).
void PrepareGraphPaint(Store& st, Engine& eng, GraphState& gs, int reason);

}  // namespace zem
