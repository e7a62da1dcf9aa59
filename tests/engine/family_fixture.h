#pragma once
// A store of a few symbols held entirely in the cache (no files), a one-table definition and an
// engine, for the tests of the oscillator, volume and cross-symbol families. Rows are given in
// row order (row 0 the oldest day of the ring); lastPos is placed so that the ring wraps inside
// the rows, as it does in a real workspace.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/kinds.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/store.h"

namespace zem::family_test {

inline constexpr std::int32_t N = kNoData;

struct Column {
    int code = 0;
    std::array<std::int16_t, kColumnParams> params{};
};

// A column of `code` with the given params (index, value) pairs.
inline Column Col(int code, std::initializer_list<std::pair<int, int>> params = {}) {
    Column c;
    c.code = code;
    c.params[0] = static_cast<std::int16_t>(code);
    for (auto [i, v] : params) c.params[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
    return c;
}

class FamilyStore {
  public:
    explicit FamilyStore(int symbols = 1, int lastPos = 300) {
        st.logEnabled = 0;
        st.cacheSize = 52;
        st.maxColumns = 10;
        st.maxTables = 10;
        EXPECT_TRUE(AllocateStore(st, nullptr));
        st.stockCount = symbols;
        st.symbolRows = 52;
        st.lastPos = lastPos;
        st.sysDay = lastPos % kYearDays;
        for (int s = 1; s <= symbols; ++s) {
            SetSymbolEntry(st, s, "S" + std::to_string(s));
            BlankRecord(st, s);
        }
    }

    StockRecord& Record(int s) {
        return s == 0 ? st.indexRecord : st.cache[static_cast<std::size_t>(s - 1)];
    }

    // Row r of symbol s: close in hundredths (0 = no data) and volume in shares.
    void SetRow(int s, int r, std::int32_t close, std::int32_t volume = 0) {
        SetDay(Record(s), DayIndexOfRow(st, r), close, volume);
    }
    // Rows first, first + 1, ... of symbol s.
    void SetRows(int s, int first, const std::vector<std::int32_t>& closes,
                 const std::vector<std::int32_t>& volumes = {}) {
        for (std::size_t i = 0; i < closes.size(); ++i)
            SetRow(s, first + static_cast<int>(i), closes[i], i < volumes.size() ? volumes[i] : 0);
    }

    // Defines table 0 as these columns followed by a null column, selects `symbol` and computes.
    void Compute(const std::vector<Column>& columns, int symbol = 1) {
        for (int c = 0; c < st.maxColumns; ++c) {
            ColumnDef& def = st.columns[static_cast<std::size_t>(c)];
            def = ColumnDef{};
            if (c < static_cast<int>(columns.size())) {
                for (std::size_t i = 0; i < kColumnParams; ++i)
                    def.params[i] = columns[static_cast<std::size_t>(c)].params[i];
            } else if (c == static_cast<int>(columns.size())) {
                def.params[0] = kNull;
            }
        }
        st.currentTable = 0;
        SelectSymbol(st, SelectMode::kLoad, symbol);
        ComputeTable(st, eng);
    }
    // One column alone: the 520 day cells of its row.
    std::vector<std::int32_t> Series(const Column& column, int symbol = 1) {
        Compute({column}, symbol);
        return Row(0);
    }
    std::vector<std::int32_t> Row(int c, int cells = kDays) {
        const auto row = eng.Work(c);
        return std::vector<std::int32_t>(row.begin(), row.begin() + cells);
    }

    Store st;
    Engine eng;
};

// The cells `from` .. from + expected.size() - 1 of a series.
inline std::vector<std::int32_t> Slice(const std::vector<std::int32_t>& v, int from,
                                       std::size_t n) {
    return std::vector<std::int32_t>(v.begin() + from, v.begin() + from + static_cast<int>(n));
}

}  // namespace zem::family_test
