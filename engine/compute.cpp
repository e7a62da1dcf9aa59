/*
 * Computes the current table's columns in order. ComputeTable resets the engine's per-table state.
 * ComputeColumn then reads each column's definition, selects its symbol, runs the kind's routine,
 * applies the average and records statistics and row count. A column that selected another symbol
 * reselects the table symbol, and a null column ends the run.
 */
#include <algorithm>

#include "engine/engine.h"
#include "engine/helpers.h"
#include "engine/kinds.h"
#include "store/access.h"
#include "store/store.h"

namespace zem {

void Engine::Allocate(int maxColumns) {
    columns = std::max(maxColumns, 0);
    const auto cells = static_cast<std::size_t>(columns + kScratchRows) * kRowLength;
    columnWork.assign(cells, 0);
    columnResults.assign(cells, 0);
    rowCount.assign(static_cast<std::size_t>(columns), kDays);
    directional = {};
}

namespace {

bool UsesOtherSymbol(int code) {
    return code == kStockPrice || code == kStockVolume || code == kTruncatedVolume;
}

bool IsBasicSeries(int code) { return code >= kStockPrice && code <= kTruncatedVolume; }

// What one column does around its routine. Returns false at a null column, which ends the run.
bool ComputeColumn(Store& st, Engine& eng, int column, int tableSymbol) {
    const std::size_t at =
        static_cast<std::size_t>(st.currentTable) * static_cast<std::size_t>(st.maxColumns) +
        static_cast<std::size_t>(column);
    const ColumnDef& def = st.columns[at];
    // params[1] packs two values: 605 gives average kind 2 (605 / 300) and 5 average days (605 %
    // 300).
    ColumnContext ctx{st, eng, def, column, def.params[0], tableSymbol, def.params[1] % 300};
    const int averageKind = def.params[1] / 300;

    // Only basic series kinds read params[3] as a symbol, one above its index; 0 keeps the table
    // symbol.
    const bool other = UsesOtherSymbol(ctx.code) && def.params[3] >= 1;
    ctx.Select(other ? def.params[3] - 1 : tableSymbol);

    const KindInfo* kind = FindKind(ctx.code);
    // Such kinds get a zero row counted as kDays rows, and a null kind also stops the table's
    // loop.
    if (kind && (kind->flags & kFlagNoStats)) {
        std::ranges::fill(ctx.Row(), 0);
        eng.rowCount[static_cast<std::size_t>(column)] = kDays;
        return !(kind->flags & kFlagNull);
    }
    if (kind) {
        if ((kind->flags & kFlagStockHeader) || (IsBasicSeries(ctx.code) && def.params[3] != 1))
            eng.stockHeader = 1;
        if (kind->routine) kind->routine(ctx);
        if (kind->flags & kFlagComparison) eng.comparisonSeen = true;
        if (!(kind->flags & kFlagNoAverage))
            ApplyAverage(ctx.Row(), ctx.rowCount, averageKind, ctx.averageDays, eng.vectorPath);
    }
    ColumnStats(st, eng, column, ctx.code, ctx.rowCount);
    eng.rowCount[static_cast<std::size_t>(column)] = ctx.rowCount;
    if (other) ctx.SelectTableSymbol();
    return true;
}

}  // namespace

void ComputeTable(Store& st, Engine& eng) {
    if (eng.columns != st.maxColumns || eng.columnWork.empty()) eng.Allocate(st.maxColumns);
    eng.comparisonSeen = false;
    eng.comparisonsThrough = -1;
    eng.directional = {};
    // Decoded days may belong to a record read for an earlier table, so they are dropped first.
    eng.series.Forget();
    const int tableSymbol = st.currentSymbol;
    const auto needed =
        static_cast<std::size_t>(st.currentTable + 1) * static_cast<std::size_t>(st.maxColumns);
    // Without a table or enough column definitions, nothing is computed after the reset.
    if (st.currentTable < 0 || st.columns.size() < needed) return;
    for (int c = 0; c < st.maxColumns; ++c) {
        if (!ComputeColumn(st, eng, c, tableSymbol)) break;
    }
    if (st.heldSymbol != tableSymbol) SelectSymbol(st, SelectMode::kLoad, tableSymbol);
}

}  // namespace zem
