// Cross-symbol columns over real stock files and a cache window smaller than the stock list:
// every symbol is read from disk once per column (not once per row), and the values are those
// of the same workspace held in one window.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "disk_workspace.h"
#include "engine/kinds.h"

namespace zem::family_test {
namespace {

constexpr int kSymbols = 12;

void Ragged(int s, int r, std::int32_t& close, std::int32_t& volume) {
    const int h = (s * 7919 + r * 104729 + r * r * 31) % 1000;
    close = h < 70 ? 0 : 1000 + s * 40 + (h % 300) - 150 + r;
    volume = 100 + (h * s) % 9000;
}

std::array<std::int16_t, kColumnParams> Params(int code,
                                               std::initializer_list<std::pair<int, int>> p = {}) {
    std::array<std::int16_t, kColumnParams> a{};
    a[0] = static_cast<std::int16_t>(code);
    for (auto [i, v] : p) a[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
    return a;
}

std::vector<std::int32_t> Cells(const Engine& eng, int n) {
    const auto row = eng.Work(0);
    return std::vector<std::int32_t>(row.begin(), row.begin() + n);
}

struct Column {
    const char* what;
    std::array<std::int16_t, kColumnParams> params;
    int cells;
};

TEST(CrossSymbolFiles, EachSymbolIsReadOncePerColumnAndValuesMatchOneWindow) {
    DiskWorkspace small(kSymbols, 5, Ragged);
    DiskWorkspace whole(kSymbols, 52, Ragged);
    ASSERT_TRUE(small.loaded && whole.loaded);
    const Column columns[] = {
        {"advances", Params(kAdvances), kDays},
        {"declining volume", Params(kDecliningVolume), kDays},
        {"arms", Params(kArmsIndex, {{1, 10}}), kDays},
        {"relative strength", Params(kRelativeStrength, {{3, 20}}), kDays},
        {"price comparison",
         Params(kPriceComparison, {{6, 241}, {7, 260}, {5, 2}, {3, 260}, {4, 260}, {2, 2}}),
         kSymbols + 1},
        {"volume comparison",
         Params(kVolumeComparison, {{6, 1}, {7, 260}, {5, 1}, {3, 200}, {4, 260}, {2, 0}}),
         kSymbols + 1},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.what);
        SelectSymbol(small.st, SelectMode::kLoad, 7);
        const int before = small.disk.stockReads;
        small.Compute(c.params, 7);
        whole.Compute(c.params, 7);
        // The symbols the column passes through, then the table's window again.
        EXPECT_LE(small.disk.stockReads - before, kSymbols + 5);
        const auto cells = Cells(small.eng, c.cells);
        EXPECT_EQ(cells, Cells(whole.eng, c.cells));
        EXPECT_GT(std::set<std::int32_t>(cells.begin(), cells.end()).size(), 3u);
        EXPECT_EQ(small.st.currentSymbol, 7);
        EXPECT_EQ(small.st.heldSymbol, 7);
        EXPECT_EQ(CloseOf(*small.st.curRecord, small.st.lastPos),
                  CloseOf(*whole.st.curRecord, whole.st.lastPos));
    }
    // Relative strength reads the other symbols only for its first column after start-up.
    const int before = small.disk.stockReads;
    small.Compute(Params(kRelativeStrength, {{3, 5}}), 7);
    EXPECT_EQ(small.disk.stockReads, before);
}

// A symbol table: adjacent comparison columns walk the group together, so a cache window smaller
// than the list is loaded once for all of them; a comparison after another kind walks it again.
// Each column's cells are those it has computed alone.
TEST(CrossSymbolFiles, AdjacentComparisonsReadEachStockFileOnce) {
    DiskWorkspace small(kSymbols, 5, Ragged);
    DiskWorkspace whole(kSymbols, 52, Ragged);
    ASSERT_TRUE(small.loaded && whole.loaded);
    const std::array<std::int16_t, kColumnParams> table[] = {
        Params(kPriceComparison, {{6, 260}, {7, 260}, {5, 2}, {3, 260}, {4, 260}, {2, 2}}),
        Params(kPriceComparison, {{6, 241}, {7, 260}, {5, 2}, {3, 260}, {4, 260}, {2, 2}}),
        Params(kVolumeComparison, {{6, 1}, {7, 260}, {5, 1}, {3, 200}, {4, 260}, {2, 0}}),
        Params(kPeComparison, {{6, 1}, {7, 260}, {5, 0}, {3, 250}, {4, 260}, {2, 2}}),
        Params(kEarningsComparison, {{6, 100}, {7, 200}, {5, 2}, {3, 260}, {4, 260}, {2, 2}}),
        Params(kColumnMath, {{5, 0}, {6, 1}, {7, 2}}),
        Params(kPriceComparison, {{6, 1}, {7, 20}, {5, 0}, {3, 250}, {4, 260}, {2, 1}}),
    };
    constexpr int kColumns = static_cast<int>(std::size(table));
    for (int c = 0; c < small.st.maxColumns; ++c) {
        auto& def = small.st.columns[static_cast<std::size_t>(c)];
        def = ColumnDef{};
        if (c < kColumns)
            std::copy(table[c].begin(), table[c].end(), def.params);
        else
            def.params[0] = kNull;
    }
    small.st.currentTable = 0;
    SelectSymbol(small.st, SelectMode::kLoad, 7);
    const int before = small.disk.stockReads;
    ComputeTable(small.st, small.eng);
    // Two walks over the group (13 rows: the twelve symbols and the index), each ending in the
    // table symbol's window of five.
    EXPECT_EQ(small.disk.stockReads - before, 2 * (kSymbols + 5));
    EXPECT_EQ(small.st.heldSymbol, 7);
    for (int c = 0; c < kColumns; ++c) {
        SCOPED_TRACE(c);
        if (table[c][0] == kColumnMath) continue;  // reads its neighbours, not the records
        whole.Compute(table[c], 7);
        const auto alone = Cells(whole.eng, kSymbols + 4);
        const auto row = small.eng.Work(c);
        EXPECT_EQ(std::vector<std::int32_t>(row.begin(), row.begin() + kSymbols + 4), alone);
        const auto results = small.eng.Results(c);
        EXPECT_EQ(std::vector<std::int32_t>(results.begin(), results.begin() + kSymbols + 1),
                  std::vector<std::int32_t>(alone.begin(), alone.begin() + kSymbols + 1));
    }
}

}  // namespace
}  // namespace zem::family_test
