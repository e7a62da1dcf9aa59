// Startup, shutdown and the dispatcher on copies of the demo workspace.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/menus.h"
#include "workstation/program.h"
#include "app/startupscreen.h"
#include "app/windowsize.h"
#include "harness.h"
#include "platform/surface.h"
#include "probe.h"
#include "screens/analysisscreen.h"
#include "store/tablefile.h"
#include "store/workspacelock.h"

namespace fs = std::filesystem;

namespace zem::test {
namespace {

// The screen registered as ScreenStartup is cast to StartupScreen, so that slot must hold one.
const std::vector<std::string>& Status(Program& p) {
    return static_cast<StartupScreen*>(p.screens.Find(ScreenStartup))->StatusHistory();
}

// Prefix match: rfind at position 0 only matches strings that begin with prefix.
bool Shown(Program& p, const std::string& prefix) {
    for (const auto& s : Status(p))
        if (s.rfind(prefix, 0) == 0) return true;
    return false;
}

// Width 1000 gets the same 780x580 as 800, so the 1000x740 size is not reached below 1024.
TEST(WindowSize, FollowsTheDisplayWidth) {
    EXPECT_EQ(InitialWindowSize(1024), QSize(1000, 740));
    EXPECT_EQ(InitialWindowSize(800), QSize(780, 580));
    EXPECT_EQ(InitialWindowSize(640), QSize(620, 460));
    EXPECT_EQ(InitialWindowSize(1000), QSize(780, 580));
}

// A 400x200 window still gives a 520x260 drawing area; larger windows give the client size less 2
// in width and 3 in height.
TEST(Dispatcher, DrawingSizeHasAFloor) {
    Harness h;
    Program& p = h.Start();
    p.window.resize(400, 200);
    h.Pump();
    EXPECT_EQ(p.store.drawWidth, 520);
    EXPECT_EQ(p.store.drawHeight, 260);
    p.window.resize(900, 700);
    h.Pump();
    EXPECT_EQ(p.store.drawWidth, p.window.ClientWidth() - 2);
    EXPECT_EQ(p.store.drawHeight, p.window.ClientHeight() - 3);
    // The analysis screen follows the drawing size.
    EXPECT_EQ(p.window.Control(110)->geometry().left(), 460 * p.store.drawWidth / 620);
}

TEST(Startup, ShowsTheTitleBoxThenTheAnalysisScreen) {
    Harness h;
    Program& p = h.Open();
    // Registering no analysis screen keeps the startup screen and its title box on the window for
    // the pixel checks.
    p.screens.Add(ScreenAnalysis, nullptr);  // stop at the title box to look at it
    h.Start();
    EXPECT_TRUE(h.ui.boxes.empty());
    EXPECT_EQ(p.app.startPhase, 1);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_TRUE(Shown(p, "READING START LIST"));
    EXPECT_TRUE(Shown(p, "READING TABLE FUNCTION FILE"));
    EXPECT_TRUE(Shown(p, "CALCULATING STOCK INDEX:(0001)"));  // the demo has no INDEX.DAT yet
    EXPECT_TRUE(fs::exists(h.zem2w() / "INDEX.DAT"));
    h.Shot("startup_box");
    const QImage& img = p.window.client().Image();
    EXPECT_EQ(img.pixelColor(22, 12), QColor(0, 255, 0));  // green frame
    EXPECT_EQ(img.pixelColor(32, 22), QColor(0, 0, 0));    // black inside
    EXPECT_NE(h.ReadFile("LOG.ZEM").find("Start ZEM/2 V2.2 for Windows"), std::string::npos);
}

// The forked child exits at once and is reaped, so its pid names a maker that has ended. The live
// names use the parent of the test process, which is still running, and the other kept names lack
// the ".zemtmp-pid-" pattern.
TEST(Startup, LeftoverTemporariesGoAndOtherFilesStay) {
    // A killed rewrite leaves its temporary beside the file; only this program's names whose
    // maker has ended go.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = ".zemtmp-" + std::to_string(ended) + "-";
    const std::string live = ".zemtmp-" + std::to_string(::getppid()) + "-";
    const std::vector<std::string> leftovers{"DATA/ALVT.DAT" + gone + "Ab3xYz",
                                             "PARMS.ZEM" + gone + "000000"};
    const std::vector<std::string> kept{"DATA/KEEP.tmp12345", "DATA/ALVT.DAT.tmpAb3xYz",
                                        "DATA/report.tmpAB12CD", "DATA/ALVT.DAT" + live + "Ab3xYz"};
    Harness h([&](const fs::path& d) {
        for (const auto& name : leftovers) std::ofstream(d / name) << "x";
        for (const auto& name : kept) std::ofstream(d / name) << "x";
    });
    h.Start();
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(h.zem2w() / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(h.zem2w() / name)) << name;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // Saves any previous value so the destructor can restore it, or unset the variable if none was
    // set.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Another lock on the workspace makes the start wait and then refuse with one hand-icon box and
// status 8, without touching LOG.ZEM or writing INDEX.DAT. After the other holder releases, a
// reopened program starts with status 1 and holds the lock, so a new TryLock reports kHeld and
// names it as holder.
TEST(Startup, AWorkspaceAnotherProgramWritesIsWaitedForThenRefused) {
    ScopedEnv wait("ZEM_LOCK_WAIT", "1");
    Harness h;
    WorkspaceLock other;
    ASSERT_EQ(other.TryLock(h.zem2w().string(), "zem update"), WorkspaceLock::Result::kLocked);
    const std::string log = h.ReadFile("LOG.ZEM");
    Program& p = h.Open();
    h.Start();
    EXPECT_TRUE(Shown(p, "WAITING FOR THE WORKSPACE"));
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text,
              "Workspace In Use By zem update (process " + std::to_string(::getpid()) + ")");
    EXPECT_EQ(h.ui.boxes[0].style, unsigned{MB_OK | MB_ICONHAND});
    EXPECT_EQ(p.app.startStatus, 8);
    EXPECT_EQ(h.ReadFile("LOG.ZEM"), log);  // nothing of the workspace was touched
    EXPECT_FALSE(fs::exists(h.zem2w() / "INDEX.DAT"));

    // Once the other program is done, the workstation has it for its whole run.
    other.Release();
    Program& again = h.Reopen();
    h.Start();
    EXPECT_EQ(again.app.startStatus, 1);
    EXPECT_EQ(other.TryLock(h.zem2w().string(), "zem update"), WorkspaceLock::Result::kHeld);
    EXPECT_EQ(other.Holder(), "zemwin (process " + std::to_string(::getpid()) + ")");
}

TEST(Startup, ALogThatIsAPipeHoldsUpNothing) {
    // The log file is a FIFO with no reader; the start must still finish and reach the analysis
    // screen, leaving the FIFO in place.
    Harness h([](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "LOG.ZEM").c_str(), 0666), 0); });
    Program& p = h.Start();
    EXPECT_EQ(p.app.startStatus, 1);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_TRUE(fs::is_fifo(h.zem2w() / "LOG.ZEM"));
}

