// Unpaced automated updates on a generated workspace of 520 symbols: a daily update from a
// 100,000-line quote file with noise between the quotes, and a historical update of 520 days
// for every symbol. Stock-file writes included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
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
constexpr int kQuoteLines = 100000;

// Pads the line with spaces up to col plus the text length, then overwrites the text there, so
// fields land at fixed columns: an 8-character date placed at 20 on "BAAA" gives 16 spaces and
// then the date.
std::string Place(std::string line, std::size_t col, const std::string& text) {
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
    return line;
}

// Writes n in base 26 with the least significant letter first, always four letters: 1 gives BAAA
// and 27 gives BBAA, so the 520 symbols are distinct.
std::string Symbol(int n) {
    std::string s;
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

class BenchWorkspace {
  public:
    explicit BenchWorkspace(int cacheSize = 520) {
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_bench_update_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "ZEM2W");
        std::filesystem::create_directories(dir_ / "DATA");
        // The store writes through this member; disk is declared before st, so it is built first
        // and destroyed last.
        st.fs = &disk;
        st.rootDir = dir_.string();
        st.startDir = (dir_ / "ZEM2W").string();
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.fileNames[kLogFile] = "LOG.ZEM";
        st.fileNames[kQuoteFile] = "QUOTES.LOG";
        st.cacheSize = cacheSize;
        // Today is day 100 of year 94 at ring position 100, the same day DailyQuotes writes as
        // Date(100, 94).
        st.sysYear = 94;
        st.sysDay = 100;
        st.lastPos = 100;
        CompleteYearStarts(st);
        std::string list;
        for (int n = 1; n <= kSymbols; ++n) list += Symbol(n) + "  DAT  3200 01-01-94 12:00a\r\n";
        Write("ZEM2W/BASENAME", list);
        AllocateStore(st, nullptr);
        st.cacheFirst = 1;
        LoadCache(st);
        // Every stock file starts with two values on each of the kDays positions, stored and
        // written out, so the updates run against full files.
        for (int n = 1; n <= kSymbols; ++n) {  // two years of data in every stock file
            SelectSymbol(st, SelectMode::kLoad, n);
            for (int d = 0; d < kDays; ++d) SetDay(st.workRecord, d, 1000 + d, 100 + n);
            StoreRecord(st, n);
            WriteStockFile(st);
        }
    }
    ~BenchWorkspace() { std::filesystem::remove_all(dir_); }

    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream out(dir_ / rel, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // The store calendar's date of day t in year yy as MM/DD/YY, each part zero-padded to two
    // digits.
    std::string Date(int t, int yy) {
        const CalendarDate d = DateOf(st, 0, t, yy);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%2.2d/%2.2d/%2.2d", d.month, d.day, d.year);
        return buf;
    }

    void DailyQuotes() {
        static const char* kNoise[] = {
            "DOW JONES NEWS/RETRIEVAL  COPYRIGHT (C) 1994 DOW JONES & COMPANY, INC.",
            "NEWS ALERT: MARKETS OPEN HIGHER ON RATE HOPES",
            "MARKET WRAP: INDUSTRIALS ADVANCE 12.50 IN ACTIVE TRADING",
            "Enter Query",
            "Press RETURN for more",
            "  ANALYSTS SEE EARNINGS GROWTH OF 12 PERCENT 500 SHARES",
            "Quote delayed at least 15 minutes",
        };
        std::string text;
        const int every = kQuoteLines / kSymbols;
        int n = 1;
        for (int i = 0; i < kQuoteLines; ++i) {
            if (i % every == every - 1 && n <= kSymbols) {
                std::string line = Place(Symbol(n), 20, Date(100, 94));
                // Symbol at column 0, date at 20, a price of 10..99 and 1/4 at 48, and the number
                // 1000 + n at 60.
                line = Place(line, 48, std::to_string(10 + n % 90) + " 1/4");
                line = Place(line, 60, std::to_string(1000 + n));
                text += line + "\r\n";
                ++n;
            } else {
                text += std::string(kNoise[i % 7]) + "\r\n";
            }
        }
        Write("ZEM2W/QUOTES.LOG", text);
    }

    void HistoricalQuotes() {
        std::string dates[kDays];
        // Ring positions 0..100 are dated in year 94, 101..259 in year 92, and 260 onward in year
        // 93 counting from its day 0.
        for (int p = 0; p < kDays; ++p) {
            if (p <= 100)
                dates[p] = Date(p, 94);
            else if (p < 260)
                dates[p] = Date(p, 92);
            else
                dates[p] = Date(p - 260, 93);
        }
        std::string text = "DOW JONES HISTORICAL QUOTES\r\n";
        for (int n = 1; n <= kSymbols; ++n) {
            text += "STOCK " + Symbol(n) + "\r\n";
            for (int k = 1; k <= kDays; ++k) {
                // Each symbol's lines run from the oldest ring position to today's: with 520 days,
                // k = 1 gives 101, k = 420 gives 0 and k = 520 gives 100.
                const int p = (100 + k) % kDays;
                // Date at column 0, a price of 20..69 plus .25 at 30, and the number 500 + k at
                // 41.
                std::string line = Place(dates[p], 30, std::to_string(20 + k % 50) + ".25");
                line = Place(line, 41, std::to_string(500 + k));
                text += line + "\r\n";
            }
        }
        Write("ZEM2W/QUOTES.LOG", text);
    }

    std::filesystem::path dir_;
    DiskFileSystem disk;
    Store st;
};

// Each run gets a new UpdateState and log; ChooseUpdate is given the type and kDowJones before
// RunUpdateJob runs on the same state.
void RunJob(BenchWorkspace& ws, int type) {
    UpdateState u;
    UpdateLog log(ws.st, nullptr);
    ChooseUpdate(ws.st, u, type, kDowJones);
    RunUpdateJob(ws.st, u, log);
    benchmark::DoNotOptimize(u.stocksUpdated);
}

// The argument is the cache size: 520 reads the file once, 52 once per window of 52 symbols.
// Each iteration updates a fresh workspace: a second run over the same quotes would find every
// day already written and write nothing. Building the workspace is not timed.
void BM_DailyUpdate520Symbols100kLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = std::make_unique<BenchWorkspace>(static_cast<int>(state.range(0)));
        ws->DailyQuotes();
        state.ResumeTiming();
        RunJob(*ws, kDailyUpdate);
        state.PauseTiming();
        // Without this reset, the workspace would be destroyed at the end of the loop body while
        // the timer runs, so removing its directory would be timed.
        ws.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DailyUpdate520Symbols100kLines)
    ->Arg(520)
    ->Arg(52)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_HistoricalUpdate520Symbols520Days(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = std::make_unique<BenchWorkspace>();
        ws->HistoricalQuotes();
        state.ResumeTiming();
        RunJob(*ws, kHistoricalUpdate);
        state.PauseTiming();
        ws.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoricalUpdate520Symbols520Days)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
