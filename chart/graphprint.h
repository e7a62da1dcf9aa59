#pragma once
// The graph on paper: the picture as it was last computed, drawn once on a landscape page of
// the default printer or of a PDF file (the same drawing for both), black lines and text on
// white, dotted hash lines, no background and no notes.

#include "chart/graphpaint.h"

namespace zem {

class PrinterDc;

inline constexpr char kGraphDocName[] = "ZEM/2 Graph Print";

struct GraphPrintResult {
    bool printed = false;    // the page reached the printer or the file
    GraphPaintResult paint;  // what the drawing met (a comparison column stops it)
};

// Starts the document "ZEM/2 Graph Print" on the printer, maps the window's client extent
// (clientWidth x clientHeight, the logical layout of the screen) onto the whole printable page
// and draws the graph in paper colours with the data already computed. keepComparison false
// throws the document away when the drawing met a comparison column. A failure leaves the
// reason in printer.failure().
GraphPrintResult PrintGraphPage(PrinterDc& printer, Store& st, const Engine& eng, GraphState& gs,
                                const GraphColors& screenColors, int clientWidth, int clientHeight,
                                bool keepComparison = true);

}  // namespace zem