TEST(Startup, IndexIsNotRecomputedOnTheSameDay) {
    Harness h;
    h.Start();
    // Exiting through button 110 saves the parameter file with today's date, so the reopened start
    // skips the index calculation.
    h.Click(110);  // EXIT: the parameter file keeps the day
    Program& p = h.Reopen();
    h.Start();
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_FALSE(Shown(p, "CALCULATING STOCK INDEX"));
}

// With allocations capped at 64000 bytes the cache ends up smaller than 52, the failure is shown
// and logged, and the start still reaches the analysis screen without a box.
TEST(Startup, CacheShrinksWhenMemoryIsShort) {
    Harness h;
    Program& p = h.Open();
    p.store.allocationLimit = 2 * 32000;
    h.Start();
    EXPECT_TRUE(h.ui.boxes.empty());
    EXPECT_LT(p.store.cacheSize, 52);
    EXPECT_TRUE(Shown(p, "MEMORY ALLOCATION FAILED"));
    EXPECT_NE(h.ReadFile("LOG.ZEM").find("Memory Allocation Failed"), std::string::npos);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
}

struct FileFailure {
    const char* remove;  // file of the workspace removed before the start
    std::string message;
};

TEST(Startup, EveryFileErrorShowsItsMessageAndEndsTheRun) {
    const std::vector<FileFailure> cases{
        {"PARMS.ZEM", "Open Failed For Parameter File : \\ZEM2W\\PARMS.ZEM"},
        {"PALETTE.ZEM", "Open Failed For Palette File : \\ZEM2W\\PALETTE.ZEM"},
        {"C02.ZEM", "Open Failed For Color File : \\ZEM2W\\C02.ZEM"},
        {"TABLE.ZEM", "Open Failed For Table File : \\ZEM2W\\TABLE.ZEM"},
        {"BASENAME", "Open Failed For Stock File : \\ZEM2W\\BASENAME"},
        {"START.ZEM", ""},
    };
    for (const FileFailure& c : cases) {
        Harness h([&](const fs::path& d) { fs::remove(d / c.remove); });
        Program& p = h.Start();
        const std::string expected =
            c.message.empty() ? "Open Failed For Start List : " + (h.zem2w() / "START.ZEM").string()
                              : c.message;
        ASSERT_EQ(h.ui.boxes.size(), 1u) << c.remove;
        EXPECT_EQ(h.ui.boxes[0].text, expected);
        EXPECT_EQ(h.ui.boxes[0].caption, "ZemWin");
        EXPECT_EQ(h.ui.boxes[0].style & MB_ICONHAND, MB_ICONHAND);
        EXPECT_EQ(p.app.startStatus, 8);
        EXPECT_TRUE(p.window.QuitPosted()) << c.remove;
        EXPECT_EQ(Status(p).back(), "**** OPEN FAILED FOR FILE ====>");
        EXPECT_EQ(p.screens.Find(ScreenAnalysis) != nullptr &&
                      static_cast<AnalysisScreen*>(p.screens.Find(ScreenAnalysis))->controlsExist(),
                  false);
        if (std::string(c.remove) == "TABLE.ZEM") h.Shot("startup_box_file_error");
        // Closing now saves nothing: the parameter file is not recreated from defaults.
        p.window.close();
        if (std::string(c.remove) == "PARMS.ZEM") {
            EXPECT_FALSE(fs::exists(h.zem2w() / "PARMS.ZEM"));
        }
    }
}

