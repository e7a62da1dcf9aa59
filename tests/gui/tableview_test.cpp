// The table view on the demo workspace: every demo table from the hub and from the graph
// screen, scrolling, symbol and group steps, resizing, and "&Log Table" against what
// `zem table --format log` prints.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/menus.h"
#include "chart/graphscreen.h"
#include "cli/zem_runner.h"
#include "engine/kinds.h"
#include "harness.h"
#include "platform/surface.h"
#include "screens/analysisscreen.h"
#include "store/filesystem.h"
#include "store/log.h"
#include "store/tablefile.h"
#include "screens/tableviewscreen.h"

// Qt's own route of a key press through the window's shortcuts (menu mnemonics), as a real key
// press takes it before the widget sees the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace zem::test {
namespace {

using V = TableViewScreen;

TableViewScreen& View(Program& p) {
    return *static_cast<TableViewScreen*>(p.screens.Find(ScreenTableView));
}

bool IsComparisonColumn(Program& p, int table, int column) {
    return ColumnOf(p.store, table, column).params[0] >= kPriceComparison;
}

bool IsComparison(Program& p, int table) { return IsComparisonColumn(p, table, 0); }

int FirstComparisonTable(Program& p) {
    for (int t = 0; t <= p.store.lastTable; ++t)
        if (IsComparison(p, t)) return t;
    return -1;
}

// The symbol rows of the current group in the order shown, by the table's sort column.
void ExpectSorted(Program& p, int table) {
    const Store& st = p.store;
    const TableView& v = View(p).view();
    const int option = SortOption(st.tables[static_cast<std::size_t>(table)]);
    const bool descending = option >= 10;
    const auto results = p.engine.Results(descending ? option - 10 : option);
    const int n = std::min(st.stockCount - st.groupFirst, st.symbolRows - 1);
    for (int i = 1; i <= n; ++i) {
        const std::int32_t a = results[static_cast<std::size_t>(v.rowOrder[i - 1] - st.groupFirst)];
        const std::int32_t b = results[static_cast<std::size_t>(v.rowOrder[i] - st.groupFirst)];
        EXPECT_TRUE(descending ? a >= b : a <= b) << "table " << table + 1 << " row " << i;
    }
}

int WhitePixels(const QImage& img, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom && y < img.height(); ++y)
        for (int x = left; x < right && x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(Qt::white)) ++n;
    return n;
}

TEST(TableView, DayTableFromDisplayTableLaidOutForTheWindow) {
    Harness h;
    Program& p = h.Start();
    h.Click(AnalysisScreen::kDisplayTable);
    ASSERT_EQ(p.app.screenId, ScreenTableView);
    EXPECT_EQ(p.window.Menu(), &MenuTab3());
    const TableView& v = View(p).view();
    EXPECT_FALSE(v.symbolView);
    EXPECT_EQ(v.rowTotal, 523);
    EXPECT_GT(v.shownColumns, 0);
    EXPECT_EQ(h.FocusId(), -1);  // the keys go to the window itself
    const int w = p.window.ClientWidth(), ht = p.window.ClientHeight();
    const int lh = p.app.lineHeight, cw = p.app.charWidth;
    EXPECT_EQ(p.app.textRows, std::max(1, ht / (lh + 1) - 5));
    EXPECT_EQ(View(p).columnsPerPage, std::max(2, w / (13 * cw)) - 1);
    h.Shot("tableview_day");

    const QImage& img = p.window.client().Image();
    EXPECT_EQ(img.pixelColor(w - 2, ht - 2), QColor(0, 0, 128));  // dark blue background
    const int row0 = 4 * lh + 5;
    EXPECT_GT(WhitePixels(img, 1, row0, 12 * cw, row0 + lh), 0);  // "102 ..." day label
    EXPECT_GT(WhitePixels(img, 13 * cw + 13, row0, 22 * cw + 13, row0 + lh), 0);  // a value

    h.Key(Qt::Key_X, "x");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.window.Menu(), nullptr);
    EXPECT_EQ(p.window.Background(), QColor(192, 192, 192));
}

