/*
 * Prepares the graph screen's data before a paint. The current table's columns get scale labels,
 * then the current symbol is loaded if needed, the table computation runs, and each column gets
 * its tick count and a scale range, with scales shared between columns. PrepareGraphPaint chooses
 * these steps from the paint reason and reruns them whenever the cached per-column vectors no
 * longer match the table's column count. NextNotesPage pages through note lines using a cursor
 * that the caller keeps.
 */
#include "chart/graphstate.h"

#include <algorithm>

#include "engine/engine.h"
#include "store/access.h"
#include "store/store.h"

namespace zem {

namespace {

void SelectCurrentSymbol(Store& st) {
    // Loads only when another symbol is held, so calling this twice in a row loads the symbol at
    // most once.
    if (st.heldSymbol != st.currentSymbol) SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
}

}  // namespace

void AssignGraphLabels(const Store& st, GraphState& gs) {
    gs.labels = AssignScaleLabels(TableColumns(st, st.currentTable), gs.zoomStyle);
}

void ComputeGraph(Store& st, Engine& eng, GraphState& gs) {
    SelectCurrentSymbol(st);
    const auto columns = TableColumns(st, st.currentTable);
    gs.ticks.assign(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const GraphStyle s = DecodeGraphStyle(columns[c].params[2]);
        // While a style is zoomed, every column uses kBands ticks; otherwise each column uses the
        // tick count of its style's region.
        gs.ticks[c] = gs.zoomStyle != 0 ? kBands : BandsOfRegion(s.region).ticks;
    }
    eng.stockHeader = 0;
    ComputeTable(st, eng);
    SelectCurrentSymbol(st);
    gs.ranges = ColumnScaleRanges(columns, eng);
    ShareScales(columns, gs.ranges);
}

std::vector<std::string> NextNotesPage(const std::vector<std::string>& lines, int& notesLine,
                                       int rows) {
    std::vector<std::string> page;
    const std::size_t first = static_cast<std::size_t>(std::max(0, notesLine));
    const std::size_t length = static_cast<std::size_t>(std::max(1, rows));
    for (std::size_t i = first; i < lines.size(); ++i) {
        page.push_back(lines[i]);
        if (page.size() == length) {
            // A full page ends here even when nothing follows: the page after it is then
            // empty and closes the notes.
            notesLine = static_cast<int>(i + 1);
            return page;
        }
    }
    notesLine = 0;
    return page;
}

void PrepareGraphPaint(Store& st, Engine& eng, GraphState& gs, int reason) {
    switch (reason) {
        case kPaintSetUp:
        case kPaintNewTable:
            AssignGraphLabels(st, gs);
            ComputeGraph(st, eng, gs);
            break;
        case kPaintNewSymbol:
            ComputeGraph(st, eng, gs);
            break;
        default:
            break;
    }
    // A paint that only draws still needs labels and ranges for every column of the table.
    const std::size_t n = TableColumns(st, st.currentTable).size();
    // Layouts are compared by column count only, so a new table with the same number of columns
    // keeps its old labels unless the reason asked for new ones.
    if (gs.labels.scaleLabels.size() != n) AssignGraphLabels(st, gs);
    if (gs.ranges.size() != n || gs.ticks.size() != n) ComputeGraph(st, eng, gs);
}

}  // namespace zem