// After a normal exit keeps the index current, a missing BASENAME reports "Stock List" rather than
// the "Stock File" message seen when the index must be computed.
TEST(Startup, UnreadableStockListWithCurrentIndex) {
    Harness h;
    h.Start();
    h.Click(110);
    fs::remove(h.zem2w() / "BASENAME");
    Program& p = h.Reopen();
    h.Start();
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Open Failed For Stock List : \\ZEM2W\\BASENAME");
    EXPECT_EQ(p.app.startStatus, 8);
}

// With dateFirst set, the start pauses on the update-date screen in phase 2 before the cache is
// built. Switching back to the startup screen resumes in phase 1, builds the cache and does not
// read the start list again.
TEST(Startup, DateFirstSuspendsForTheUpdateDateScreenAndResumes) {
    Harness h;
    Program& p = h.Open();
    ProbeScreen& date = AddProbe(p, ScreenUpdateDate);
    date.switchTo = ScreenStartup;
    p.store.dateFirst = 1;
    h.Start();
    EXPECT_EQ(p.app.screenId, ScreenUpdateDate);
    EXPECT_EQ(p.app.startPhase, 2);
    EXPECT_TRUE(p.store.cache.empty());  // the cache comes after the date screen
    const size_t shown = Status(p).size();
    h.Command(ProbeScreen::kSwitch);  // "continue"
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.app.startPhase, 1);
    EXPECT_FALSE(p.store.cache.empty());
    for (size_t i = shown; i < Status(p).size(); ++i) EXPECT_NE(Status(p)[i], "READING START LIST");
}

// With no update-date screen registered, dateFirst does not stop the start.
TEST(Startup, DateFirstWithoutTheDateScreenGoesOn) {
    Harness h;
    Program& p = h.Open();
    p.screens.Add(ScreenUpdateDate, nullptr);
    p.store.dateFirst = 1;
    h.Start();
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.app.startPhase, 1);
}

// Run once for Yes and once for No. PARMS.ZEM is removed to show that exit writes it again. Exit
// asks once about the changed tables; the later window close and Pump neither ask again nor run
// the exit path a second time. Only Yes writes the renamed table.
TEST(Shutdown, ExitSavesAndAsksOnceAboutTables) {
    for (int answer : {IDYES, IDNO}) {
        Harness h;
        Program& p = h.Start();
        const std::string tablesBefore = h.ReadFile("TABLE.ZEM");
        fs::remove(h.zem2w() / "PARMS.ZEM");
        // The 27 bytes copied include the trailing spaces of the fixed-width name field.
        std::memcpy(p.store.tables[0].name, "RENAMED TABLE              ", 27);
        p.store.tablesChanged = 1;
        h.ui.Answer(answer);
        h.Click(110);
        EXPECT_TRUE(p.app.closing);
        p.window.close();  // the window's own close after the exit path does nothing more
        h.Pump();
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_EQ(h.ui.boxes[0].text, "Save Table Definition Changes?");
        EXPECT_EQ(h.ui.boxes[0].caption, "ZemWin");
        EXPECT_EQ(p.dispatcher.exitPathRuns(), 1);
        EXPECT_TRUE(fs::exists(h.zem2w() / "PARMS.ZEM"));
        const std::string tablesAfter = h.ReadFile("TABLE.ZEM");
        if (answer == IDYES) {
            EXPECT_NE(tablesAfter.find("RENAMED TABLE"), std::string::npos);
        } else {
            EXPECT_EQ(tablesAfter, tablesBefore);
        }
    }
}

