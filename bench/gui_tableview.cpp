// The table view in a 1000 x 740 window on the offscreen platform.
//
// Open: entering the screen on a symbol table over 520 symbols whose stock files are on disk,
// with a cache of 52 (ten cache windows): the create message and the first paint, which
// selects the symbol, computes four price comparisons and a volume comparison over every
// symbol, sorts the rows and draws the first page. Each run starts as after start-up (cache
// window 1..52).
//
// Day page: one paint of a full page of a day table of ten columns after a row move (no
// computation), with the erase of the window before it, as the window delivers it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/kinds.h"
#include "platform/dc.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "store/access.h"
#include "store/stockfiles.h"
#include "screens/tableviewscreen.h"
#include "tests/engine/disk_workspace.h"

namespace {

using namespace zem;
using family_test::DiskWorkspace;

constexpr int kSymbols = 520;
constexpr int kCache = 52;
constexpr int kWidth = 1000;
constexpr int kHeight = 740;
constexpr int kDayTable = 0;
constexpr int kSymbolTable = 1;

void Walk(int s, int r, std::int32_t& close, std::int32_t& volume) {
    const std::uint32_t h =
        static_cast<std::uint32_t>(s) * 2654435761u ^ static_cast<std::uint32_t>(r) * 40503u;
    close = (h % 97 == 5) ? 0 : 500 + s * 30 + static_cast<std::int32_t>((h >> 7) % 400) + r;
    volume = 1000 + static_cast<std::int32_t>((h >> 3) % 500000);
}

void Define(Store& st, int table, const char* name, const char* options,
            const std::vector<std::array<int, 9>>& defs) {
    TableDef& t = st.tables[static_cast<std::size_t>(table)];
    std::snprintf(t.name, sizeof t.name, "%-27s", name);
    std::memcpy(t.options, options, 4);
    for (int c = 0; c < st.maxColumns; ++c) {
        ColumnDef& col = st.columns[static_cast<std::size_t>(table * st.maxColumns + c)];
        col = ColumnDef{};
        std::snprintf(col.colName, sizeof col.colName, "%-27s",
                      c < static_cast<int>(defs.size()) ? "COLUMN OF VALUES" : "");
        if (c >= static_cast<int>(defs.size())) continue;
        for (int k = 0; k < 9; ++k)
            col.params[k] = static_cast<std::int16_t>(
                defs[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]);
    }
}

struct Bench {
    DiskWorkspace ws{kSymbols, kCache, Walk};
    App app;
    MainWindow win;
    ScriptedUi ui;
    Context ctx{app, ws.st, &ws.eng, win, ui};
    TableViewScreen screen{ctx};

    Bench() {
        Store& st = ws.st;
        st.symbolRows = kSymbols;
        st.groupFirst = 0;
        // Price, three averages, volume with its average, RSI, stochastic, CCI, OBV.
        Define(st, kDayTable, "DAY TABLE", "0000",
               {{20, 0, 105, 0, 0, 2, 260, 260, 3},
                {20, 10, 205, 0, 0, 2, 260, 260, 3},
                {20, 330, 305, 0, 0, 2, 260, 260, 3},
                {20, 650, 405, 0, 0, 2, 260, 260, 3},
                {21, 0, 513, 0, 0, 2, 260, 260, 1},
                {21, 20, 613, 0, 0, 2, 260, 260, 1},
                {140, 0, 710, 14, 0, 0, 0, 0, 1},
                {161, 0, 811, 14, 0, 0, 0, 0, 1},
                {150, 0, 928, 20, 0, 0, 14, 0, 1},
                {100, 0, 1044, 0, 0, 0, 0, 0, 1}});
        // Today's close against itself and against its 5-, 20- and 260-day averages; volume
        // against its 20-day average. Sorted descending by the 20-day comparison.
        Define(st, kSymbolTable, "COMPARISONS", "0;00",
               {{180, 0, 2, 260, 260, 2, 260, 260, 0},
                {180, 0, 2, 260, 260, 2, 256, 260, 0},
                {180, 0, 2, 260, 260, 2, 241, 260, 0},
                {180, 0, 2, 260, 260, 2, 1, 260, 0},
                {181, 0, 2, 260, 260, 2, 241, 260, 0}});
        st.lastTable = 1;
        win.SetProc([this](Message& m) { return screen.Handle(m); });
        win.resize(kWidth, kHeight);
        win.show();
        QApplication::processEvents();
        Dc& dc = win.dc();
        dc.SelectFont(Font::SystemFixed());
        const TextMetrics tm = dc.GetTextMetrics();
        app.charWidth = tm.aveCharWidth;
        app.charHeight = tm.height;
        app.lineHeight = tm.height + tm.externalLeading;
    }

    // The state right after start-up: cache window 1..52 loaded.
    void StartUp() {
        ws.st.cacheFirst = 1;
        LoadCache(ws.st);
        SelectSymbol(ws.st, SelectMode::kLoad, 1);
    }

    void Open(int table) {
        ws.st.currentTable = table;
        Message create{WM_CREATE, 0, 0, nullptr};
        screen.Handle(create);
        win.UpdateNow();
    }
};

// The bench's window lives while the QApplication does: main drops it before the application
// goes, since a widget destroyed after QApplication crashes the exit.
std::unique_ptr<Bench>& BenchSlot() {
    static std::unique_ptr<Bench> b;
    return b;
}

Bench& TheBench() {
    auto& b = BenchSlot();
    if (!b) b = std::make_unique<Bench>();
    return *b;
}

void BM_OpenSymbolTable(benchmark::State& state) {
    Bench& b = TheBench();
    if (!b.ws.allocated || !b.ws.loaded) {
        state.SkipWithError("the workspace did not load");
        return;
    }
    int reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.StartUp();
        const int before = b.ws.disk.stockReads;
        state.ResumeTiming();
        b.Open(kSymbolTable);
        reads = b.ws.disk.stockReads - before;
    }
    state.counters["stockFileReads"] = reads;
    state.counters["rows"] = b.screen.view().rowTotal;
    state.counters["symbols"] = b.ws.st.stockCount;
}
BENCHMARK(BM_OpenSymbolTable)->Unit(benchmark::kMillisecond);

// The computation alone (select, ComputeTable), for comparison: what the opening adds to it is
// the screen's own work (layout, sorting, drawing the first page).
void BM_ComputeSymbolTableOnly(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) {
        state.PauseTiming();
        b.StartUp();
        b.ws.st.currentTable = kSymbolTable;
        state.ResumeTiming();
        SelectSymbol(b.ws.st, SelectMode::kLoad, b.ws.st.currentSymbol);
        ComputeTable(b.ws.st, b.ws.eng);
    }
}
BENCHMARK(BM_ComputeSymbolTableOnly)->Unit(benchmark::kMillisecond);

void BM_PaintDayPage(benchmark::State& state) {
    Bench& b = TheBench();
    b.StartUp();
    b.Open(kDayTable);
    for (auto _ : state) {
        b.screen.firstRow = 100;
        b.screen.viewAction = TableViewScreen::kDrawAfterRowMove;
        b.win.Invalidate(true);
        b.win.UpdateNow();
    }
    state.counters["rows"] = b.ctx.app.textRows;
    state.counters["columns"] = b.screen.columnsPerPage;
    state.counters["width"] = b.win.ClientWidth();
    state.counters["height"] = b.win.ClientHeight();
}
BENCHMARK(BM_PaintDayPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    static int qtArgc = 3;
    static char arg0[] = "bench_gui_tableview";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* qtArgv[] = {arg0, arg1, arg2, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchSlot().reset();
    return 0;
}
