// The daily update of a very large quote file (1 GB by default; ZEM_BENCH_QUOTE_MB sets the
// size) over 520 symbols: the file is read as a stream, so the peak memory of the process
// (counter peak_MB, the resident high-water mark) must not depend on the file's size.
// The file is generated in a temporary directory; this benchmark is not part of any test run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/largeworkspace.h"
#include "update/datestep.h"
#include "update/updatejob.h"
#include "update/updatelog.h"

namespace {

using namespace zem;

std::string Place(std::string line, std::size_t col, const std::string& text) {
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
    return line;
}

// Quotes of every symbol spread over the file, between lines of news.
void WriteQuotes(bench::LargeWorkspace& ws, const std::filesystem::path& path) {
    const std::size_t target = bench::TargetBytes("ZEM_BENCH_QUOTE_MB");
    const CalendarDate d = DateOf(ws.st, 0, 100, 94);
    char date[16];
    std::snprintf(date, sizeof date, "%2.2d/%2.2d/%2.2d", d.month, d.day, d.year);
    std::string block;
    for (int n = 1; n <= bench::kLargeSymbols; ++n) {
        std::string line = Place(bench::LargeSymbol(n), 20, date);
        line = Place(line, 48, std::to_string(10 + n % 90) + " 1/4");
        block += Place(line, 60, std::to_string(1000 + n)) + "\r\n";
        block += "NEWS ALERT: MARKETS OPEN HIGHER ON RATE HOPES AS TRADING BEGINS\r\n";
    }
    std::ofstream out(path, std::ios::binary);
    for (ws.bytes = 0; ws.bytes < target; ws.bytes += block.size()) out << block;
}

void BM_DailyUpdateOfALargeQuoteFile(benchmark::State& state) {
    bench::LargeWorkspace ws("largequote");
    ws.st.fileNames[kQuoteFile] = "QUOTES.LOG";
    WriteQuotes(ws, ws.Path("ZEM2W/QUOTES.LOG"));
    for (auto _ : state) {
        UpdateState u;
        UpdateLog log(ws.st, nullptr);
        ChooseUpdate(ws.st, u, kDailyUpdate, kDowJones);
        RunUpdateJob(ws.st, u, log);
        benchmark::DoNotOptimize(u.stocksUpdated);
    }
    state.counters["file_MB"] = static_cast<double>(ws.bytes >> 20);
    state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_DailyUpdateOfALargeQuoteFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