// A close with no colour change leaves C02.ZEM as it was and asks nothing. Adding 1 modulo 16
// gives slot 16 a different value in 0 to 15, which together with colorsChanged makes the file
// differ.
TEST(Shutdown, ColourFileOnlyWhenAColourChanged) {
    Harness h;
    Program& p = h.Start();
    const std::string before = h.ReadFile("C02.ZEM");
    p.window.close();
    h.Pump();
    EXPECT_EQ(h.ReadFile("C02.ZEM"), before);
    EXPECT_TRUE(h.ui.boxes.empty());  // no table question when nothing changed

    Harness h2;
    Program& p2 = h2.Start();
    p2.store.colorSlots[16] = static_cast<std::int16_t>((p2.store.colorSlots[16] + 1) % 16);
    p2.store.colorsChanged = 1;
    p2.window.close();
    h2.Pump();
    EXPECT_NE(h2.ReadFile("C02.ZEM"), before);
}

// With updateKind 2, closing writes no parameter file, asks nothing about tables even though they
// changed, and still posts quit.
TEST(Shutdown, ClosingDuringADailyUpdateWritesNothing) {
    Harness h;
    Program& p = h.Start();
    fs::remove(h.zem2w() / "PARMS.ZEM");
    p.store.updateKind = 2;
    p.store.tablesChanged = 1;
    p.window.close();
    h.Pump();
    EXPECT_FALSE(fs::exists(h.zem2w() / "PARMS.ZEM"));
    EXPECT_TRUE(h.ui.boxes.empty());
    EXPECT_TRUE(p.window.QuitPosted());
}

// Command 111 opens the graph screen: the graph menu is set and column results are locked during
// its WM_CREATE, unlocked afterwards, and the analysis controls are removed. Switching moves to
// the table view with its own menu. The view's default switch target returns to the analysis
// screen, which has no menu, rebuilds its controls and focuses the list; button 103 then opens the
// view again.
TEST(Dispatcher, ReentryMenusAndColumnResults) {
    Harness h;
    Program& p = h.Open();
    ProbeScreen& graph = AddProbe(p, ScreenGraph);
    ProbeScreen& view = AddProbe(p, ScreenTableView);
    h.Start();
    auto& analysis = *static_cast<AnalysisScreen*>(p.screens.Find(ScreenAnalysis));
    h.Command(111);  // display the current table: a price table opens as graphs
    EXPECT_EQ(p.app.screenId, ScreenGraph);
    EXPECT_EQ(graph.creates, 1);
    EXPECT_EQ(graph.menuAtCreate, &MenuGrph());
    EXPECT_TRUE(graph.lockedAtCreate);
    EXPECT_FALSE(p.app.columnResultsLocked);
    EXPECT_FALSE(analysis.controlsExist());
    EXPECT_EQ(p.window.Menu(), &MenuGrph());

    graph.switchTo = ScreenTableView;
    h.Command(ProbeScreen::kSwitch);
    EXPECT_EQ(view.creates, 1);
    EXPECT_EQ(view.menuAtCreate, &MenuTab3());
    EXPECT_EQ(p.window.Menu(), &MenuTab3());

    h.Command(ProbeScreen::kSwitch);  // back to the analysis screen
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.window.Menu(), nullptr);
    EXPECT_TRUE(analysis.controlsExist());
    EXPECT_EQ(h.FocusId(), 100);  // returning from a table: the list has the focus

    h.Click(103);  // DISPLAY TABLE always opens the table view
    EXPECT_EQ(p.app.screenId, ScreenTableView);
    EXPECT_EQ(view.creates, 2);
}

// The history screen is created with MenuTab6 and unlocked column results; its switch leads to the
// update screen with MenuYear, whose default switch returns to the menuless analysis screen.
TEST(Dispatcher, HistoryAndUpdateScreensHaveTheirMenus) {
    Harness h;
    Program& p = h.Open();
    ProbeScreen& history = AddProbe(p, ScreenHistory);
    ProbeScreen& update = AddProbe(p, ScreenAutoUpdate);
    h.Start();
    h.Click(106);  // HISTORICAL DATA
    EXPECT_EQ(history.menuAtCreate, &MenuTab6());
    EXPECT_FALSE(history.lockedAtCreate);
    history.switchTo = ScreenAutoUpdate;
    h.Command(ProbeScreen::kSwitch);
    EXPECT_EQ(update.menuAtCreate, &MenuYear());
    h.Command(ProbeScreen::kSwitch);
    EXPECT_EQ(p.window.Menu(), nullptr);
}

