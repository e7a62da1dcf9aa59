// Cross-symbol columns over 259 ranked symbols whose stock files are on disk, with a cache of 52
// symbols (five cache windows): one ADVANCES, one RELATIVE STRENGTH and one PRICE COMPARISON
// column each.
//
// Cold: as after start-up, the cache window holds symbols 1..52 and RankWork is empty, so the
// column reads every other window's stock files (from the operating system's file cache: the
// files were just written) and relative strength fills RankWork. Warm: the same column computed
// again, as a redraw does; breadth and the comparison still pass through all five windows,
// relative strength works on RankWork alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/kinds.h"
#include "store/access.h"
#include "store/stockfiles.h"
#include "tests/engine/disk_workspace.h"

namespace {

using namespace zem;
using family_test::DiskWorkspace;

constexpr int kRanked = 259;
constexpr int kCache = 52;
constexpr int kTableSymbol = 100;

void Walk(int s, int r, std::int32_t& close, std::int32_t& volume) {
    const std::uint32_t h =
        static_cast<std::uint32_t>(s) * 2654435761u ^ static_cast<std::uint32_t>(r) * 40503u;
    close = (h % 97 == 5) ? 0 : 500 + s * 30 + static_cast<std::int32_t>((h >> 7) % 400) + r;
    volume = 1000 + static_cast<std::int32_t>((h >> 3) % 500000);
}

DiskWorkspace& Workspace() {
    static std::unique_ptr<DiskWorkspace> ws = [] {
        auto w = std::make_unique<DiskWorkspace>(kRanked, kCache, Walk);
        w->st.rankCount = 260;
        w->st.groupFirst = 0;
        w->st.symbolRows = kRanked;
        return w;
    }();
    return *ws;
}

std::array<std::int16_t, kColumnParams> Column(int code) {
    std::array<std::int16_t, kColumnParams> p{};
    p[0] = static_cast<std::int16_t>(code);
    if (code == kRelativeStrength) p[3] = 20;
    if (code == kPriceComparison) {
        p[6] = 241, p[7] = 260, p[5] = 2;  // average of the last 20 days
        p[3] = 260, p[4] = 260, p[2] = 2;  // against today's close
    }
    return p;
}

// The state right after start-up: cache window 1..52 loaded, RankWork empty.
void StartUp(DiskWorkspace& ws) {
    ws.eng = Engine{};
    ws.st.cacheFirst = 1;
    LoadCache(ws.st);
    SelectSymbol(ws.st, SelectMode::kLoad, 1);
}

void BM_Cold(benchmark::State& state, int code) {
    DiskWorkspace& ws = Workspace();
    for (auto _ : state) {
        state.PauseTiming();
        StartUp(ws);
        state.ResumeTiming();
        ws.Compute(Column(code), kTableSymbol);
        benchmark::DoNotOptimize(ws.eng.columnWork.data());
    }
}

void BM_Warm(benchmark::State& state, int code) {
    DiskWorkspace& ws = Workspace();
    StartUp(ws);
    ws.Compute(Column(code), kTableSymbol);
    for (auto _ : state) {
        ws.Compute(Column(code), kTableSymbol);
        benchmark::DoNotOptimize(ws.eng.columnWork.data());
    }
}

BENCHMARK_CAPTURE(BM_Cold, Advances, kAdvances)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Warm, Advances, kAdvances)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cold, RelativeStrength, kRelativeStrength)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Warm, RelativeStrength, kRelativeStrength)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cold, PriceComparison, kPriceComparison)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Warm, PriceComparison, kPriceComparison)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