TEST(TableView, EveryDemoTableFromTheHubAndFromTheGraph) {
    Harness h;
    Program& p = h.Start();
    ASSERT_GE(FirstComparisonTable(p), 1);
    for (int t = 0; t <= p.store.lastTable; ++t) {
        SCOPED_TRACE(t + 1);
        p.store.currentTable = t;
        h.Command(AnalysisScreen::kShowTable);  // Enter on the table list
        const bool comparison = IsComparison(p, t);
        if (!comparison) {
            ASSERT_EQ(p.app.screenId, ScreenGraph);
            h.Key(Qt::Key_T, "t");
        }
        ASSERT_EQ(p.app.screenId, ScreenTableView);
        const TableView& v = View(p).view();
        EXPECT_EQ(v.symbolView, comparison);
        if (comparison) {
            EXPECT_EQ(v.rowTotal, std::min(p.store.stockCount + 4, p.store.symbolRows + 3));
            ExpectSorted(p, t);
        }
        h.Shot("tableview_table" + std::to_string(t + 1));
        h.Command(V::kExit);
        ASSERT_EQ(p.app.screenId, ScreenAnalysis);
        if (comparison) continue;
        h.Command(AnalysisScreen::kShowTable);
        h.Command(GraphScreen::kDisplayTable);  // the graph menu's "Display Table"
        EXPECT_EQ(p.app.screenId, ScreenTableView);
        EXPECT_EQ(View(p).view().rowTotal, 523);
        h.Key(Qt::Key_X, "x");
    }
    // Stepping the graph onto a comparison table meets the comparison column while drawing.
    p.store.currentTable = FirstComparisonTable(p) - 1;
    h.Command(AnalysisScreen::kShowTable);
    ASSERT_EQ(p.app.screenId, ScreenGraph);
    h.Command(GraphScreen::kNextTable);
    EXPECT_EQ(p.app.screenId, ScreenTableView);
    EXPECT_EQ(p.window.Menu(), &MenuTab3());
    EXPECT_TRUE(View(p).view().symbolView);
    ExpectSorted(p, p.store.currentTable);
}

TEST(TableView, RowsAndColumnsScrollWithinTheTable) {
    Harness h;
    Program& p = h.Start();
    p.store.currentTable = 1;
    h.Click(AnalysisScreen::kDisplayTable);
    ASSERT_EQ(p.app.screenId, ScreenTableView);
    V& view = View(p);
    const int rows = p.app.textRows;
    const int bottom = 523 - rows;
    struct Step {
        int qtKey;
        const char* text;
        int firstRow;
    };
    const Step steps[] = {
        {Qt::Key_End, "", bottom},    {Qt::Key_PageDown, "", bottom},
        {Qt::Key_Down, "", bottom},   {Qt::Key_Home, "", 0},
        {Qt::Key_Up, "", 0},          {Qt::Key_PageUp, "", 0},
        {Qt::Key_PageDown, "", rows}, {Qt::Key_Down, "", rows + 1},
        {Qt::Key_Up, "", rows},       {Qt::Key_P, "p", 0},
        {Qt::Key_N, "n", rows},       {Qt::Key_D, "d", rows + 1},
        {Qt::Key_U, "u", rows},       {Qt::Key_B, "b", bottom},
        {Qt::Key_T, "t", 0},
    };
    for (const Step& s : steps) {
        h.Key(s.qtKey, s.text);
        EXPECT_EQ(view.firstRow, s.firstRow) << s.qtKey;
        EXPECT_EQ(p.app.screenId, ScreenTableView);
    }
    const int shown = view.view().shownColumns;
    for (int i = 0; i < shown + 2; ++i) h.Key(Qt::Key_R, "r");
    EXPECT_EQ(view.firstColumn, shown);  // one past the last column: an empty value area
    h.Shot("tableview_right_end");
    h.Key(Qt::Key_L, "l");
    EXPECT_EQ(view.firstColumn, shown - 1);
    for (int i = 0; i < shown + 2; ++i) h.Key(Qt::Key_Left);
    EXPECT_EQ(view.firstColumn, 0);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(view.firstColumn, 1);

    // The menu commands move alike; with 20 rows a page the bottom page starts at 503.
    p.app.textRows = 20;
    h.Command(V::kBottom);
    EXPECT_EQ(view.firstRow, 503);
    h.Command(V::kPageUp);
    EXPECT_EQ(view.firstRow, 483);
    h.Command(V::kTop);
    h.Command(V::kDown);
    h.Command(V::kRight);
    EXPECT_EQ(view.firstRow, 1);
    EXPECT_EQ(view.firstColumn, 2);
    h.Command(V::kLeft);
    EXPECT_EQ(view.firstColumn, 1);
}

