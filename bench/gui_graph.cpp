// One paint of the graph screen with its computation, as a symbol step asks for: select the
// symbol, compute a table of ten day columns, draw frame, graphs, labels, header and date axis
// onto a 1000 x 740 picture. The data is the demo workspace, copied to a temporary directory.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>

#include "app/app.h"
#include "chart/graphpaint.h"
#include "chart/graphscreen.h"
#include "chart/graphstate.h"
#include "engine/engine.h"
#include "platform/dc.h"
#include "store/store.h"
#include "store/workspace.h"

namespace fs = std::filesystem;

namespace {

using namespace zem;

// Opens a copy of the demo workspace once, defines ten columns for table 0 and assigns graph
// labels. Each run then moves to the next symbol, prepares the paint as for a new symbol and
// paints onto one reused RGB32 image. The temporary directory is removed when the Bench is
// destroyed.
constexpr int kWidth = 1000;
constexpr int kHeight = 740;

struct Bench {
    fs::path dir;
    Store st;
    Engine eng;
    App app;
    GraphState gs;
    // Its size matches the width and height handed to PaintGraph.
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    Bench() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("zem-bench-graph-" + std::to_string(rd()));
        fs::create_directories(dir);
        fs::copy(fs::path(ZEM_SOURCE_DIR) / "demo", dir, fs::copy_options::recursive);
        WorkspaceOptions options;
        options.startList = (dir / "ZEM2W" / "START.ZEM").string();
        options.root = dir.string();
        options.colors = true;
        // The constructor carries on even when opening fails. The benchmark checks ok before
        // timing anything.
        ok = OpenWorkspace(st, options).ok();
        // The store's palette is copied into the application before BuildColors, which runs after
        // it.
        for (const auto& rgb : st.palette) app.palette.entries.emplace_back(rgb[0], rgb[1], rgb[2]);
        BuildColors(app, st);
        // Sized from the opened workspace's column count.
        eng.Allocate(st.maxColumns);
        TenColumns();
    }
    ~Bench() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Price with three averages, volume with its average, RSI, stochastic, CCI and on-balance
    // volume, in bands of every size.
    void TenColumns() {
        st.currentTable = 0;
        const std::array<std::array<int, 9>, 10> defs{{
            {20, 0, 105, 0, 0, 2, 260, 260, 3},
            {20, 10, 205, 0, 0, 2, 260, 260, 3},
            {20, 330, 305, 0, 0, 2, 260, 260, 3},
            {20, 650, 405, 0, 0, 2, 260, 260, 3},
            {21, 0, 513, 0, 0, 2, 260, 260, 1},
            {21, 20, 613, 0, 0, 2, 260, 260, 1},
            {140, 0, 710, 14, 0, 0, 0, 0, 1},
            {161, 0, 811, 14, 0, 0, 0, 0, 1},
            {150, 0, 928, 20, 0, 0, 14, 0, 1},
            {100, 0, 1044, 0, 0, 0, 0, 0, 1},
        }};
        // Every column of table 0 is reset with a blank 27-character name. Only the first ten get
        // parameters, indexed from zero because table 0's columns come first.
        for (int c = 0; c < st.maxColumns; ++c) {
            ColumnDef& col = st.columns[static_cast<std::size_t>(c)];
            col = ColumnDef{};
            std::memset(col.colName, ' ', 27);
            if (c >= 10) continue;
            for (int k = 0; k < 9; ++k) col.params[k] = static_cast<std::int16_t>(defs[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]);
        }
        // Runs after all column definitions are in place.
        AssignGraphLabels(st, gs);
    }
    bool ok = false;
};

void BM_GraphPaintWithComputation(benchmark::State& state) {
    // Built on the first call and kept for every run, so the copy and the open are not timed.
    static Bench b;
    if (!b.ok) {
        state.SkipWithError("demo workspace did not open");
        return;
    }
    const GraphColors colors = GraphColorsOf(b.app, b.st);
    int symbol = 1;
    for (auto _ : state) {
        b.st.currentSymbol = symbol;
        // Steps round 1..stockCount, e.g. with three symbols 1→2→3→1.
        symbol = symbol % b.st.stockCount + 1;
        PrepareGraphPaint(b.st, b.eng, b.gs, kPaintNewSymbol);
        // A Dc is made on the image for each paint and released after it.
        Dc dc(&b.image);
        const GraphPaintResult r = PaintGraph(dc, b.st, b.eng, b.gs, colors, kWidth, kHeight);
        dc.Release();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_GraphPaintWithComputation)->Unit(benchmark::kMillisecond);

}  // namespace

// Same start as the other screen benchmarks: static arguments for Qt, offscreen platform, real
// arguments for the benchmark library.
int main(int argc, char** argv) {
    static int qtArgc = 3;
    static char arg0[] = "bench_gui_graph";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* qtArgv[] = {arg0, arg1, arg2, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
