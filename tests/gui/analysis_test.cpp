// The analysis screen on the demo workspace: symbols, the table list, keys, MODIFY SYMBOL,
// EXIT.

#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"
#include "platform/controls.h"
#include "platform/surface.h"
#include "probe.h"
#include "screens/analysisscreen.h"
#include "store/access.h"
#include "store/stockfiles.h"
#include "store/tablefile.h"

namespace zem::test {
namespace {

// Returns the screen registered under ScreenAnalysis, cast down so tests can read its focusArea
// and focusRow; the static_cast relies on Find returning that screen's own object.
AnalysisScreen& Analysis(Program& p) {
    return *static_cast<AnalysisScreen*>(p.screens.Find(ScreenAnalysis));
}

TEST(AnalysisScreen, OpensOnDemoWithFocusOnNextSymbol) {
    Harness h;
    Program& p = h.Start();
    // Startup must show no message box; if one does appear, its text is printed so the failure
    // says which.
    ASSERT_TRUE(h.ui.boxes.empty()) << h.ui.boxes.front().text;
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.window.windowTitle().toStdString(), "ZEM/2 V2.2 For Windows");
    EXPECT_EQ(p.store.currentSymbol, 1);
    ListBox* list = p.window.List(100);
    ASSERT_NE(list, nullptr);
    // The table list holds a row for every slot up to maxTables, defined or spare, which later
    // tests rely on when they click spare rows.
    EXPECT_EQ(list->Count(), p.store.maxTables);
    EXPECT_EQ(list->Text(0).size(), 27u);
    // Focus starts on button 101, the one the next test clicks as NEXT.
    EXPECT_EQ(h.FocusId(), 101);
    for (int id = 101; id <= 110; ++id) EXPECT_NE(p.window.Button(id), nullptr) << id;
    h.Shot("analysis_screen");
    // The left symbol box: black frame, dark blue inside.
    const QImage& img = p.window.client().Image();
    // Positions are given on a 620 by 450 layout and scaled to the drawing size, so on a 1240-wide
    // surface x = 12 becomes 24; the frame is sampled two pixels right of layout x = 10, and the
    // inside four pixels right of x and 20 pixels above y.
    const int x = 12 * p.store.drawWidth / 620, y = 40 * p.store.drawHeight / 450;
    EXPECT_EQ(img.pixelColor(10 * p.store.drawWidth / 620 + 2, y), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(x + 4, y - 20), QColor(0, 0, 128));
}

TEST(AnalysisScreen, NextAndPrevSymbolWrapThroughTheIndex) {
    Harness h;
    Program& p = h.Start();
    // Symbol 0 is the index and symbols 1 to stockCount follow, so PREV from 0 wraps to stockCount
    // and NEXT from stockCount wraps to 0.
    const int last = p.store.stockCount;
    ASSERT_GT(last, 1);
    h.Click(102);  // PREV from 1
    EXPECT_EQ(p.store.currentSymbol, 0);
    h.Click(102);  // PREV from the index: the last symbol
    EXPECT_EQ(p.store.currentSymbol, last);
    h.Click(101);  // NEXT from the last: the index
    EXPECT_EQ(p.store.currentSymbol, 0);
    // The letter keys act like the buttons: N from the index goes to 1, and P goes back to 0.
    h.Key(Qt::Key_N, "n");
    EXPECT_EQ(p.store.currentSymbol, 1);
    h.Key(Qt::Key_P, "p");
    EXPECT_EQ(p.store.currentSymbol, 0);
    EXPECT_EQ(Analysis(p).focusArea, 1);
    EXPECT_EQ(Analysis(p).focusRow, 1);
}

// A table list where a click on the selected table opens it, a click on another only selects.
TEST(AnalysisScreen, ListClickSelectsThenOpens) {
    Harness h;
    // Open builds the program without starting it, so a probe screen can be registered under
    // ScreenGraph before Start; graph.creates then counts how often the hub opened it.
    Program& p = h.Open();
    ProbeScreen& graph = AddProbe(p, ScreenGraph);
    h.Start();
    // The first click on row 2 only selects it, so currentTable becomes 2 and the hub keeps its
    // controls; the second click on the now selected row opens the graph.
    h.ListClick(100, 2);
    EXPECT_EQ(p.store.currentTable, 2);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_TRUE(Analysis(p).controlsExist());
    h.ListClick(100, 2);
    EXPECT_EQ(Analysis(p).focusArea, 2);
    EXPECT_EQ(p.app.screenId, ScreenGraph);
    EXPECT_EQ(graph.creates, 1);
}

TEST(AnalysisScreen, ComparisonTablesOpenAsTablesAndEnterOnTheListDisplays) {
    Harness h;
    Program& p = h.Open();
    AddProbe(p, ScreenGraph);
    ProbeScreen& view = AddProbe(p, ScreenTableView);
    h.Start();
    // The code 180 in table 0's first column is what the test name calls a comparison table; Enter
    // on the focused list then opens the table view rather than the graph.
    ColumnOf(p.store, 0, 0).params[0] = 180;
    p.window.SetFocusTo(100);
    h.Key(Qt::Key_Return);
    EXPECT_EQ(p.app.screenId, ScreenTableView);
    EXPECT_EQ(view.creates, 1);
}

TEST(AnalysisScreen, ListKeysOnMainWindowClampToTables) {
    Harness h;
    Program& p = h.Start();
    Analysis(p).focusArea = 2;
    p.store.currentTable = 3;
    // Keys go straight to the main window as WM_KEYDOWN, not through the list, so this checks the
    // screen's own handling, which acts only while focusArea is 2.
    auto key = [&](int vk) { p.window.Send(WM_KEYDOWN, static_cast<std::uint32_t>(vk)); };
    key(VK_PRIOR);
    EXPECT_EQ(p.store.currentTable, 0);
    key(VK_UP);
    EXPECT_EQ(p.store.currentTable, 0);
    key(VK_END);
    EXPECT_EQ(p.store.currentTable, p.store.lastTable);
    key(VK_NEXT);
    EXPECT_EQ(p.store.currentTable, p.store.lastTable);
    key(VK_HOME);
    EXPECT_EQ(p.store.currentTable, 0);
    key(VK_DOWN);
    // With fewer than two defined tables lastTable may be 0, so Down from 0 is clamped there.
    EXPECT_EQ(p.store.currentTable, std::min(1, p.store.lastTable));
    EXPECT_EQ(p.window.List(100)->GetCurSel(), p.store.currentTable);
    Analysis(p).focusArea = 1;
    key(VK_DOWN);  // other areas ignore the keys
    EXPECT_EQ(p.store.currentTable, std::min(1, p.store.lastTable));
}

// Names are 19 characters padded with spaces, with no terminator, as the "ACME" check with 15
// trailing blanks shows.
std::string Name(const StockRecord& r) { return std::string(r.name, 19); }

// The list's own keys act through the screen: pages of 10 tables, Home and End at the first and
// the last defined table, never into the spare slots below them.
TEST(AnalysisScreen, ListKeysStayWithinTheDefinedTables) {
    Harness h;
    Program& p = h.Start();
    const int last = p.store.lastTable;
    // More than ten defined tables are needed so a PageDown of 10 lands inside them, and last must
    // be below maxTables - 1 so at least one spare slot follows.
    ASSERT_GT(last, 10);
    ASSERT_LT(last, p.store.maxTables - 1);  // spare slots follow
    struct Case {
        int from;
        int key;
        int to;
    };
    // Each case starts at a table, presses a key with the list focused and expects a table:
    // PageDown from last - 3 stops at last rather than last + 7, PageUp from 5 stops at 0, and
    // Down from last stays put.
    const Case cases[] = {
        {0, Qt::Key_PageDown, 10},      {last - 3, Qt::Key_PageDown, last},
        {last, Qt::Key_PageDown, last}, {last, Qt::Key_Down, last},
        {0, Qt::Key_End, last},         {5, Qt::Key_PageUp, 0},
        {15, Qt::Key_PageUp, 5},        {0, Qt::Key_Up, 0},
        {last, Qt::Key_Home, 0},        {3, Qt::Key_Down, 4},
    };
    ListBox* list = p.window.List(100);
    for (const Case& c : cases) {
        p.store.currentTable = c.from;
        // Both the store and the list selection are set, since the loop checks that they still
        // agree after the key.
        list->SetCurSel(c.from);
        p.window.SetFocusTo(100);
        h.Key(c.key);
        EXPECT_EQ(p.store.currentTable, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(list->GetCurSel(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(Analysis(p).focusArea, 2);
    }
    // Two pages from the first table: 20, not wherever the list's own paging would land.
    p.store.currentTable = 0;
    list->SetCurSel(0);
    // Two PageDowns in a row must each step by the screen's 10, from 0 to 10 to 20, capped at
    // last.
    h.Key(Qt::Key_PageDown);
    h.Key(Qt::Key_PageDown);
    EXPECT_EQ(p.store.currentTable, std::min(20, last));
}

TEST(AnalysisScreen, OnlyTheFirstSpareTableRowCanBeSelected) {
    Harness h;
    Program& p = h.Open();
    ProbeScreen& graph = AddProbe(p, ScreenGraph);
    h.Start();
    // Two past lastTable is a spare slot beyond the first one; clicking it twice leaves
    // currentTable and the list at 0 and opens nothing.
    const int spare = p.store.lastTable + 2;
    ASSERT_LT(spare, p.store.maxTables);
    h.ListClick(100, spare);
    h.ListClick(100, spare);
    EXPECT_EQ(p.store.currentTable, 0);
    EXPECT_EQ(p.window.List(100)->GetCurSel(), 0);
    EXPECT_EQ(graph.creates, 0);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    // The first spare slot can be chosen for a new table, but there is nothing to display.
    h.ListClick(100, spare - 1);
    h.ListClick(100, spare - 1);
    EXPECT_EQ(p.store.currentTable, spare - 1);
    EXPECT_EQ(graph.creates, 0);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    p.window.SetFocusTo(100);
    h.Key(Qt::Key_Return);
    EXPECT_EQ(graph.creates, 0);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
}

// From the keyboard alone: Insert chooses the first spare slot for a new table; the moving keys
// bring the selection back within the defined tables.
TEST(AnalysisScreen, InsertChoosesTheFirstSpareSlotForANewTable) {
    Harness h;
    Program& p = h.Start();
    const int last = p.store.lastTable;
    ListBox* list = p.window.List(100);
    p.window.SetFocusTo(100);
    // Insert selects lastTable + 1, and Down then returns to last instead of going to last + 2,
    // since the moving keys stay within the defined tables.
    h.Key(Qt::Key_Insert);
    EXPECT_EQ(p.store.currentTable, last + 1);
    EXPECT_EQ(list->GetCurSel(), last + 1);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(p.store.currentTable, last);
    EXPECT_EQ(list->GetCurSel(), last);
}

// Every command whose screen the build lacks says so once and leaves the hub as it was.
TEST(AnalysisScreen, CommandsOfAbsentScreensSayNotAvailable) {
    struct Case {
        int button;
        int screen;
    };
    const Case cases[] = {{103, ScreenTableView}, {104, ScreenUpdateDate}, {106, ScreenHistory},
                          {107, ScreenDaily},     {108, ScreenTableEdit},  {109, ScreenEarnings}};
    // Each case needs its own harness, because the screen must be removed before Start and the
    // failed command must leave exactly one box.
    for (const Case& c : cases) {
        Harness h;
        Program& p = h.Open();
        p.screens.Remove(c.screen);
        h.Start();
        h.Click(c.button);
        ASSERT_EQ(h.ui.boxes.size(), 1u) << c.button;
        EXPECT_EQ(h.ui.boxes[0].text, "Function Not Available Yet");
        EXPECT_EQ(h.ui.boxes[0].caption, "ZemWin");
        EXPECT_EQ(p.app.screenId, ScreenAnalysis);
        EXPECT_TRUE(Analysis(p).controlsExist());
    }
}

TEST(AnalysisScreen, ComparisonTableWithoutTableViewSaysNotAvailable) {
    Harness h;
    Program& p = h.Open();
    p.screens.Remove(ScreenTableView);
    h.Start();
    ColumnOf(p.store, 0, 0).params[0] = 180;
    p.window.SetFocusTo(100);
    h.Key(Qt::Key_Return);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Function Not Available Yet");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_TRUE(Analysis(p).controlsExist());
}

// The graph screen hands a comparison table picked there back to the hub, which says why.
TEST(AnalysisScreen, ComparisonTableFromTheGraphSaysNotAvailable) {
    Harness h;
    Program& p = h.Open();
    p.screens.Remove(ScreenTableView);
    h.Start();
    // Two clicks on table 1 open the graph; table 1 is then turned into a comparison table and a
    // repaint is forced, and the graph hands control back to the hub, which shows the message
    // because no table view is registered.
    h.ListClick(100, 1);
    h.ListClick(100, 1);
    ASSERT_EQ(p.app.screenId, ScreenGraph);
    ASSERT_TRUE(h.ui.boxes.empty());
    ColumnOf(p.store, 1, 0).params[0] = 180;
    p.window.Invalidate(true);
    h.Pump();
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Function Not Available Yet");
}

TEST(AnalysisScreen, ModifySymbolEditsNameAndTargetsAndWritesTheStockFile) {
    Harness h;
    Program& p = h.Start();
    // The stock file is read before the edit so the test can show that it was rewritten.
    const std::string before =
        h.ReadFile("DATA/" + std::string(p.store.curRecord->symbol, 4) + ".DAT");
    // Each Expect scripts one dialog by name: text typed into control 15 or 16, then OK.
    h.ui.Expect("CompName", {DialogStep::Type(15, "ACME"), DialogStep::Ok()});
    h.ui.Expect("TgtPrice",
                {DialogStep::Type(15, "12.5"), DialogStep::Type(16, "00012.50"), DialogStep::Ok()});
    h.Click(105);
    ASSERT_EQ(h.ui.dialogs.size(), 2u);
    EXPECT_TRUE(h.ui.mismatches.empty());
    StockRecord& r = *p.store.curRecord;
    EXPECT_EQ(Name(r), "ACME               ");
    EXPECT_EQ(r.target1Whole, 1);
    // targetCents packs both targets' cents, the first target's in the hundreds and the second's
    // in the last two digits.
    EXPECT_EQ(r.targetCents / 100, 25);
    EXPECT_EQ(r.target2Whole, 12);
    EXPECT_EQ(r.targetCents % 100, 50);
    // dataChanged is set to 1 once the edit is accepted.
    EXPECT_EQ(p.store.dataChanged, 1);
    const std::string after = h.ReadFile("DATA/" + std::string(r.symbol, 4) + ".DAT");
    EXPECT_NE(before, after);
    EXPECT_NE(after.find("ACME"), std::string::npos);
}

TEST(AnalysisScreen, ModifySymbolShowsTargetsAndKeepsAnUnchangedName) {
    Harness h;
    Program& p = h.Start();
    StockRecord& r = *p.store.curRecord;
    r.target1Whole = 123;
    r.target2Whole = -5;
    r.targetCents = 4507;
    StoreRecord(p.store, p.store.currentSymbol);
    const std::string name = Name(r);
    h.ui.Expect("CompName", {DialogStep::Ok()});
    h.ui.Expect("TgtPrice", {DialogStep::Ok()});
    h.Click(105);
    ASSERT_EQ(h.ui.dialogs.size(), 2u);
    // targetCents 4507 splits into 45 for the first target and 07 for the second, shown as
    // "00123.45" and "00000.07"; the negative whole part -5 shows as 00000 and is stored back as
    // 0.
    EXPECT_EQ(h.ui.dialogs[1].textsAtInit[15], "00123.45");
    EXPECT_EQ(h.ui.dialogs[1].textsAtInit[16], "00000.07");
    EXPECT_EQ(Name(r), name);
    EXPECT_EQ(r.target1Whole, 123);
    EXPECT_EQ(r.target2Whole, 0);
    EXPECT_EQ(r.targetCents, 4507);
}

// The entry is refused as a whole: the new name typed before the bad price changes nothing,
// neither in the record nor on disk.
TEST(AnalysisScreen, InvalidTargetPricesAreRefusedAndNothingChanges) {
    // Each bad entry runs on a fresh harness; the name is typed in the first dialog before the
    // price in the second is refused.
    for (const char* bad : {"12a.00", "1.2.3", "40000.00", "-5", "abc"}) {
        Harness h;
        Program& p = h.Start();
        StockRecord& r = *p.store.curRecord;
        r.target1Whole = 7;
        r.target2Whole = 8;
        r.targetCents = 102;
        StoreRecord(p.store, p.store.currentSymbol);
        const std::string name = Name(r);
        const std::string file = "DATA/" + std::string(r.symbol, 4) + ".DAT";
        const std::string before = h.ReadFile(file);
        h.ui.Expect("CompName", {DialogStep::Type(15, "NEW NAME"), DialogStep::Ok()});
        h.ui.Expect("TgtPrice", {DialogStep::Type(15, bad), DialogStep::Ok()});
        h.Click(105);
        ASSERT_EQ(h.ui.boxes.size(), 1u) << bad;
        EXPECT_EQ(h.ui.boxes[0].text, "Invalid Price");
        EXPECT_EQ(h.ui.boxes[0].caption, "ZemWin");
        // The symbol is reloaded from the store, so the checks read what was kept rather than the
        // record the dialogs edited in memory.
        SelectSymbol(p.store, SelectMode::kLoad, p.store.currentSymbol);
        StockRecord& now = *p.store.curRecord;
        EXPECT_EQ(Name(now), name) << bad;
        EXPECT_EQ(now.target1Whole, 7);
        EXPECT_EQ(now.target2Whole, 8);
        EXPECT_EQ(now.targetCents, 102);
        EXPECT_EQ(p.store.dataChanged, 0);
        EXPECT_EQ(h.ReadFile(file), before) << bad;
    }
}

TEST(AnalysisScreen, ModifySymbolRefusedForForeignData) {
    Harness h;
    Program& p = h.Start();
    // In data mode kModeT, MODIFY SYMBOL refuses with a box before opening any dialog.
    p.store.dataMode = kModeT;
    h.Click(105);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Data Modification Not Available");
    EXPECT_TRUE(h.ui.dialogs.empty());
}

TEST(AnalysisScreen, KeyboardEnterOnButtonsAndXExits) {
    Harness h;
    Program& p = h.Start();
    // Down moves focus from NEXT (101) to PREV (102); Right then moves from the button column to
    // the list (100), and again to button 107.
    h.Key(Qt::Key_Down);
    EXPECT_EQ(h.FocusId(), 102);
    h.Key(Qt::Key_Return);  // PREV SYMBOL
    EXPECT_EQ(p.store.currentSymbol, 0);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(h.FocusId(), 100);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(h.FocusId(), 107);
    // X closes the program: closing is set and a quit is posted to the window.
    h.Key(Qt::Key_X, "x");
    EXPECT_TRUE(p.app.closing);
    EXPECT_TRUE(p.window.QuitPosted());
}

}  // namespace
}  // namespace zem::test
