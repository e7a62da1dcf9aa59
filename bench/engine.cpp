// ComputeTable on a ten-column day table for one symbol: price, three moving averages, RSI,
// stochastic, CCI, DX, +DI and on-balance volume over the 520-day ring.
#include "engine/engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/kinds.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/store.h"

namespace {

using namespace zem;

void SetColumn(Store& st, int c, int code, std::initializer_list<std::pair<int, int>> params) {
    ColumnDef& def = st.columns[static_cast<std::size_t>(c)];
    def = ColumnDef{};
    def.params[0] = static_cast<std::int16_t>(code);
    def.params[6] = 260;
    def.params[7] = 260;
    for (auto [i, v] : params) def.params[i] = static_cast<std::int16_t>(v);
}

// One symbol with a deterministic random walk of closes and volumes, a few days without data.
void FillStore(Store& st) {
    st.stockCount = 1;
    st.cacheSize = 5;
    st.maxColumns = 10;
    st.maxTables = 1;
    st.lastPos = 300;
    bool shrunk = false;
    AllocateStore(st, &shrunk);
    std::uint32_t seed = 12345;
    std::int32_t close = 5000;
    for (int d = 0; d < kDays; ++d) {
        seed = seed * 1103515245u + 12345u;
        close += static_cast<std::int32_t>((seed >> 16) % 201) - 100;
        if (close < 100) close = 100;
        const std::int32_t volume = 10000 + static_cast<std::int32_t>((seed >> 8) % 90000);
        SetDay(st.cache[0], d, d % 97 == 13 ? 0 : close, volume);
    }
    SetColumn(st, 0, kStockPrice, {});
    SetColumn(st, 1, kStockPrice, {{1, 10}});        // simple 10 days
    SetColumn(st, 2, kStockPrice, {{1, 300 + 20}});  // weighted 20 days
    SetColumn(st, 3, kStockPrice, {{1, 600 + 50}});  // exponential 50 days
    SetColumn(st, 4, kWilderRsi, {{3, 14}});
    SetColumn(st, 5, kLaneStochastic, {{3, 14}});
    SetColumn(st, 6, kCommodityChannel, {{3, 20}, {6, 14}});
    SetColumn(st, 7, kDirectionalMovement, {{3, 14}, {6, 14}});
    SetColumn(st, 8, kPositiveDirectional, {{3, 14}, {6, 14}});
    SetColumn(st, 9, kOnBalanceVolume, {});
}

void BM_DayTableTenColumns(benchmark::State& state) {
    Store st;
    FillStore(st);
    Engine eng;
    eng.Allocate(st.maxColumns);
    SelectSymbol(st, SelectMode::kLoad, 1);
    for (auto _ : state) {
        ComputeTable(st, eng);
        benchmark::DoNotOptimize(eng.columnWork.data());
    }
    state.SetItemsProcessed(state.iterations() * 10 * kDays);
}
BENCHMARK(BM_DayTableTenColumns)->Unit(benchmark::kMicrosecond);

// One column of the ten alone (the next column null), to see where the time goes.
void BM_SingleColumn(benchmark::State& state) {
    Store st;
    FillStore(st);
    const auto column = static_cast<std::size_t>(state.range(0));
    st.columns[0] = st.columns[column];
    SetColumn(st, 1, kNull, {});
    Engine eng;
    eng.Allocate(st.maxColumns);
    SelectSymbol(st, SelectMode::kLoad, 1);
    for (auto _ : state) {
        ComputeTable(st, eng);
        benchmark::DoNotOptimize(eng.columnWork.data());
    }
}
BENCHMARK(BM_SingleColumn)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// No floating-point baseline lives here: a float copy of the nine indicators written in this
// file measured that copy, not a real library (it ran far slower than one). The engine is
// compared with a floating-point indicator library by timing BM_DayTableTenColumns beside the
// library's own benchmark over the same 520-day series, outside this program.

}  // namespace

BENCHMARK_MAIN();
