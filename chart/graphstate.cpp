#include "chart/graphstate.h"

#include "engine/engine.h"
#include "store/access.h"
#include "store/store.h"

namespace zem {

namespace {

void SelectCurrentSymbol(Store& st) {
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
        gs.ticks[c] = gs.zoomStyle != 0 ? kBands : BandsOfRegion(s.region).ticks;
    }
    eng.stockHeader = 0;
    ComputeTable(st, eng);
    SelectCurrentSymbol(st);
    gs.ranges = ColumnScaleRanges(columns, eng);
    ShareScales(columns, gs.ranges);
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
    if (gs.labels.scaleLabels.size() != n) AssignGraphLabels(st, gs);
    if (gs.ranges.size() != n || gs.ticks.size() != n) ComputeGraph(st, eng, gs);
}

}  // namespace zem
