#pragma once
// A Store held wholly in memory (every symbol in the cache window) and an Engine, for running
// ComputeTable on data written row by row.

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/kinds.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/store.h"

namespace zem::testing {

struct Col {
    int code = 0;
    std::vector<std::pair<int, int>> params;  // (index, value) besides params[0]
};

class EngineFixture {
public:
    explicit EngineFixture(int symbols = 4, int maxColumns = 10) {
        st.stockCount = symbols;
        st.cacheSize = std::max(symbols, 1);
        st.cacheFirst = 1;
        st.cache.assign(static_cast<std::size_t>(st.cacheSize), StockRecord{});
        st.maxColumns = maxColumns;
        st.maxTables = 2;
        st.tables.assign(2, TableDef{});
        st.columns.assign(static_cast<std::size_t>(2 * maxColumns), ColumnDef{});
        st.sysYear = 94;
        st.lastPos = 519;
        st.symbolRows = symbols + 1;
        st.rankCount = symbols;
        for (int s = 1; s <= symbols; ++s) Record(s).epsDate = 1292;
        eng.Allocate(maxColumns);
    }

    StockRecord& Record(int symbol) {
        return symbol == 0 ? st.indexRecord : st.cache[static_cast<std::size_t>(symbol - 1)];
    }
    // Day data of a row (0 = oldest) of a symbol.
    void SetRow(int symbol, int row, int close, int volume = 1000) {
        SetDay(Record(symbol), DayIndexOfRow(st, row), close, volume);
    }
    // Closes from row `first` on; a close of 0 leaves the day without data.
    void SetCloses(int symbol, int first, std::initializer_list<int> closes, int volume = 1000) {
        int r = first;
        for (int c : closes) SetRow(symbol, r++, c, volume);
    }
    void SetAllRows(int symbol, int (*closeOf)(int row), int volume = 1000) {
        for (int r = 0; r < kDays; ++r) SetRow(symbol, r, closeOf(r), volume);
    }

    ColumnDef& Column(int c) {
        return st.columns[static_cast<std::size_t>(st.currentTable * st.maxColumns + c)];
    }
    void SetColumn(int c, const Col& col) {
        ColumnDef& def = Column(c);
        std::fill(std::begin(def.params), std::end(def.params), std::int16_t{0});
        def.params[0] = static_cast<std::int16_t>(col.code);
        for (auto [i, v] : col.params) def.params[i] = static_cast<std::int16_t>(v);
    }
    void SetTable(std::initializer_list<Col> cols) {
        int c = 0;
        for (const Col& col : cols) SetColumn(c++, col);
    }
    // Selects the table's symbol as the screens do and computes the table.
    void Compute(int symbol = 1) {
        SelectSymbol(st, SelectMode::kLoad, symbol);
        ComputeTable(st, eng);
    }
    std::span<std::int32_t> Row(int c) { return eng.Work(c); }

    Store st;
    Engine eng;
};

}  // namespace zem::testing
