// The import of a very large CSV file (1 GB by default; ZEM_BENCH_CSV_MB sets the size) of 520
// symbols: the same rows over and over, with a bad row and a row of an unlisted symbol in every
// block, as a provider's file appended to for years or concatenated by mistake would be. Only
// the first row of each day is kept and the rest counted, so the peak memory of the process
// (counter peak_MB, the resident high-water mark) must not depend on the file's size.
// The file is generated in a temporary directory; this benchmark is not part of any test run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "import/csvimport.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/stockfiles.h"

namespace {

using namespace zem;

constexpr int kSymbols = 520;
constexpr int kDaysPerSymbol = 20;  // days of the window each block quotes, five apart

std::string Symbol(int n) {
    std::string s;
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

double PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

class LargeCsvWorkspace {
  public:
    LargeCsvWorkspace() {
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_bench_largecsv_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "ZEM2W");
        std::filesystem::create_directories(dir_ / "DATA");
        st.fs = &disk;
        st.rootDir = dir_.string();
        st.startDir = (dir_ / "ZEM2W").string();
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.fileNames[kLogFile] = "LOG.ZEM";
        st.cacheSize = kSymbols;
        st.sysYear = 94;
        st.sysDay = 100;
        st.lastPos = 100;
        st.logEnabled = 0;
        CompleteYearStarts(st);
        std::string list;
        for (int n = 1; n <= kSymbols; ++n) list += Symbol(n) + "  DAT  3200 01-01-94 12:00a\r\n";
        std::ofstream(dir_ / "ZEM2W/BASENAME", std::ios::binary) << list;
        AllocateStore(st, nullptr);
        st.cacheFirst = 1;
        LoadCache(st);
        WriteCsv();
    }
    ~LargeCsvWorkspace() { std::filesystem::remove_all(dir_); }
    std::string csvPath() const { return (dir_ / "prices.csv").string(); }

    std::size_t bytes = 0;
    DiskFileSystem disk;
    Store st;

  private:
    void WriteCsv() {
        const char* mb = std::getenv("ZEM_BENCH_CSV_MB");
        const std::size_t target = static_cast<std::size_t>(mb != nullptr ? std::atol(mb) : 1024)
                                   << 20;
        std::string block;
        for (int k = 0; k < kDaysPerSymbol; ++k) {
            const CalendarDate d = DateOf(st, 0, 100 - 5 * k, 94);
            char date[16];
            std::snprintf(date, sizeof date, "19%2.2d-%2.2d-%2.2d", d.year, d.month, d.day);
            for (int n = 1; n <= kSymbols; ++n) {
                block += Symbol(n) + "," + date + "," + std::to_string(10 + n % 90) + "." +
                         std::to_string(10 + k) + "," + std::to_string(100000 + n) + "\n";
            }
            block += std::string("NOTLISTED,") + date + ",1.00,100\n";
            block += std::string("AAAB,") + date + ",n/a,100\n";
        }
        std::ofstream out(csvPath(), std::ios::binary);
        out << "Symbol,Date,Open,High,Low,Close,Volume\n";
        for (bytes = 0; bytes < target; bytes += block.size()) out << block;
    }

    std::filesystem::path dir_;
};

void BM_ImportOfALargeCsvFile(benchmark::State& state) {
    LargeCsvWorkspace ws;
    std::size_t messages = 0;
    for (auto _ : state) {
        const csvimport::ImportResult result =
            csvimport::ImportCsvFiles(ws.st, {ws.csvPath()}, {}, nullptr);
        messages = result.messages.size();
        benchmark::DoNotOptimize(result.symbols.size());
    }
    state.counters["file_MB"] = static_cast<double>(ws.bytes >> 20);
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ImportOfALargeCsvFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