// Setting screenId and sending WM_CREATE places the program on the update screen without going
// through the analysis buttons. With updateKind 2, leaving through screen 0 must rebuild the index
// while skipping the start list.
TEST(Startup, AfterADailyUpdateTheIndexIsRebuilt) {
    Harness h;
    Program& p = h.Open();
    ProbeScreen& update = AddProbe(p, ScreenAutoUpdate);
    update.switchTo = ScreenStartup;
    h.Start();
    ASSERT_EQ(p.app.screenId, ScreenAnalysis);
    const size_t shown = Status(p).size();
    p.app.screenId = ScreenAutoUpdate;  // as the update-date screen would leave it
    p.window.Send(WM_CREATE);
    p.store.updateKind = 2;           // a daily update ran
    h.Command(ProbeScreen::kSwitch);  // leaving the update screen reloads through screen 0
    h.Pump();
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    bool rebuilt = false;
    for (size_t i = shown; i < Status(p).size(); ++i) {
        rebuilt = rebuilt || Status(p)[i].rfind("CALCULATING STOCK INDEX", 0) == 0;
        EXPECT_NE(Status(p)[i], "READING START LIST");
    }
    EXPECT_TRUE(rebuilt);
}

// Leaving through button 107 and returning puts the focus back on 107.
TEST(Dispatcher, ReturningFromAScreenPutsTheFocusOnTheButtonThatLeft) {
    Harness h;
    Program& p = h.Open();
    AddProbe(p, ScreenDaily);
    h.Start();
    h.Click(107);  // DAILY DATA
    EXPECT_EQ(p.app.screenId, ScreenDaily);
    h.Command(ProbeScreen::kSwitch);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(h.FocusId(), 107);
}

// Ids 2 to 9 are registered without screens; clicking or commanding any analysis button that leads
// to them must leave the analysis screen and its controls in place.
TEST(Dispatcher, CommandsToScreensNotBuiltDoNothing) {
    Harness h;
    Program& p = h.Open();
    for (int id : {2, 3, 4, 5, 6, 7, 8, 9}) p.screens.Add(id, nullptr);
    h.Start();
    for (int id : {103, 104, 106, 107, 108, 109, 111}) {
        h.Click(id);
        h.Command(id);
        EXPECT_EQ(p.app.screenId, ScreenAnalysis) << id;
    }
    EXPECT_TRUE(static_cast<AnalysisScreen*>(p.screens.Find(ScreenAnalysis))->controlsExist());
}

// WM_DESTROY and WM_CREATE sent after the close do not run the exit path again, so there is still
// one run and one table question.
TEST(Dispatcher, WindowCloseRunsTheExitPathOnce) {
    Harness h;
    Program& p = h.Start();
    p.store.tablesChanged = 1;
    h.ui.Answer(IDNO);
    p.window.close();
    h.Pump();
    p.window.Send(WM_DESTROY);
    p.window.Send(WM_CREATE);
    EXPECT_EQ(p.dispatcher.exitPathRuns(), 1);
    EXPECT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(p.window.QuitPosted());
}

// The start list and the drive root from the command line, the root in either of its forms.
TEST(StartListArgument, RootTakesItsValueAsTheNextWordOrAfterTheEqualsSign) {
    struct Case {
        std::vector<std::string> words;
        std::string list, root;
    };
    const std::vector<Case> cases{
        {{"zemwin"}, "START.ZEM", ""},
        {{"zemwin", "W/START.ZEM", "--root", "/mnt/dos"}, "W/START.ZEM", "/mnt/dos"},
        {{"zemwin", "--root=/mnt/dos", "W/START.ZEM"}, "W/START.ZEM", "/mnt/dos"},
        {{"zemwin", "--root=/mnt/dos"}, "START.ZEM", "/mnt/dos"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        std::vector<std::string> words = c.words;
        // argv needs non-const char*, so pointers come from copies of the case words.
        for (std::string& w : words) argv.push_back(w.data());
        std::string root;
        // Cleared so a ZEM_ROOT in the environment cannot supply the root; each case's root must
        // come only from its words.
        unsetenv("ZEM_ROOT");
        EXPECT_EQ(StartListArgument(static_cast<int>(argv.size()), argv.data(), &root), c.list);
        EXPECT_EQ(root, c.root);
    }
}

}  // namespace
}  // namespace zem::test