TEST(TableView, SymbolStepsWrapThroughTheIndex) {
    Harness h;
    Program& p = h.Start();
    p.store.currentSymbol = p.store.stockCount;
    h.Click(AnalysisScreen::kDisplayTable);
    h.Command(V::kNextSymbol);
    EXPECT_EQ(p.store.currentSymbol, 0);
    EXPECT_EQ(p.store.heldSymbol, 0);
    h.Command(V::kPrevSymbol);
    EXPECT_EQ(p.store.currentSymbol, p.store.stockCount);
    h.Command(V::kPrevSymbol);
    EXPECT_EQ(p.store.currentSymbol, p.store.stockCount - 1);
    EXPECT_EQ(p.app.screenId, ScreenTableView);
}

// 40 demo symbols in groups of 15: 1-15, 16-30, and 31-40 with the index row.
class CountingReads : public DiskFileSystem {
  public:
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override {
        if (path.ends_with(".DAT")) ++reads[path];
        return DiskFileSystem::ReadFile(path, maxBytes);
    }
    std::map<std::string, int> reads;
};

// A cache of five and one group of all 40 symbols: opening the comparison table (five
// comparison columns) walks eight cache windows, and reads each stock file once, not once per
// column.
TEST(TableView, OpeningASymbolTableReadsEachStockFileOnce) {
    Harness h([](const std::filesystem::path& zem2w) {
        std::ifstream in(zem2w / "START.ZEM", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("#24=052"), 7, "#24=005");
        std::ofstream(zem2w / "START.ZEM", std::ios::binary | std::ios::trunc)
            << text << "#31=040\r\n";
    });
    Program& p = h.Start();
    ASSERT_EQ(p.store.cacheSize, 5);
    ASSERT_EQ(p.store.symbolRows, 40);
    const int table = FirstComparisonTable(p);
    int comparisons = 0;
    while (comparisons < p.store.maxColumns && IsComparisonColumn(p, table, comparisons))
        ++comparisons;
    ASSERT_GE(comparisons, 2);
    CountingReads counting;
    p.store.fs = &counting;
    p.store.currentTable = table;
    h.Command(AnalysisScreen::kShowTable);
    p.store.fs = nullptr;
    ASSERT_EQ(p.app.screenId, ScreenTableView);
    EXPECT_EQ(counting.reads.size(), 40u);
    for (const auto& [path, n] : counting.reads) EXPECT_EQ(n, 1) << path;
}

TEST(TableView, GroupsStepAndLeaveAtTheEnds) {
    Harness h([](const std::filesystem::path& zem2w) {
        std::ofstream(zem2w / "START.ZEM", std::ios::app | std::ios::binary) << "#31=015\r\n";
    });
    Program& p = h.Start();
    ASSERT_EQ(p.store.symbolRows, 15);
    ASSERT_EQ(p.store.stockCount, 40);
    const int table = FirstComparisonTable(p);
    p.store.currentTable = table;
    h.Command(AnalysisScreen::kShowTable);
    ASSERT_EQ(p.app.screenId, ScreenTableView);
    V& view = View(p);
    EXPECT_EQ(view.view().rowTotal, 18);
    h.Command(V::kDown);
    h.Command(V::kRight);
    h.Command(V::kNextGroup);
    EXPECT_EQ(p.store.groupFirst, 15);
    EXPECT_EQ(view.firstRow, 0);
    EXPECT_EQ(view.firstColumn, 0);
    EXPECT_EQ(view.view().rowTotal, 18);
    for (int r = 0; r < 15; ++r) {
        EXPECT_GE(view.view().rowOrder[r], 15);
        EXPECT_LE(view.view().rowOrder[r], 30);
    }
    ExpectSorted(p, table);
    h.Command(V::kNextGroup);
    EXPECT_EQ(p.store.groupFirst, 30);
    EXPECT_EQ(view.view().rowTotal, 14);  // ten symbols, the index, AVG, MIN, MAX
    h.Shot("tableview_last_group");

    // Resizing re-lays the grid and keeps the group.
    p.window.resize(1300, 900);
    QApplication::processEvents();
    h.Pump();
    EXPECT_EQ(p.store.groupFirst, 30);
    EXPECT_EQ(p.app.textRows, std::max(1, p.window.ClientHeight() / (p.app.lineHeight + 1) - 5));
    EXPECT_EQ(view.columnsPerPage,
              std::max(2, p.window.ClientWidth() / (13 * p.app.charWidth)) - 1);

    h.Command(V::kNextGroup);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.store.groupFirst, 30);  // kept for the daily-entry screen

    h.Command(AnalysisScreen::kShowTable);
    EXPECT_EQ(p.store.groupFirst, 0);  // entering starts at the first group
    h.Command(V::kPrevGroup);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
}

