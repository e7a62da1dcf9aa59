// The daily update of a very large quote file (1 GB by default; ZEM_BENCH_QUOTE_MB sets the
// size) over 520 symbols: the file is read as a stream, so the peak memory of the process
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

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/stockfiles.h"
#include "update/datestep.h"
#include "update/updatejob.h"
#include "update/updatelog.h"

namespace {

using namespace zem;

constexpr int kSymbols = 520;

std::string Symbol(int n) {
    std::string s;
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

std::string Place(std::string line, std::size_t col, const std::string& text) {
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
    return line;
}

double PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

class LargeQuoteWorkspace {
  public:
    LargeQuoteWorkspace() {
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_bench_largequote_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "ZEM2W");
        std::filesystem::create_directories(dir_ / "DATA");
        st.fs = &disk;
        st.rootDir = dir_.string();
        st.startDir = (dir_ / "ZEM2W").string();
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.fileNames[kLogFile] = "LOG.ZEM";
        st.fileNames[kQuoteFile] = "QUOTES.LOG";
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
        WriteQuotes();
    }
    ~LargeQuoteWorkspace() { std::filesystem::remove_all(dir_); }

    std::size_t bytes = 0;
    DiskFileSystem disk;
    Store st;

  private:
    // Quotes of every symbol spread over the file, between lines of news.
    void WriteQuotes() {
        const char* mb = std::getenv("ZEM_BENCH_QUOTE_MB");
        const std::size_t target = static_cast<std::size_t>(mb != nullptr ? std::atol(mb) : 1024)
                                   << 20;
        const CalendarDate d = DateOf(st, 0, 100, 94);
        char date[16];
        std::snprintf(date, sizeof date, "%2.2d/%2.2d/%2.2d", d.month, d.day, d.year);
        std::string block;
        for (int n = 1; n <= kSymbols; ++n) {
            std::string line = Place(Symbol(n), 20, date);
            line = Place(line, 48, std::to_string(10 + n % 90) + " 1/4");
            block += Place(line, 60, std::to_string(1000 + n)) + "\r\n";
            block += "NEWS ALERT: MARKETS OPEN HIGHER ON RATE HOPES AS TRADING BEGINS\r\n";
        }
        std::ofstream out(dir_ / "ZEM2W/QUOTES.LOG", std::ios::binary);
        for (bytes = 0; bytes < target; bytes += block.size()) out << block;
    }

    std::filesystem::path dir_;
};

void BM_DailyUpdateOfALargeQuoteFile(benchmark::State& state) {
    LargeQuoteWorkspace ws;
    for (auto _ : state) {
        UpdateState u;
        UpdateLog log(ws.st, nullptr);
        ChooseUpdate(ws.st, u, kDailyUpdate, kDowJones);
        RunUpdateJob(ws.st, u, log);
        benchmark::DoNotOptimize(u.stocksUpdated);
    }
    state.counters["file_MB"] = static_cast<double>(ws.bytes >> 20);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DailyUpdateOfALargeQuoteFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
