// Stock lists of 520, 3,000 and 10,000 symbols on copies of the demo workspace (its tables, a
// cache of 52), every symbol with two years of data: `zem table` on the market-breadth table
// (the same 260 ranked symbols whatever the list's length) and `zem info` (every symbol's last
// close), each a whole command run in this process without its start. A cache window reads the
// list only up to itself, so breadth should cost alike at every length and info grow with the
// list, not with its square. The list is measured as a user's is: written more than a moment
// before, so that its file's stamp tells an unchanged list without a reading.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "store/access.h"
#include "store/filesystem.h"
#include "store/records.h"
#include "store/stockfile.h"
#include "store/stockfiles.h"
#include "store/workspace.h"

namespace fs = std::filesystem;

namespace {

using namespace zem;

constexpr int kBreadthTable = 8;  // the demo's advances, declines, volumes and arms index

std::string Symbol(int n) {
    std::string s;
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

class ListWorkspace {
  public:
    explicit ListWorkspace(int symbols) {
        dir_ = fs::temp_directory_path() / ("zem_bench_largelist_" + std::to_string(::getpid()) +
                                            "_" + std::to_string(symbols));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(ZEM_SOURCE_DIR) / "demo", dir_, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(dir_ / "ZEM2W" / "DATA"))
            fs::remove(entry.path());
        std::string list;
        for (int n = 1; n <= symbols; ++n) list += Symbol(n) + "  DAT  3200 01-01-94 12:00a\r\n";
        std::ofstream(dir_ / "ZEM2W" / "BASENAME", std::ios::binary | std::ios::trunc) << list;
        start_ = (dir_ / "ZEM2W" / "START.ZEM").string();
        WriteStockFiles(symbols);
        Run({"info"});  // the index file written once, as a first start of the workstation does
        // A user's list was written long before: wait until the disk's stamp may stand for it,
        // so that a window load finds it unchanged without reading it, as it would there.
        DiskFileSystem disk;
        while (!disk.Stamp((dir_ / "ZEM2W" / "BASENAME").string()))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~ListWorkspace() { fs::remove_all(dir_); }

    // Runs a zem command on the workspace; false when it failed.
    bool Run(std::vector<std::string> words) {
        words.insert(words.begin(), "zem");
        words.push_back("--start");
        words.push_back(start_);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        const cli::Args args(static_cast<int>(argv.size()), argv.data(), 2);
        std::ostringstream out, err;
        const std::string& command = words[1];
        const int status =
            command == "info" ? cli::RunInfo(args, out, err) : cli::RunTable(args, out, err);
        benchmark::DoNotOptimize(out.str().size());
        return status == 0;
    }

  private:
    // Written directly, as the workstation would have written them.
    void WriteStockFiles(int symbols) {
        WorkspaceOptions options;
        options.startList = start_;
        options.root = dir_.string();
        Store st;
        if (!OpenWorkspace(st, options).ok()) return;
        for (int n = 1; n <= symbols; ++n) {
            StockRecord rec;
            MakeBlankRecord(st, rec, Symbol(n));
            for (int d = 0; d < kDays; ++d) SetDay(rec, d, 1000 + (d * 7 + n * 13) % 900, 100 + n);
            const std::string bytes = EncodeStockFile(rec, st.sysYear, st.yearStart[2]);
            std::ofstream(dir_ / "ZEM2W" / "DATA" / (Symbol(n) + ".DAT"),
                          std::ios::binary | std::ios::trunc)
                << bytes;
        }
    }

    fs::path dir_;
    std::string start_;
};

// One workspace per length for the whole run: writing 10,000 stock files takes a while.
ListWorkspace& WorkspaceOf(int symbols) {
    static std::map<int, std::unique_ptr<ListWorkspace>> made;
    auto& ws = made[symbols];
    if (!ws) ws = std::make_unique<ListWorkspace>(symbols);
    return *ws;
}

void BM_BreadthTable(benchmark::State& state) {
    ListWorkspace& ws = WorkspaceOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!ws.Run({"table", "--table", std::to_string(kBreadthTable), "--symbol", "1"}))
            state.SkipWithError("zem table failed");
    }
}
BENCHMARK(BM_BreadthTable)->Arg(520)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Info(benchmark::State& state) {
    ListWorkspace& ws = WorkspaceOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!ws.Run({"info"})) state.SkipWithError("zem info failed");
    }
}
BENCHMARK(BM_Info)->Arg(520)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