TEST(TableView, OneGroupOnlyResetsTheScrollPosition) {
    Harness h;
    Program& p = h.Start();
    ASSERT_GE(p.store.symbolRows - 1, p.store.stockCount);
    p.store.currentTable = FirstComparisonTable(p);
    h.Command(AnalysisScreen::kShowTable);
    V& view = View(p);
    EXPECT_EQ(view.view().rowTotal, p.store.stockCount + 4);  // every symbol and the index
    for (int id : {V::kNextGroup, V::kPrevGroup}) {
        h.Command(V::kDown);
        h.Command(id);
        EXPECT_EQ(view.firstRow, 0);
        EXPECT_EQ(p.store.groupFirst, 0);
        EXPECT_EQ(p.app.screenId, ScreenTableView);
    }
}

// The log file's growth after "&Log Table" against the standard output of the real zem.
void ExpectLogIsZemTable(Harness& h, Program& p) {
    const std::string before = h.ReadFile("LOG.ZEM");
    const int symbol = p.store.loadedSymbol;  // the log names the symbol selected last
    const int firstRow = View(p).firstRow;
    h.Command(V::kLogTable);
    EXPECT_EQ(View(p).firstRow, firstRow);  // the view stays where it was
    EXPECT_EQ(p.app.screenId, ScreenTableView);
    const std::string after = h.ReadFile("LOG.ZEM");
    ASSERT_GT(after.size(), before.size());
    ASSERT_EQ(after.compare(0, before.size(), before), 0);
    const std::string appended = after.substr(before.size());

    const std::filesystem::path root = h.zem2w().parent_path();
    const auto run = testing_support::RunZem(
        "table --start " + (h.zem2w() / "START.ZEM").string() + " --root " + root.string() +
            " --table " + std::to_string(p.store.currentTable + 1) + " --symbol " +
            std::to_string(symbol) + " --format log",
        root.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(appended, ToCrLf(run.out));
}

TEST(TableView, LogTableAppendsWhatZemTablePrints) {
    Harness h;
    Program& p = h.Start();
    p.store.currentTable = 1;
    p.store.currentSymbol = 5;
    h.Click(AnalysisScreen::kDisplayTable);
    h.Command(V::kPageDown);
    h.Command(V::kRight);
    ExpectLogIsZemTable(h, p);
    h.Command(V::kExit);

    p.store.currentTable = FirstComparisonTable(p);
    h.Command(AnalysisScreen::kShowTable);
    ASSERT_TRUE(View(p).view().symbolView);
    h.Command(V::kDown);
    ExpectLogIsZemTable(h, p);
    // The log went through every symbol row: the last one is selected, as after drawing it.
    const TableView& v = View(p).view();
    const int lastSymbol = v.rowOrder[static_cast<std::size_t>(v.rowTotal - 4)] + 1;
    EXPECT_EQ(p.store.loadedSymbol, lastSymbol > p.store.stockCount ? 0 : lastSymbol);
}

// The commands without keys of their own sit in the "&Other" popup: Alt+O opens it and the
// underlined letter chooses.
TEST(TableView, OtherMenuFromTheKeyboard) {
    Harness h;
    Program& p = h.Start();
    h.Click(AnalysisScreen::kDisplayTable);
    ASSERT_EQ(p.app.screenId, ScreenTableView);
    const int symbol = p.store.currentSymbol;
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(qt_sendShortcutOverrideEvent(focus, 0, Qt::Key_O, Qt::AltModifier, "o"));
    h.Pump();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
    QCoreApplication::sendEvent(popup, &press);
    h.Pump();
    EXPECT_EQ(p.store.currentSymbol, symbol + 1);  // "&Next Symbol"
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    h.Key(Qt::Key_D, "d");  // the keys reach the screen again
    EXPECT_EQ(View(p).firstRow, 1);
}

}  // namespace
}  // namespace zem::test
