// The graph screen in the running workstation on a copy of the demo workspace: entering from
// the hub, keys and menu commands, the slide show, leaving; and one picture per demo table.
#include "chart/graphscreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/app.h"
#include "app/menus.h"
#include "workstation/program.h"
#include "chart/graphrender.h"
#include "platform/surface.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "screens/analysisscreen.h"
#include "store/store.h"
#include "support/demoworkspace.h"

namespace fs = std::filesystem;

namespace zem {
namespace {

// Returns the screenshots folder in the build tree, creating it on first use, so any test can save
// pictures there.
fs::path ScreenshotDir() {
    const fs::path d = fs::path(ZEM_BINARY_DIR) / "screenshots";
    fs::create_directories(d);
    return d;
}

// Each test runs a full Program on its own temporary copy of the demo workspace and drives it by
// sending messages to its window. ScriptedUi answers dialogs from scripted steps.
class GraphScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random_device draws in the folder name keep test runs from sharing a folder.
        dir = fs::temp_directory_path() / ("zem-graph-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        zem::test::CopyDemoWorkspace(dir);
        p = std::make_unique<Program>(ui, (dir / "ZEM2W" / "START.ZEM").string(), dir.string());
        // A GraphScreen is registered only when the program has none, so the same tests run
        // whether or not the build already adds one.
        if (!p->screens.Has(ScreenGraph))
            p->screens.Add(ScreenGraph, std::make_unique<GraphScreen>(p->ctx));
        graph = static_cast<GraphScreen*>(p->screens.Find(ScreenGraph));
        p->Start();
        // Pumping after Start lets the start-up screen settle before the assertion checks that the
        // hub is shown.
        Pump();
        ASSERT_EQ(p->app.screenId, ScreenAnalysis);
    }
    void TearDown() override {
        // Destroying the Program first and then flushing deferred deletions destroys the Qt
        // objects it queued for deletion before the workspace folder is removed. The error_code
        // overload of remove_all ignores removal failures instead of throwing.
        p.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Every sender below pumps after its message, so repaints and screen changes are finished
    // before the test looks at them.
    void Pump() { p->window.Pump(); }
    void EnterGraph() {
        p->window.Send(WM_COMMAND, AnalysisScreen::kShowTable);
        Pump();
    }
    void Command(int id) {
        p->window.Send(WM_COMMAND, static_cast<std::uint32_t>(id));
        Pump();
    }
    void KeyDown(int vk) {
        p->window.Send(WM_KEYDOWN, static_cast<std::uint32_t>(vk));
        Pump();
    }
    void Char(char c) {
        // The cast through unsigned char stops characters above 127 from being sign-extended into
        // a huge message value.
        p->window.Send(WM_CHAR, static_cast<std::uint32_t>(static_cast<unsigned char>(c)));
        Pump();
    }
    Store& st() { return p->store; }
    // Further tables made from the demo table with other styles.
    void AddTables() {
        for (int t = 1; t <= 2; ++t) {
            st().tables[static_cast<std::size_t>(t)] = st().tables[0];
            for (int c = 0; c < st().maxColumns; ++c)
                st().columns[static_cast<std::size_t>(t * st().maxColumns + c)] =
                    st().columns[static_cast<std::size_t>(c)];
        }
        // Raising lastTable to 2 makes stepping and pickers see three tables.
        st().lastTable = 2;
    }
    // Reads from the client image that the screen paints into, not from a fresh grab.
    QColor Pixel(int x, int y) { return p->window.client().Image().pixelColor(x, y); }

    fs::path dir;
    ScriptedUi ui;
    std::unique_ptr<Program> p;
    GraphScreen* graph = nullptr;
};

TEST_F(GraphScreenTest, EnterDrawsTheTableAndExitReturns) {
    EnterGraph();
    ASSERT_EQ(p->app.screenId, ScreenGraph);
    ASSERT_NE(p->window.Menu(), nullptr);
    EXPECT_EQ(p->window.Menu()->name, "MenuGrph");
    EXPECT_FALSE(graph->lastPaint().comparison);
    const int w = p->window.ClientWidth(), h = p->window.ClientHeight();
    // The frame in the Border colour on the Background colour.
    EXPECT_EQ(Pixel(72 * w / 640, 200 * h / 480), p->app.slotColor[1]);
    EXPECT_EQ(Pixel(20, 200 * h / 480 + 10), p->app.slotColor[0]);
    EXPECT_EQ(graph->state().labels.scaleLabels[0], 1);
    EXPECT_EQ(graph->state().paintReason, kPaintSetUp);
    p->window.Grab().save(QString::fromStdString((ScreenshotDir() / "graph_screen.png").string()));

    // A lower-case 'x' leaves for the hub and removes the graph menu.
    Char('x');
    EXPECT_EQ(p->app.screenId, ScreenAnalysis);
    EXPECT_EQ(p->window.Menu(), nullptr);
}

TEST_F(GraphScreenTest, SymbolStepsWrapAtBothEnds) {
    EnterGraph();
    const int last = st().stockCount;
    ASSERT_GT(last, 1);
    // Starting on the last symbol checks wrapping both ways: kNext wraps to 0 and VK_DOWN wraps
    // back to the last. Then 'n' and space step forward, and 'P' steps back. Lower and upper case
    // both work.
    st().currentSymbol = last;
    Command(GraphScreen::kNext);
    EXPECT_EQ(st().currentSymbol, 0);  // past the last symbol: the index
    KeyDown(VK_DOWN);
    EXPECT_EQ(st().currentSymbol, last);
    Char('n');
    EXPECT_EQ(st().currentSymbol, 0);
    KeyDown(VK_SPACE);
    EXPECT_EQ(st().currentSymbol, 1);
    Char('P');
    EXPECT_EQ(st().currentSymbol, 0);
    EXPECT_EQ(p->store.heldSymbol, 0);  // the paint selected and computed it
}

TEST_F(GraphScreenTest, TablesClampAndMarkedTablesWrap) {
    AddTables();
    EnterGraph();
    // Plain table steps stop at 0 and at lastTable. Stepping to marked tables instead wraps
    // around.
    KeyDown(VK_LEFT);
    EXPECT_EQ(st().currentTable, 0);  // no wrap below the first table
    KeyDown(VK_RIGHT);
    KeyDown(VK_RIGHT);
    KeyDown(VK_RIGHT);
    EXPECT_EQ(st().currentTable, 2);  // nor past lastTable

    Char('m');  // none marked: nothing changes
    EXPECT_EQ(st().currentTable, 2);
    Command(GraphScreen::kPreviousMarked);
    EXPECT_EQ(st().currentTable, 2);

    st().currentTable = 1;
    Command(GraphScreen::kMarkTable);
    // Marking writes 'M' into the third of the table's four option characters and raises
    // tablesChanged. Unmarking puts the '0' back.
    EXPECT_EQ(std::string(st().tables[1].options, 4), "20M0");  // the third character
    EXPECT_EQ(st().tablesChanged, 1);
    st().currentTable = 2;
    Char('M');
    EXPECT_EQ(st().currentTable, 1);  // wrapped past lastTable
    st().currentTable = 0;
    Command(GraphScreen::kPreviousMarked);
    EXPECT_EQ(st().currentTable, 1);  // wrapped below 0
    Command(GraphScreen::kUnMarkTable);
    EXPECT_EQ(std::string(st().tables[1].options, 4), "2000");
}

TEST_F(GraphScreenTest, SymbolAndTablePickers) {
    AddTables();
    EnterGraph();
    st().currentSymbol = 2;
    // Three line scrolls from symbol 2 select symbol 5. SB_BOTTOM in the table picker selects the
    // last table.
    ui.Expect("GraphSym", {DialogStep::Scroll(SB_LINERIGHT, 3), DialogStep::Ok()});
    Char('s');
    EXPECT_EQ(st().currentSymbol, 5);
    EXPECT_EQ(st().heldSymbol, 5);
    ui.Expect("GraphTab", {DialogStep::Scroll(SB_BOTTOM), DialogStep::Ok()});
    Command(GraphScreen::kSelectTable);
    EXPECT_EQ(st().currentTable, 2);  // the last table can be chosen
    EXPECT_TRUE(ui.mismatches.empty());
    // Without a table view in the build, "Display Table" keeps the graph.
    if (!ScreenExists(p->ctx, ScreenTableView)) {
        Char('t');
        EXPECT_EQ(p->app.screenId, ScreenGraph);
    }
    EXPECT_EQ(p->app.screenId, ScreenGraph);
}

TEST_F(GraphScreenTest, ZoomOnAndOffAndRanges) {
    EnterGraph();
    // Column 1 of the demo table is in the top two thirds (style 5), as is column 2.
    Command(GraphScreen::kFirstZoom);
    // The first zoom command zooms style 5. The label list then gives column 0 the value 1, column
    // 1 the value 2 and every other column 0.
    EXPECT_EQ(graph->state().zoomStyle, 5);
    std::vector<int> zoomed(static_cast<std::size_t>(st().maxColumns), 0);
    zoomed[0] = 1;
    zoomed[1] = 2;
    EXPECT_EQ(graph->state().labels.scaleLabels, zoomed);
    EXPECT_EQ(graph->state().ticks[0], 12);
    p->window.Grab().save(QString::fromStdString((ScreenshotDir() / "graph_zoom1.png").string()));
    Command(GraphScreen::kFirstZoom);  // the same command unzooms
    EXPECT_EQ(graph->state().zoomStyle, 0);
    EXPECT_EQ(graph->state().labels.scaleLabels[2], 1);
    // Each zoom command is offset from kFirstZoom, and kFirstZoom + 2 zooms style 4. kUnZoom
    // clears any zoom.
    Command(GraphScreen::kFirstZoom + 2);
    EXPECT_EQ(graph->state().zoomStyle, 4);  // the volume's bottom third
    Command(GraphScreen::kUnZoom);
    EXPECT_EQ(graph->state().zoomStyle, 0);

    // Range commands are offset from kFirstRange in the same way and store the offset in
    // rangeIndex.
    Command(GraphScreen::kFirstRange + 3);
    EXPECT_EQ(st().rangeIndex, 3);
    p->window.Grab().save(QString::fromStdString((ScreenshotDir() / "graph_range130.png").string()));
    Command(GraphScreen::kFirstRange);
    EXPECT_EQ(st().rangeIndex, 0);
}

TEST_F(GraphScreenTest, SlideShowStepsOnTheTimerAndStopsOnLeaving) {
    EnterGraph();
    st().timerSetting = 5;
    // The show runs on window timer 1, and each WM_TIMER message moves forward one symbol.
    Command(GraphScreen::kStartShow);
    EXPECT_TRUE(p->window.TimerRunning(1));
    EXPECT_EQ(graph->state().timerOn, 1);
    const int before = st().currentSymbol;
    p->window.Send(WM_TIMER, 1);
    Pump();
    EXPECT_EQ(st().currentSymbol, before + 1);
    Command(GraphScreen::kStopShow);
    EXPECT_FALSE(p->window.TimerRunning(1));

    // Two page scrolls in the timer dialog raise timerSetting to 15.
    ui.Expect("PAtime", {DialogStep::Scroll(SB_PAGERIGHT, 2), DialogStep::Ok()});
    Command(GraphScreen::kSetTimer);
    EXPECT_EQ(st().timerSetting, 15);  // 500 ms + two pages of 500 ms

    Command(GraphScreen::kStartShow);
    // Leaving through kExit while the show runs also kills the timer.
    Command(GraphScreen::kExit);
    EXPECT_FALSE(p->window.TimerRunning(1));
    EXPECT_EQ(p->app.screenId, ScreenAnalysis);
}

TEST_F(GraphScreenTest, ComparisonColumnLeavesForTheTableView) {
    // A kind of 180 or more makes the column a comparison column. Such a table is handed to the
    // table view, or back to the hub when the build has none.
    st().columns[1].params[0] = 180;  // the demo table's second column becomes a comparison
    EnterGraph();
    // Without a table view in the build the hub takes over.
    const bool view = ScreenExists(p->ctx, ScreenTableView);
    EXPECT_EQ(p->app.screenId, view ? ScreenTableView : ScreenAnalysis);
    EXPECT_EQ(p->window.Menu(), view ? ScreenMenu(ScreenTableView) : nullptr);
}

TEST_F(GraphScreenTest, NotesColumnShowsTheNotesAndEndsTheDrawing) {
    // The demo table's second column becomes a notes column in the top two thirds.
    st().columns[1].params[0] = 31;
    // The notes column comes before the comparison column, so painting stops at the notes and the
    // screen stays on the graph.
    st().columns[2].params[0] = 180;  // never reached: the notes end the drawing first
    EnterGraph();
    EXPECT_EQ(p->app.screenId, ScreenGraph);
    EXPECT_TRUE(graph->lastPaint().notes);
    EXPECT_FALSE(graph->lastPaint().comparison);
    p->window.Grab().save(QString::fromStdString((ScreenshotDir() / "graph_notes.png").string()));
}

TEST_F(GraphScreenTest, ResizingRedrawsAtTheNewSize) {
    EnterGraph();
    p->window.resize(1400, 1000);
    QApplication::processEvents();
    Pump();
    const int w = p->window.ClientWidth(), h = p->window.ClientHeight();
    ASSERT_GT(w, 1000);
    // The right frame edge sits at logical x 592. Finding it scaled to the new client width shows
    // the graph was repainted at the new size.
    EXPECT_EQ(Pixel(592 * w / 640, 300 * h / 480), p->app.slotColor[1]);
    p->window.Grab().save(QString::fromStdString((ScreenshotDir() / "graph_large.png").string()));
}

TEST_F(GraphScreenTest, OnePicturePerDemoTable) {
    const fs::path out = ScreenshotDir();
    int pictures = 0;
    // Renders every demo table to a 1000×740 PNG. A table with any column of kind 180 or more must
    // fail with the given message and leave no file.
    for (int t = 0; t <= st().lastTable; ++t) {
        st().currentTable = t;
        st().currentSymbol = 1;
        bool comparison = false;
        for (int c = 0; c < st().maxColumns; ++c)
            comparison |= st().columns[static_cast<std::size_t>(t * st().maxColumns + c)].params[0] >= 180;
        const fs::path png = out / ("graph_table_" + std::to_string(t + 1) + ".png");
        // An old picture is removed first so that the exists check cannot pass on a file left by
        // an earlier run.
        fs::remove(png);
        std::string error;
        const int status = RenderGraph(st(), p->engine, {png.string(), 1000, 740}, &error);
        if (comparison) {
            // Tables of symbols are shown as tables, never drawn.
            EXPECT_EQ(status, kRenderFailed) << "table " << t + 1;
            EXPECT_EQ(error, "the table has a comparison column; show it with zem table");
            EXPECT_FALSE(fs::exists(png));
            continue;
        }
        ASSERT_EQ(status, kRenderOk) << "table " << t + 1 << ": " << error;
        QImage image(QString::fromStdString(png.string()));
        ASSERT_EQ(image.width(), 1000);
        // The frame pixel scaled to this size is 72 × 1000 / 640 = 112 across and 300 × 740 / 480
        // = 462 down.
        EXPECT_EQ(image.pixelColor(72 * 1000 / 640, 300 * 740 / 480), p->app.slotColor[1]);
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace zem
