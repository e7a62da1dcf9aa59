// The automated-update screen reading a daily quote file of 100,000 lines (520 quotes among
// news and prompt lines) for a stock list of 520 symbols, paced by its timer with the window
// live, from the UPDATE button to the end of the job. Wall time per run; the counters give the
// longest timer tick and the longest gap of a 5 ms probe timer (how long the window could not
// answer). The argument is the cache size: 520 reads the file once, 52 once per window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "workstation/program.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "screens/updatedatescreen.h"
#include "store/calendar.h"
#include "screens/autoupdatescreen.h"

namespace fs = std::filesystem;

namespace {

using namespace zem;

// Copies the demo workspace to a temporary directory, writes a 520-symbol list and the benchmark's
// cache size into it, starts the program offscreen, steps the date forward once and writes that
// day's quote file. Each run then clicks UPDATE and waits until the job stops, timing only that
// span by hand. A 5 ms probe timer records the widest gap between its ticks. After each run the
// report is left through the start screen and ADJUST DATE is clicked again, so the next run finds
// the UPDATE button once more.
constexpr int kSymbols = 520;
constexpr int kQuoteLines = 100000;

std::string Symbol(int n) {
    std::string s;
    // Writes base-26 digits least significant first and pads with 'A' once v reaches zero, so
    // every name has four letters: 1 gives "BAAA", 27 gives "BBAA".
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

std::string Place(std::string line, std::size_t col, const std::string& text) {
    // Pads with spaces when the line is too short, so the text always lands at column `col` and
    // overwrites whatever was there.
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
    return line;
}

class Workspace {
  public:
    explicit Workspace(int cacheSize) {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("zem-bench-autoupdate-" + std::to_string(rd()));
        fs::create_directories(dir_);
        fs::copy(fs::path(ZEM_SOURCE_DIR) / "demo", dir_, fs::copy_options::recursive);
        std::string list = " Directory of C:\\ZEM2W\\DATA\r\n\r\n";
        for (int n = 1; n <= kSymbols; ++n)
            list += Place(Symbol(n), 9, "DAT         3,758 12-11-26   5:30p") + "\r\n";
        Write("BASENAME", list);
        std::ifstream in(zem2w() / "START.ZEM", std::ios::binary);
        std::string start((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char size[8];
        // "%3.3d" pads to three digits (52 becomes "052"), so exactly the three characters after
        // "#24=" are replaced and the file keeps its length.
        std::snprintf(size, sizeof size, "%3.3d", cacheSize);
        start.replace(start.find("#24=") + 4, 3, size);
        Write("START.ZEM", start);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path zem2w() const { return dir_ / "ZEM2W"; }
    std::string root() const { return dir_.string(); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(zem2w() / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Quotes dated `date` for every symbol, spread through news and prompt lines.
    void DailyQuotes(const std::string& date) {
        static const char* kNoise[] = {
            "DOW JONES NEWS/RETRIEVAL  COPYRIGHT (C) DOW JONES & COMPANY, INC.",
            "NEWS ALERT: MARKETS OPEN HIGHER ON RATE HOPES",
            "MARKET WRAP: INDUSTRIALS ADVANCE 12.50 IN ACTIVE TRADING",
            "ENTER QUERY",
            "Press RETURN for more",
            "  ANALYSTS SEE EARNINGS GROWTH OF 12 PERCENT 500 SHARES",
            "Quote delayed at least 15 minutes",
        };
        std::string text;
        const int every = kQuoteLines / kSymbols;
        int n = 1;
        for (int i = 0; i < kQuoteLines; ++i) {
            if (i % every == every - 1 && n <= kSymbols) {
                std::string line = Place(Symbol(n), 20, date);
                // The price is a whole number plus a fraction, e.g. n = 1 gives "11 1/4" at column
                // 48 and volume 1001 at column 60.
                line = Place(line, 48, std::to_string(10 + n % 90) + " 1/4");
                line = Place(line, 60, std::to_string(1000 + n));
                text += line + "\r\n";
                ++n;
            } else {
                // The seven noise lines repeat in order of the line index.
                text += std::string(kNoise[i % 7]) + "\r\n";
            }
        }
        Write("QUOTES/PCPLUS.LOG", text);
    }

  private:
    fs::path dir_;
};

// Gives each click twenty pump rounds before the next step looks at the window.
void Pump(Program& p) {
    for (int i = 0; i < 20; ++i) p.window.Pump();
}

void BM_AutoUpdateScreenDaily100kLines(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)));
    ScriptedUi ui;  // the dialogs keep their preselected choice: daily, Dow Jones
    Program p(ui, (ws.zem2w() / "START.ZEM").string(), ws.root());
    p.Start();
    Pump(p);
    p.window.Button(104)->click();  // ADJUST DATE
    Pump(p);
    p.window.Button(UpdateDateScreen::kIncrease)->click();
    Pump(p);
    // The date is read after the increase, so the quote file carries the day the update will use,
    // written as MM/DD/YY.
    const CalendarDate d = DateOf(p.store, 0, p.store.sysDay, p.store.sysYear);
    char date[16];
    std::snprintf(date, sizeof date, "%2.2d/%2.2d/%2.2d", d.month, d.day, d.year);
    ws.DailyQuotes(date);

    auto& report = *static_cast<AutoUpdateScreen*>(p.screens.Find(ScreenAutoUpdate));
    QElapsedTimer probeClock;
    qint64 lastProbe = 0;
    qint64 longestGap = 0;
    QTimer probe;
    // lastProbe is reset to zero at each run's start, so the first gap counts from the clock's
    // start. longestGap is never reset, so its counter is the widest gap over all runs.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = probeClock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastProbe);
        lastProbe = now;
    });
    int updated = 0;
    for (auto _ : state) {
        OwnerButton* update = p.window.Button(UpdateDateScreen::kUpdate);
        if (!update) {
            state.SkipWithError("the update-date screen is not shown");
            return;
        }
        // Reset per run, so the longestTick counter reports the last run only.
        report.longestTick = {};
        QElapsedTimer wall;
        wall.start();
        probeClock.start();
        lastProbe = 0;
        probe.start(5);
        update->click();
        Pump(p);
        // Waits up to 50 ms for events instead of spinning while the job's timer paces it.
        while (report.JobRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
        }
        probe.stop();
        // Only the click-to-end span is counted. The exit and re-entry below fall outside it.
        state.SetIterationTime(static_cast<double>(wall.nsecsElapsed()) / 1e9);
        updated = p.app.update.stocksUpdated;
        p.window.ChooseMenu(AutoUpdateScreen::kExit);  // reload through the startup screen
        Pump(p);
        // Without this, the next run's lookup of the UPDATE button finds nothing and the benchmark
        // stops with an error.
        p.window.Button(104)->click();  // the same day again
        Pump(p);
    }
    state.counters["stocksUpdated"] = updated;
    state.counters["longestTick_ms"] = static_cast<double>(report.longestTick.count()) / 1e6;
    state.counters["longestLoopGap_ms"] = static_cast<double>(longestGap) / 1e6;
}
// Three runs at each cache size, timed manually because the wait is event-driven.
BENCHMARK(BM_AutoUpdateScreenDaily100kLines)
    ->Arg(520)
    ->Arg(52)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

// QApplication keeps references to argc and argv, so they are static. "-platform offscreen" lets
// windows exist without a display. Google Benchmark gets the real arguments.
int main(int argc, char** argv) {
    static int qtArgc = 3;
    static char arg0[] = "bench_gui_autoupdate";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* qtArgv[] = {arg0, arg1, arg2, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
