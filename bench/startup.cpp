// The start sequence of the workstation without its windows (start list, parameter file,
// calendar, memory, colours, tables, cache and the index average) on a workspace of 3000
// symbols whose index is due, so that every start rebuilds the index average over the largest
// index the start list allows (999 symbols) and writes INDEX.DAT. The workspace is the demo's,
// copied to a temporary directory, with a generated stock list and stock files. Wall time: the
// start reads and writes files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/access.h"
#include "store/records.h"
#include "store/stockfiles.h"
#include "store/workspace.h"
#include "update/batchedwrites.h"

namespace fs = std::filesystem;

namespace {

using namespace zem;

constexpr int kSymbols = 3000;

std::string Symbol(int n) {
    std::string s;
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

class StartupWorkspace {
  public:
    StartupWorkspace() {
        dir_ = fs::temp_directory_path() / ("zem_bench_startup_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(ZEM_SOURCE_DIR) / "demo", dir_, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(dir_ / "ZEM2W" / "DATA"))
            fs::remove(entry.path());
        std::string list;
        for (int n = 1; n <= kSymbols; ++n) list += Symbol(n) + "  DAT  3200 01-01-94 12:00a\r\n";
        Write("ZEM2W/BASENAME", list);
        std::ofstream(dir_ / "ZEM2W" / "START.ZEM", std::ios::app) << "#28=999\r\n";
        options_.startList = (dir_ / "ZEM2W" / "START.ZEM").string();
        options_.root = dir_.string();
        options_.colors = true;
        WriteStockFiles();
    }
    ~StartupWorkspace() { fs::remove_all(dir_); }

    // Starts as the workstation does after INDEX.DAT was lost: the index is rebuilt.
    bool Start() {
        fs::remove(dir_ / "ZEM2W" / "INDEX.DAT");
        Store st;
        // The index average must have been rebuilt from the stock files.
        const bool ok = OpenWorkspace(st, options_).ok() && st.stockCount == kSymbols &&
                        CloseOf(st.indexRecord, st.lastPos) > 0;
        benchmark::DoNotOptimize(st.indexRecord.closeWhole[0]);
        return ok;
    }

  private:
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Two years of closes and volumes for every symbol, written in one durable batch.
    void WriteStockFiles() {
        Store st;
        if (!OpenWorkspace(st, options_).ok()) return;
        BatchedDiskWrites batch(st);
        for (int n = 1; n <= kSymbols; ++n) {
            SelectSymbol(st, SelectMode::kLoad, n);
            for (int d = 0; d < kDays; ++d)
                SetDay(st.workRecord, d, 1000 + (d * 7 + n * 13) % 900, 100 + n);
            StoreRecord(st, n);
            WriteStockFile(st);
        }
    }

    fs::path dir_;
    WorkspaceOptions options_;
};

void BM_StartWith3000SymbolsAndIndexRebuild(benchmark::State& state) {
    StartupWorkspace ws;
    for (auto _ : state) {
        if (!ws.Start()) state.SkipWithError("the workspace did not open");
    }
}
BENCHMARK(BM_StartWith3000SymbolsAndIndexRebuild)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
