/*
 * Prints one page. It starts the document, then maps the window's client extent onto the printer's
 * full resolution in anisotropic mode so the screen layout fills the page. It paints in paper
 * colours and ends the document, discarding it when a comparison column stopped the drawing and
 * keepComparison is false.
 */
#include "chart/graphprint.h"

#include <algorithm>

#include "platform/printer.h"

namespace zem {

GraphPrintResult PrintGraphPage(PrinterDc& printer, Store& st, const Engine& eng, GraphState& gs,
                                const GraphColors& screenColors, int clientWidth, int clientHeight,
                                bool keepComparison) {
    GraphPrintResult result;
    // If the document cannot start, printed stays false and the paint result stays empty.
    if (!printer.StartDoc(kGraphDocName)) return result;
    const int w = std::max(clientWidth, 1), h = std::max(clientHeight, 1);
    Dc& dc = printer.dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(w, h);
    dc.SetViewportExt(printer.HorzRes(), printer.VertRes());
    dc.SetViewportOrg(0, 0);
    result.paint = PaintGraph(dc, st, eng, gs, PaperColors(screenColors), w, h);
    printer.NewFrame();
    result.printed = printer.EndDoc(keepComparison || !result.paint.comparison);
    return result;
}

}  // namespace zem
