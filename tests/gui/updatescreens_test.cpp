// The update-date screen and the automated-update screen on copies of the demo workspace:
// stepping the date, the four kinds of job from the analysis screen and back, leaving during a
// run, the log file's rule, the keyboard, and the same files as `zem update` writes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <map>

#include "cli/zem_runner.h"
#include "harness.h"
#include "platform/controls.h"
#include "platform/surface.h"
#include "screens/updatedatescreen.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/paths.h"
#include "screens/autoupdatescreen.h"
#include "update/datestep.h"

namespace fs = std::filesystem;

namespace zem::test {
namespace {

constexpr int kAdjustDate = 104;
constexpr int kRadio = 10;  // the first radio button of the update dialogs

AutoUpdateScreen& Report(Program& p) {
    return *static_cast<AutoUpdateScreen*>(p.screens.Find(ScreenAutoUpdate));
}

// Lets the timer feed the run until the job is over.
void RunToEnd(Harness& h) {
    Program& p = h.p();
    QElapsedTimer t;
    t.start();
    while (Report(p).JobRunning() && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    h.Pump();
}

// ADJUST DATE, INCREASE, UPDATE with the update type and source chosen (radio numbers from
// 0; source -1 when the type asks for none).
void ChooseFromAnalysis(Harness& h, int type, int source, int steps = 1) {
    h.Click(kAdjustDate);
    for (int i = 0; i < steps; ++i) h.Click(UpdateDateScreen::kIncrease);
    h.ui.Expect("UpTime", {DialogStep::Click(kRadio + type), DialogStep::Ok()});
    if (source >= 0) h.ui.Expect("UpType", {DialogStep::Click(kRadio + source), DialogStep::Ok()});
    h.Click(UpdateDateScreen::kUpdate);
}

bool ReportShows(Program& p, const std::string& prefix) {
    for (const auto& row : Report(p).Rows())
        if (row.rfind(prefix, 0) == 0) return true;
    return false;
}

std::int32_t CloseOfSymbol(Program& p, int symbol, int day) {
    SelectSymbol(p.store, SelectMode::kLoad, symbol);
    return CloseOf(*p.store.curRecord, day);
}

TEST(UpdateDate, StepsTheDateOneTradingDayAndContinues) {
    Harness h;
    Program& p = h.Start();
    const int day = p.store.sysDay;
    const int pos = p.store.lastPos;
    h.Click(kAdjustDate);
    ASSERT_EQ(p.app.screenId, ScreenUpdateDate);
    const auto& screen = *static_cast<UpdateDateScreen*>(p.screens.Find(ScreenUpdateDate));
    EXPECT_TRUE(screen.buttonsMade());
    for (int id = 120; id <= 123; ++id) EXPECT_NE(p.window.Button(id), nullptr) << id;
    h.Click(UpdateDateScreen::kIncrease);
    h.Click(UpdateDateScreen::kIncrease);
    h.Click(UpdateDateScreen::kDecrease);
    EXPECT_EQ(p.store.sysDay, day + 1);
    EXPECT_EQ(p.store.lastPos, pos + 1);
    EXPECT_EQ(p.store.parmsChanged, 1);
    EXPECT_EQ(h.FocusId(), UpdateDateScreen::kDecrease);  // lastButton keeps the focus
    h.Shot("update_date");
    // The date box: dark green inside a black frame, the outer box dark blue.
    const QImage& img = p.window.client().Image();
    const int x = 105 * p.store.drawWidth / 620, y = 200 * p.store.drawHeight / 450;
    EXPECT_EQ(img.pixelColor(x + 10, y + 10), QColor(0, 128, 0));
    EXPECT_EQ(img.pixelColor(65 * p.store.drawWidth / 620 + 10, 95 * p.store.drawHeight / 450 + 10),
              QColor(0, 0, 128));
    h.Click(UpdateDateScreen::kContinue);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.window.Button(120), nullptr);
    EXPECT_EQ(p.store.sysDay, day + 1);
}

TEST(UpdateDate, ForeignDataReloadsThroughStartupWithoutDialogs) {
    Harness h;
    Program& p = h.Start();
    p.store.dataMode = kModeT;
    h.Click(kAdjustDate);
    ASSERT_EQ(p.app.screenId, ScreenUpdateDate);
    h.Click(UpdateDateScreen::kUpdate);
    EXPECT_TRUE(h.ui.dialogs.empty());
    EXPECT_EQ(p.store.updateMode, 9);
    EXPECT_EQ(p.store.updateKind, 2);
}

// A week shift that leaves a stock file as it was says so, not only in the log.
TEST(UpdateDate, AWeekShiftThatMissesAFileSaysSo) {
    Harness h([](const fs::path& d) {
        fs::remove(d / "DATA" / "ARGN.DAT");
        fs::create_directory(d / "DATA" / "ARGN.DAT");  // damaged: never written
    });
    Program& p = h.Start();
    h.Click(kAdjustDate);
    ASSERT_EQ(p.app.screenId, ScreenUpdateDate);
    for (int i = 0; i < 4 * kYearDays && h.ui.boxes.empty(); ++i)  // to the next shift
        h.Click(UpdateDateScreen::kIncrease);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Week Shift Failed For 1 Stock Files : See Log File");
    EXPECT_EQ(p.store.weekShift, 0);
    EXPECT_TRUE(fs::is_directory(h.zem2w() / "DATA" / "ARGN.DAT"));
    EXPECT_NE(h.ReadFile("LOG.ZEM").find("ARGN.DAT"), std::string::npos);
}

TEST(AutoUpdate, DailyDowJonesFromTheAnalysisScreenAndBack) {
    Harness h;
    Program& p = h.Start();
    ChooseFromAnalysis(h, 0, 0);
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    EXPECT_EQ(p.window.Menu()->name, "MenuYear");
    RunToEnd(h);
    EXPECT_EQ(h.ui.dialogs.size(), 2u);
    EXPECT_TRUE(ReportShows(p, ">>> End of Update"));
    EXPECT_EQ(Report(p).Fields()[0].rfind("Stocks Updated   = 40", 0), 0u);
    EXPECT_EQ(Report(p).Fields()[3].rfind("Total Stocks     = 40", 0), 0u);
    const std::string log = h.ReadFile("LOG.ZEM");
    EXPECT_NE(log.find("Start ZEM/2 V2.2 for Windows"), std::string::npos);  // appended to
    EXPECT_NE(log.find(">>> CLOSE=48.12 VOLUME=1219708 SYMBOL=ALVT"), std::string::npos);
    // The statistics box: a white frame around dark green across the bottom.
    const int lh = p.app.lineHeight, r = p.app.textRows;
    const QImage& img = p.window.client().Image();
    EXPECT_EQ(img.pixelColor(7, (r - 4) * lh + 2), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(17, (r - 4) * lh + 10), QColor(0, 128, 0));
    EXPECT_EQ(img.pixelColor(p.window.ClientWidth() / 2, 3), QColor(0, 0, 128));
    h.Shot("autoupdate_daily");

    h.Command(AutoUpdateScreen::kExit);  // a daily update reloads through the startup screen
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.window.Menu(), nullptr);
    EXPECT_EQ(p.window.Background(), QColor(192, 192, 192));
    EXPECT_EQ(CloseOfSymbol(p, 1, p.store.lastPos), 4812);  // ALVT 48 1/8
    SelectSymbol(p.store, SelectMode::kLoad, 0);
    EXPECT_EQ(p.store.indexRecord.indexDay, p.store.sysDay);
}

TEST(AutoUpdate, HolidayHistoricalAndScriptFromTheAnalysisScreen) {
    {
        Harness h;
        Program& p = h.Start();
        ChooseFromAnalysis(h, 1, -1);
        RunToEnd(h);
        EXPECT_EQ(h.ui.dialogs.size(), 1u);  // no source for a holiday
        EXPECT_TRUE(ReportShows(p, ">>> End of Holiday Update"));
        h.Command(AutoUpdateScreen::kExit);
        EXPECT_EQ(p.app.screenId, ScreenAnalysis);
        EXPECT_EQ(CloseOfSymbol(p, 1, p.store.lastPos), 0);
    }
    {
        Harness h([](const fs::path& d) {
            fs::copy_file(d / "QUOTES" / "CSHIST.LOG", d / "QUOTES" / "PCPLUS.LOG",
                          fs::copy_options::overwrite_existing);
        });
        Program& p = h.Start();
        ChooseFromAnalysis(h, 2, 1, 0);  // historical, CompuServe
        RunToEnd(h);
        const std::string log = h.ReadFile("LOG.ZEM");
        EXPECT_NE(log.find(">>> Data Source = COMPUSERVE"), std::string::npos);
        EXPECT_TRUE(ReportShows(p, ">>> Stocks Updated     = 3/40"));
        h.Shot("autoupdate_historical");
        h.Key(Qt::Key_X, "x");  // historical data: straight back to the analysis screen
        EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    }
    {
        Harness h;
        Program& p = h.Start();
        fs::remove(h.zem2w() / "ASP" / "DJDAY.ASP");
        ChooseFromAnalysis(h, 3, -1, 0);
        RunToEnd(h);
        EXPECT_TRUE(ReportShows(p, ">>> ZEM/2 Script File Generation"));
        EXPECT_TRUE(fs::exists(h.zem2w() / "ASP" / "DJDAY.ASP"));
        h.Shot("autoupdate_script");
        h.Command(AutoUpdateScreen::kExit);
        EXPECT_EQ(p.app.screenId, ScreenAnalysis);
        // A second job in the same run empties the log before its header.
        ChooseFromAnalysis(h, 3, -1, 0);
        RunToEnd(h);
        const std::string log = h.ReadFile("LOG.ZEM");
        EXPECT_EQ(log.find("Start ZEM/2"), std::string::npos);
        EXPECT_EQ(log.rfind("\r\n>>> ZEM/2 Script File Generation", 0), 0u);
    }
}

// A quote file long enough for many ticks: the quotes of the demo after lines of noise.
void LongQuoteFile(const fs::path& d) {
    const fs::path quotes = d / "QUOTES" / "PCPLUS.LOG";
    std::ifstream in(quotes, std::ios::binary);
    const std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "NEWS ALERT: NOTHING TO SEE HERE\r\n";
    std::ofstream(quotes, std::ios::binary | std::ios::trunc) << text << demo;
}

TEST(AutoUpdate, LeavingDuringARunStopsItAndKeepsTheLog) {
    Harness h(LongQuoteFile);
    Program& p = h.Start();
    ChooseFromAnalysis(h, 0, 0);
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    EXPECT_EQ(p.app.update.runState, kRunTickAwaited);
    EXPECT_TRUE(p.window.TimerRunning(AutoUpdateScreen::kTimer));
    // The window stays live between ticks: a resize marks the box for redrawing.
    p.window.resize(p.window.width() + 40, p.window.height() + 32);
    h.Pump();
    EXPECT_EQ(p.app.update.runState, kRunRepainted);
    h.Command(AutoUpdateScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);  // the data were not all read: no reload
    EXPECT_FALSE(p.window.TimerRunning(AutoUpdateScreen::kTimer));
    EXPECT_EQ(p.app.update.runState, kRunIdle);
    EXPECT_FALSE(Report(p).JobRunning());
    const std::string log = h.ReadFile("LOG.ZEM");
    EXPECT_NE(log.find(">>> ZEM/2 Automated Stock File Update"), std::string::npos);
    EXPECT_EQ(log.find(">>> End of Update"), std::string::npos);
}

// E&xit once every line is read, while the writes are still being made durable: the run is
// complete, so the data are reloaded and the index rebuilt as after any daily update.
TEST(AutoUpdate, LeavingWhileTheWritesAreMadeDurableEndsTheRunAsUsual) {
    Harness h;
    Program& p = h.Start();
    ChooseFromAnalysis(h, 0, 0);
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    QElapsedTimer t;
    t.start();
    while (p.app.update.Running() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_FALSE(p.app.update.Running());
    h.Command(AutoUpdateScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.app.update.runState, kRunIdle);
    EXPECT_EQ(CloseOfSymbol(p, 1, p.store.lastPos), 4812);
    SelectSymbol(p.store, SelectMode::kLoad, 0);
    EXPECT_EQ(p.store.indexRecord.indexDay, p.store.sysDay);
    EXPECT_NE(h.ReadFile("LOG.ZEM").find(">>> End of Update"), std::string::npos);
}

TEST(AutoUpdate, WithoutPacingTheWholeRunIsTheFirstPaint) {
    Harness h;
    Program& p = h.Start();
    p.store.waitCursorOff = 0;
    ChooseFromAnalysis(h, 0, 0);
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    EXPECT_FALSE(Report(p).JobRunning());
    EXPECT_FALSE(p.window.TimerRunning(AutoUpdateScreen::kTimer));
    EXPECT_TRUE(ReportShows(p, ">>> End of Update"));
    h.Command(AutoUpdateScreen::kExit);
    EXPECT_EQ(CloseOfSymbol(p, 1, p.store.lastPos), 4812);
}

TEST(AutoUpdate, KeyboardAloneFromTheDateScreenToTheReportAndBack) {
    Harness h;
    Program& p = h.Start();
    h.Click(kAdjustDate);
    ASSERT_EQ(h.FocusId(), UpdateDateScreen::kContinue);
    const int day = p.store.sysDay;
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.FocusId(), UpdateDateScreen::kIncrease);
    h.Key(Qt::Key_Space, " ");
    EXPECT_EQ(p.store.sysDay, day + 1);
    h.Key(Qt::Key_Right);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(h.FocusId(), UpdateDateScreen::kUpdate);
    h.Key(Qt::Key_Return);  // both dialogs take their preselected choice: daily, Dow Jones
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    RunToEnd(h);
    h.Key(Qt::Key_X, "X");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(CloseOfSymbol(p, 1, p.store.lastPos), 4812);
}

TEST(AutoUpdate, DateFirstAtStartupThenTheUpdateAfterTheLoad) {
    Harness h(
        [](const fs::path& d) { std::ofstream(d / "START.ZEM", std::ios::app) << "#30=Y\r\n"; });
    Program& p = h.Start();
    ASSERT_EQ(p.app.screenId, ScreenUpdateDate);
    EXPECT_EQ(p.app.startPhase, 2);
    EXPECT_TRUE(p.store.cache.empty());
    h.Click(UpdateDateScreen::kIncrease);
    h.Click(UpdateDateScreen::kUpdate);  // daily, Dow Jones
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    EXPECT_EQ(p.app.startPhase, 1);
    RunToEnd(h);
    EXPECT_TRUE(ReportShows(p, ">>> End of Update"));
    h.Command(AutoUpdateScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(CloseOfSymbol(p, 1, p.store.lastPos), 4812);
}

// Where two texts first differ, with some context, for a failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t from = i < 40 ? 0 : i - 40;
    return "at byte " + std::to_string(i) + ":\n  zem:    " + a.substr(from, 80) +
           "\n  screen: " + b.substr(from, 80);
}

std::map<std::string, std::string> FilesUnder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), dir).string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// The window and `zem update` share one path: the same run leaves the same bytes in every file.
TEST(AutoUpdate, TheScreenAndZemUpdateWriteTheSameFiles) {
    struct Case {
        int type;
        int source;
        const char* cliArgs;
    };
    const Case cases[] = {{0, 0, "--type daily --source dowjones"},
                          {1, -1, "--type holiday"},
                          {2, 1, "--type historical --source compuserve"},
                          {3, -1, "--type script"}};
    for (const Case& c : cases) {
        auto edit = [&](const fs::path& d) {
            if (c.type == 2)
                fs::copy_file(d / "QUOTES" / "CSHIST.LOG", d / "QUOTES" / "PCPLUS.LOG",
                              fs::copy_options::overwrite_existing);
        };
        // Both copies start on the next trading day, the index not yet computed for it.
        using testing_support::RunZem;
        auto stepDate = [](Harness& h) {
            const std::string start = (h.zem2w() / "START.ZEM").string();
            const std::string scratch = h.zem2w().parent_path().string();
            return RunZem("date --start " + start + " --step 1", scratch).status;
        };
        Harness cli(edit);
        ASSERT_EQ(stepDate(cli), 0);
        const auto run =
            RunZem("update --start " + (cli.zem2w() / "START.ZEM").string() + " " + c.cliArgs,
                   cli.zem2w().parent_path().string());
        ASSERT_EQ(run.status, 0) << run.err;

        Harness gui(edit);
        ASSERT_EQ(stepDate(gui), 0);
        gui.Start();
        ChooseFromAnalysis(gui, c.type, c.source, 0);
        RunToEnd(gui);
        gui.Command(AutoUpdateScreen::kExit);
        ASSERT_EQ(gui.p().app.screenId, ScreenAnalysis);

        auto a = FilesUnder(cli.zem2w());
        auto b = FilesUnder(gui.zem2w());
        // The window still holds the workspace: its lock file names it.
        a.erase("LOCK.ZEM");
        b.erase("LOCK.ZEM");
        // The log names the start list with its path, which is each copy's own.
        for (auto* files : {&a, &b}) {
            const std::string dir = (files == &a ? cli : gui).zem2w().parent_path().string();
            std::string& log = (*files)["LOG.ZEM"];
            for (auto at = log.find(dir); at != std::string::npos; at = log.find(dir))
                log.replace(at, dir.size(), "WORKSPACE");
        }
        ASSERT_EQ(a.size(), b.size()) << c.cliArgs;
        for (const auto& [name, bytes] : a) {
            ASSERT_TRUE(b.count(name)) << name;
            EXPECT_TRUE(b.at(name) == bytes)
                << c.cliArgs << ": " << name << " differs " << FirstDifference(bytes, b.at(name));
        }
    }
}

}  // namespace
}  // namespace zem::test
