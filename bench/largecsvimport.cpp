// The import of a very large CSV file (1 GB by default; ZEM_BENCH_CSV_MB sets the size) of 520
// symbols: the same rows over and over, with a bad row and a row of an unlisted symbol in every
// block, as a provider's file appended to for years or concatenated by mistake would be. Only
// the first row of each day is kept and the rest counted, so the peak memory of the process
// (counter peak_MB, the resident high-water mark) must not depend on the file's size.
// The file is generated in a temporary directory; this benchmark is not part of any test run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/largeworkspace.h"
#include "import/csvimport.h"

namespace {

using namespace zem;
using bench::LargeSymbol;

constexpr int kDaysPerSymbol = 20;  // days of the window each block quotes, five apart

// The same block over and over: every symbol on each of its days, an unlisted symbol and a
// bad row.
void WriteCsv(bench::LargeWorkspace& ws, const std::filesystem::path& path) {
    const std::size_t target = bench::TargetBytes("ZEM_BENCH_CSV_MB");
    std::string block;
    for (int k = 0; k < kDaysPerSymbol; ++k) {
        const CalendarDate d = DateOf(ws.st, 0, 100 - 5 * k, 94);
        char date[16];
        std::snprintf(date, sizeof date, "19%2.2d-%2.2d-%2.2d", d.year, d.month, d.day);
        for (int n = 1; n <= bench::kLargeSymbols; ++n) {
            block += LargeSymbol(n) + "," + date + "," + std::to_string(10 + n % 90) + "." +
                     std::to_string(10 + k) + "," + std::to_string(100000 + n) + "\n";
        }
        block += std::string("NOTLISTED,") + date + ",1.00,100\n";
        block += std::string("AAAB,") + date + ",n/a,100\n";
    }
    std::ofstream out(path, std::ios::binary);
    out << "Symbol,Date,Open,High,Low,Close,Volume\n";
    for (ws.bytes = 0; ws.bytes < target; ws.bytes += block.size()) out << block;
}

void BM_ImportOfALargeCsvFile(benchmark::State& state) {
    bench::LargeWorkspace ws("largecsv");
    const std::string csvPath = ws.Path("prices.csv").string();
    WriteCsv(ws, csvPath);
    std::size_t messages = 0;
    for (auto _ : state) {
        const csvimport::ImportResult result =
            csvimport::ImportCsvFiles(ws.st, {csvPath}, {}, nullptr);
        messages = result.messages.size();
        benchmark::DoNotOptimize(result.symbols.size());
    }
    state.counters["file_MB"] = static_cast<double>(ws.bytes >> 20);
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ImportOfALargeCsvFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
