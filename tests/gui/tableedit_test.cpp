// The table definition editor on the demo workspace: the screen, the dialogs behind each
// button and how they pack the column parameters, the kind chooser against the engine's
// registry, the keyboard, and a table built from nothing that survives a restart.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "app/dialogs.h"
#include "chart/graphscreen.h"
#include "cli/zem_runner.h"
#include "engine/kinds.h"
#include "harness.h"
#include "platform/controls.h"
#include "platform/surface.h"
#include "screens/analysisscreen.h"
#include "store/tablefile.h"
#include "screens/tableeditscreen.h"

namespace zem::test {
namespace {

// Looks up the editor in the screen registry and casts it without a check, so the test relies on
// ScreenTableEdit being registered as a TableEditScreen.
TableEditScreen& Editor(Program& p) {
    return *static_cast<TableEditScreen*>(p.screens.Find(ScreenTableEdit));
}

// Returns a reference into the store, so tests can write a column's params directly and the editor
// reads them the next time a button opens a dialog.
ColumnDef& Col(Program& p, int c = 0) { return ColumnOf(p.store, p.store.currentTable, c); }

// Copies exactly kTableNameLength bytes whatever they hold, so comparisons see the stored
// fixed-width field with its blank padding. The truncation test shows this width is 27.
std::string Name27(const char* field) { return std::string(field, kTableNameLength); }

// Cuts longer strings and pads shorter ones with blanks to the name width, so "SHORT" becomes
// SHORT followed by 22 spaces, matching how the editor stores names.
std::string Padded(std::string s) {
    s.resize(kTableNameLength, ' ');
    return s;
}

// Starts on the demo and enters the editor on table `table`.
Program& EnterEditor(Harness& h, int table = 0) {
    Program& p = h.Start();
    // Set after Start and before the click, so the editor opens on this table and not on the one
    // the demo left current.
    p.store.currentTable = table;
    h.Click(AnalysisScreen::kModifyTable);
    return p;
}

// Collects the names of the dialogs opened from index `from` onward. The chain test uses a fresh
// harness for each case, so it reads from 0.
std::vector<std::string> Opened(const Harness& h, size_t from = 0) {
    std::vector<std::string> names;
    for (size_t i = from; i < h.ui.dialogs.size(); ++i) names.push_back(h.ui.dialogs[i].name);
    return names;
}

TEST(TableEdit, ModifyTableOpensTheEditorAndExitReturns) {
    Harness h;
    Program& p = EnterEditor(h, 1);
    ASSERT_EQ(p.app.screenId, ScreenTableEdit);
    ListBox* list = p.window.List(200);
    ASSERT_NE(list, nullptr);
    // One list row per column slot, labelled with a two-digit number and the 27-character name, so
    // row 9 reads "[10] ".
    EXPECT_EQ(list->Count(), p.store.maxColumns);
    EXPECT_EQ(list->Text(0), "[01] " + Name27(Col(p, 0).colName));
    EXPECT_EQ(list->Text(9).substr(0, 5), "[10] ");
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(h.FocusId(), 201);
    for (int id = 201; id <= 210; ++id) EXPECT_NE(p.window.Button(id), nullptr) << id;
    h.Shot("table_edit_screen");
    // The band in dark yellow, the title box framed in black and filled dark red.
    const QImage& img = p.window.client().Image();
    // Probe points are given in a 620 by 450 design space and scaled to the drawing size. For
    // example, x = 20 lands at 20·w/620.
    const int w = p.store.drawWidth, ht = p.store.drawHeight;
    EXPECT_EQ(img.pixelColor(20 * w / 620, 10 * ht / 450), QColor(128, 128, 0));
    EXPECT_EQ(img.pixelColor(150 * w / 620 + 2, 40 * ht / 450), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(160 * w / 620, 40 * ht / 450), QColor(128, 0, 0));

    // X leaves the editor, and its controls are destroyed. The editor keeps its focus fields
    // afterwards, and nothing was edited, so tablesChanged stays 0.
    h.Key(Qt::Key_X, "x");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.window.List(200), nullptr);
    EXPECT_FALSE(Editor(p).controlsExist());
    EXPECT_EQ(Editor(p).focusArea, 3);
    EXPECT_EQ(Editor(p).focusRow, 4);
    EXPECT_EQ(p.store.tablesChanged, 0);
}

TEST(TableEdit, NamesAreCutTo27AndPaddedWithBlanks) {
    Harness h;
    Program& p = EnterEditor(h);
    // The typed name is 38 characters. The store keeps its first 27, puts a NUL at index 27, and
    // counts one table change.
    h.ui.Expect("TableNam",
                {DialogStep::Type(15, "A TABLE NAME LONGER THAN 27 CHARACTERS"), DialogStep::Ok()});
    h.Click(201);
    EXPECT_EQ(Name27(p.store.tables[0].name), "A TABLE NAME LONGER THAN 27");
    EXPECT_EQ(p.store.tables[0].name[27], '\0');
    EXPECT_EQ(p.store.tablesChanged, 1);

    const std::string before = Name27(Col(p, 0).colName);
    // The column-name dialog opens showing the current stored name in item 15. The new name
    // replaces it padded, and the list row is rebuilt at once.
    h.ui.Expect("ColumNam",
                {DialogStep::Inspect([&](DialogBox& d) { EXPECT_EQ(d.ItemText(15), before); }),
                 DialogStep::Type(15, "SHORT"), DialogStep::Ok()});
    h.Click(203);
    EXPECT_EQ(Name27(Col(p, 0).colName), Padded("SHORT"));
    EXPECT_EQ(p.window.List(200)->Text(0), "[01] " + Padded("SHORT"));
    EXPECT_TRUE(h.ui.mismatches.empty());
}

TEST(TableEdit, KindChooserFollowsTheEngineRegistry) {
    Harness h;
    Program& p = EnterEditor(h);
    const DialogResource& colType = *FindDialog("ColType");
    for (const KindInfo& k : Kinds()) {
        // Kinds that have no list position or are flagged hidden get no radio in the chooser, so
        // they are skipped.
        if (k.listIndex == 0 || (k.flags & kFlagHidden)) continue;
        SCOPED_TRACE(k.code);
        // Radios are numbered from the kind's list position plus 9, so list position 2 is radio
        // 11.
        const int radio = k.listIndex + 9;
        // Each radio's caption in the dialog resource must match the registry label, so the
        // resource and the engine cannot drift apart unnoticed.
        for (const DialogControl& c : colType.controls)
            if (c.kind == CtlKind::kRadio && c.id == radio) {
                EXPECT_EQ(c.text, k.label);
            }
        h.ui.Expect("ColType", {DialogStep::Click(radio), DialogStep::Ok()});
        h.Click(202);
        EXPECT_EQ(Col(p).params[0], k.code);
    }
    // The chooser opens on the radio of the stored kind; codes the registry lacks show "Null".
    // OK keeps the radio it opened on: the stored kind, or "Null" for codes the registry lacks.
    for (auto [code, radio] :
         std::vector<std::pair<int, int>>{{20, 11}, {0, 10}, {60, 10}, {32, 10}}) {
        Col(p).params[0] = static_cast<std::int16_t>(code);
        h.ui.Expect("ColType", {DialogStep::Ok()});
        h.Click(202);
        EXPECT_EQ(h.ui.dialogs.back().focusAtInit, radio) << code;
        EXPECT_EQ(Col(p).params[0], code == 20 ? 20 : 1) << code;
    }
}

// Params 6 and 7 hold odd values before the change, so the test can see them replaced with 260
// when an undefined column becomes a price.
TEST(TableEdit, AnEmptyColumnMadePriceWatchesOnlyItsOwnDay) {
    Harness h;
    Program& p = EnterEditor(h);
    ColumnDef& c = Col(p, 0);
    c.params[0] = 0;
    c.params[6] = 7;
    c.params[7] = 9;
    c.params[3] = 4;
    h.ui.Expect("ColType", {DialogStep::Click(11), DialogStep::Ok()});
    h.Click(202);
    EXPECT_EQ(c.params[0], 20);
    EXPECT_EQ(c.params[6], 260);
    EXPECT_EQ(c.params[7], 260);
    EXPECT_EQ(c.params[3], 4);  // nothing else is reset
    // A defined column keeps its window when its kind changes.
    c.params[6] = 100;
    h.ui.Expect("ColType", {DialogStep::Click(12), DialogStep::Ok()});
    h.Click(202);
    EXPECT_EQ(c.params[0], 21);
    EXPECT_EQ(c.params[6], 100);
}

struct PackCase {
    int button;
    const char* dialog;
    std::vector<DialogStep> steps;
    // Both the moving-average buttons pack into params[1], GRtype and GraphClr share params[2],
    // and GRscale uses params[8].
    int index;                   // the params entry the button packs
    std::int16_t before, after;  // its value before and after
    // For MAtime and GraphClr this is checked as text in item 13. For the other dialogs it is the
    // control focused when the dialog opened.
    int initialShown;            // the radio or scroll value the dialog opened on
};

TEST(TableEdit, GraphAndAverageButtonsPackTheirEntries) {
    Harness h;
    Program& p = EnterEditor(h);
    using S = DialogStep;
    const std::vector<PackCase> cases{
        {204, "MAtypeD", {S::Click(12), S::Ok()}, 1, 20, 620, 10},
        {204, "MAtypeD", {S::Click(10), S::Ok()}, 1, 320, 20, 11},
        // A chooser from the keyboard: Down to the next radio, Space selects, Enter is OK.
        {204,
         "MAtypeD",
         {S::Key(Qt::Key_Down), S::Key(Qt::Key_Space), S::Key(Qt::Key_Return)},
         1,
         20,
         320,
         10},
        {204, "MAtypeD", {S::Ok()}, 1, 999, 699, 12},  // a type beyond 2 opens as exponential
        {205, "MAtime", {S::Key(Qt::Key_Right, 3), S::Ok()}, 1, 310, 313, 10},
        {205, "MAtime", {S::Ok()}, 1, 299, 260, 260},  // 299 days open as the most, 260
        {206, "GRtype", {S::Click(17), S::Click(28), S::Ok()}, 2, 1200, 1239, 10},
        {206, "GRtype", {S::Ok()}, 2, 563, 547, 25},  // horizontal 3 opens as 2
        {207, "GraphClr", {S::Key(Qt::Key_End), S::Ok()}, 2, 417, 1517, 4},
        {207, "GraphClr", {S::Ok()}, 2, 9917, 17, 0},  // colour 99 opens as 0
        {208, "GRscale", {S::Click(12), S::Ok()}, 8, 1, 3, 10},
        {208, "GRscale", {S::Ok()}, 8, 7, 3, 12},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " from " + std::to_string(c.before));
        // Kind 20 is set before every case because table-only kinds ignore these buttons. The
        // change counter is reset so the check below can expect 1 only when the packed value
        // differs.
        Col(p).params[0] = 20;
        Col(p).params[c.index] = c.before;
        p.store.tablesChanged = 0;
        h.ui.Expect(c.dialog, c.steps);
        h.Click(c.button);
        EXPECT_EQ(Col(p).params[c.index], c.after);
        // OK that packs the same value, such as a stored 20 re-chosen from radio 10, must not mark
        // the table changed.
        EXPECT_EQ(p.store.tablesChanged, c.before != c.after ? 1 : 0);
        const auto& shown = h.ui.dialogs.back();
        // These two dialogs show their value through a scroll setting whose text lands in item 13,
        // so the check looks for the number inside that text.
        if (c.button == 205 || c.button == 207) {
            EXPECT_NE(shown.textsAtInit.at(13).find(std::to_string(c.initialShown)),
                      std::string::npos)
                << shown.textsAtInit.at(13);
        } else {
            EXPECT_EQ(shown.focusAtInit, c.initialShown);
        }
    }
    EXPECT_TRUE(h.ui.mismatches.empty());
}

TEST(TableEdit, TableOnlyKindsIgnoreTheGraphButtons) {
    Harness h;
    Program& p = EnterEditor(h);
    // Kind 181 is one the graph buttons treat as table-only.
    Col(p).params[0] = 181;
    const ColumnDef before = Col(p);
    for (int id = 204; id <= 208; ++id) {
        h.Click(id);
        // Each ignored button still moves the focus row. Rows wrap every five buttons, so 204
        // gives row 3 and 206 gives row 0.
        EXPECT_EQ(Editor(p).focusRow, (id - 201) % 5);
    }
    EXPECT_TRUE(h.ui.dialogs.empty());
    // A byte compare of the whole ColumnDef proves that no parameter or name byte was touched,
    // padding included.
    EXPECT_EQ(std::memcmp(&before, &Col(p), sizeof before), 0);
    EXPECT_EQ(p.store.tablesChanged, 0);
}

struct ChainCase {
    const char* what;
    int kind;
    // Parameters are given as index and value pairs. For example, {3, 0} sets params[3] to 0.
    std::vector<std::pair<int, int>> before;  // params entries set first
    // These are the dialogs the OTHER chain must open, in order, each with the steps that answer
    // it.
    std::vector<std::pair<std::string, std::vector<DialogStep>>> dialogs;
    std::vector<std::pair<int, int>> after;
};

TEST(TableEdit, OtherRunsTheChainOfEachKind) {
    using S = DialogStep;
    const S ok = S::Ok();
    auto right = [](int n) { return S::Key(Qt::Key_Right, n); };
    const std::vector<ChainCase> cases{
        {"price, current symbol",
         20,
         {{3, 0}, {6, 260}, {7, 260}},
         {{"ValType", {S::Click(12), ok}},
          {"ValTime", {right(9), ok}},
          {"ValOfst", {ok}},
          {"SymNum1", {ok}}},
         {{5, 2}, {6, 251}, {7, 260}, {3, 0}}},
        {"price, symbol 5",
         20,
         {{3, 0}, {6, 251}, {7, 260}},
         {{"ValType", {ok}},
          {"ValTime", {ok}},
          {"ValOfst", {right(5), ok}},
          {"SymNum1", {S::Click(11), ok}},
          {"SymNumb", {S::Scroll(SB_THUMBTRACK, 1, 5), ok}}},
         {{6, 246}, {7, 255}, {3, 6}}},
        {"stock EPS ends after the offset; an end beyond 260 is cut",
         22,
         {{6, 1}, {7, 300}},
         {{"ValType", {ok}}, {"ValTime", {ok}}, {"ValOfst", {ok}}},
         {{6, 41}, {7, 260}}},
        {"target 2, start beyond end",
         25,
         {{6, 200}, {7, 100}},
         {{"ValType", {ok}}, {"ValTime", {ok}}, {"ValOfst", {ok}}},
         {{6, 1}, {7, 100}}},
        {"column math, two columns",
         40,
         {{5, 0}, {6, 99}, {7, 2}},
         {{"ColMath", {S::Click(11), ok}},
          {"ColMathA", {right(1), ok}},
          {"ColMathB", {right(3), ok}}},
         {{5, 1}, {6, 1}, {7, 5}}},
        {"column math, constant 12.34",
         40,
         {{5, 0}, {4, 0}, {7, 0}},
         {{"ColMath", {S::Click(16), ok}},
          {"ColMathA", {ok}},
          {"ConMathB", {S::Scroll(SB_THUMBTRACK, 1, 1234), ok}}},
         {{5, 6}, {7, 12}, {4, 34}}},
        {"column change",
         42,
         {{5, 30}, {6, 9}, {7, 0}},
         {{"ColChng", {right(2), ok}},
          {"ValChng", {S::Click(15), ok}},
          {"AbsChng", {S::Click(11), ok}}},
         {{5, 2}, {6, 5}, {7, 1}}},
        {"summation",
         50,
         {{5, 0}, {6, 0}, {7, 900}},
         {{"ColChng", {ok}}, {"ValChng", {ok}}, {"ValTime", {S::Key(Qt::Key_PageUp), ok}}},
         {{5, 0}, {6, 0}, {7, 510}}},
        {"oscillator",
         53,
         {{6, 0}, {3, 5}, {7, 20}},
         {{"ColChng", {ok}}, {"ValTime", {right(1), ok}}, {"ValTim2", {ok}}},
         {{6, 1}, {3, 6}, {7, 20}}},
        {"momentum, Escape taken as OK",
         51,
         {{6, 3}, {3, 10}},
         {{"ColChng", {S::Escape()}}, {"ValTime", {S::Escape()}}},
         {{6, 3}, {3, 10}}},
        {"CCI",
         150,
         {{6, 14}, {3, 3}},
         {{"ValTime", {right(1), ok}}, {"ValTim2", {S::Key(Qt::Key_Home), ok}}},
         {{6, 15}, {3, 0}}},
        {"Wilder RSI", 140, {{3, 14}}, {{"ValTime", {ok}}}, {{3, 14}}},
        {"on balance volume", 100, {}, {}, {}},
        {"comparison",
         180,
         {{5, 0}, {6, 260}, {7, 260}, {2, 0}, {3, 250}, {4, 260}},
         {{"ValTyp1", {S::Click(11), ok}},
          {"ValTim1", {right(4), ok}},
          {"ValOfs1", {ok}},
          {"ValTyp2", {S::Click(12), ok}},
          {"ValTim2", {ok}},
          {"ValOfs2", {right(10), ok}}},
         {{5, 1}, {6, 256}, {7, 260}, {2, 2}, {3, 240}, {4, 250}}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness for each case keeps the dialog record empty, so Opened(h) lists only
        // this chain.
        Harness h;
        Program& p = EnterEditor(h);
        ColumnDef& col = Col(p);
        col.params[0] = static_cast<std::int16_t>(c.kind);
        for (auto [i, v] : c.before) col.params[i] = static_cast<std::int16_t>(v);
        std::vector<std::string> expected;
        for (const auto& [name, steps] : c.dialogs) {
            h.ui.Expect(name, steps);
            expected.push_back(name);
        }
        h.Key(Qt::Key_O, "o");
        // The dialog names are recorded in upper case, so the expected list is uppercased before
        // the comparison.
        for (std::string& n : expected)
            for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Opened(h), expected);
        EXPECT_TRUE(h.ui.mismatches.empty());
        for (auto [i, v] : c.after) EXPECT_EQ(col.params[i], v) << "p" << i;
        EXPECT_EQ(p.store.tablesChanged, 1);
        // After any chain the editor leaves focus in area 3, row 3, whatever dialogs ran.
        EXPECT_EQ(Editor(p).focusArea, 3);
        EXPECT_EQ(Editor(p).focusRow, 3);
    }
}

// OTHER asks for exactly the parameters the engine's registry says a kind reads, besides the
// moving average, graph style and scale that the graph buttons set.
TEST(TableEdit, OtherSetsWhatTheRegistrySaysEachKindReads) {
    Harness h;
    Program& p = EnterEditor(h);
    // The sentinel lies outside every dialog's range, so any entry that differs from it afterwards
    // was written by the chain.
    constexpr std::int16_t kUntouched = 7777;  // outside every dialog's range
    for (const KindInfo& k : Kinds()) {
        if (k.flags & kFlagNull) continue;
        SCOPED_TRACE(k.code);
        ColumnDef& c = Col(p);
        c.params[0] = static_cast<std::int16_t>(k.code);
        for (int i = 1; i < kColumnParams; ++i) c.params[i] = kUntouched;
        // No scripts are queued, so each dialog the chain opens is answered with OK.
        h.Click(209);  // every dialog answered with OK
        std::set<int> written, read;
        for (int i = 1; i < kColumnParams; ++i)
            if (c.params[i] != kUntouched) written.insert(i);
        // Only comparison kinds read params[2] as their own parameter. For the other kinds, that
        // entry belongs to the graph buttons.
        const bool comparison = k.flags & kFlagComparison;
        for (const KindParam& kp : k.params)
            if (kp.index != 1 && kp.index != 8 && (kp.index != 2 || comparison))
                read.insert(kp.index);
        // Summation is asked for a change type like the column changes; it does not read it.
        if (k.code == kColumnSummation) read.insert(6);
        EXPECT_EQ(written, read);
    }
}

TEST(TableEdit, KeysReachEveryButtonAndTheColumnList) {
    Harness h;
    Program& p = EnterEditor(h);
    ASSERT_EQ(h.FocusId(), 201);
    // PgUp moves one button down, PgDn one up; Right goes over the list to the right column.
    h.Key(Qt::Key_PageUp);
    // Focus moves within the five-button column and wraps: from 201, two PgDn presses reach 205 by
    // way of 201 and then the bottom of the column.
    EXPECT_EQ(h.FocusId(), 202);
    h.Key(Qt::Key_PageDown);
    h.Key(Qt::Key_PageDown);
    EXPECT_EQ(h.FocusId(), 205);
    h.Key(Qt::Key_Right);
    // Right from the left column stops on the list first, and a second Right reaches the
    // right-hand button on the same row.
    EXPECT_EQ(h.FocusId(), 200);
    h.Key(Qt::Key_Right);
    EXPECT_EQ(h.FocusId(), 210);
    h.Key(Qt::Key_Tab);
    EXPECT_EQ(h.FocusId(), 205);
    // In the list the arrows choose the column; Enter there does nothing.
    h.Key(Qt::Key_Tab);
    ASSERT_EQ(h.FocusId(), 200);
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Down);
    // Each arrow in the list moves the store's current column as well as the selection, and marks
    // the list as the focus area, 2.
    EXPECT_EQ(p.store.currentColumn, 2);
    EXPECT_EQ(Editor(p).focusArea, 2);
    h.Key(Qt::Key_Return);
    EXPECT_TRUE(h.ui.dialogs.empty());
    // The letters: C names the column the list chose.
    h.ui.Expect("ColumNam", {DialogStep::Type(15, "THIRD"), DialogStep::Key(Qt::Key_Return)});
    h.Key(Qt::Key_C, "c");
    EXPECT_EQ(Name27(Col(p, 2).colName), Padded("THIRD"));
    // Recorded as ended by the script because the Return key, not an OK click, closed the dialog.
    EXPECT_TRUE(h.ui.dialogs.back().endedByScript);
    // Keys reaching the main window while the list is current move the column too.
    auto key = [&](int vk) { p.window.Send(WM_KEYDOWN, static_cast<std::uint32_t>(vk)); };
    // Forcing area 2 makes the main window treat navigation keys as list moves.
    Editor(p).focusArea = 2;
    key(VK_END);
    EXPECT_EQ(p.store.currentColumn, p.store.maxColumns - 1);
    key(VK_NEXT);
    // PgDn at the last column is clamped rather than wrapped.
    EXPECT_EQ(p.store.currentColumn, p.store.maxColumns - 1);
    key(VK_PRIOR);
    // PgUp moves back 10 rows, clamped at 0. With 20 columns this goes from 19 to 9, which is
    // maxColumns − 11.
    EXPECT_EQ(p.store.currentColumn, std::max(0, p.store.maxColumns - 11));
    key(VK_HOME);
    EXPECT_EQ(p.store.currentColumn, 0);
    key(VK_UP);
    EXPECT_EQ(p.store.currentColumn, 0);
    key(VK_DOWN);
    // Down from column 0 updates the visible list selection as well as the store.
    EXPECT_EQ(p.window.List(200)->GetCurSel(), 1);
}

// A column that reads a column to its right and a period of 0, set through the dialogs,
// compute as the engine defines and draw without fault.
TEST(TableEdit, TablesTheEngineRefusesStillDraw) {
    Harness h;
    Program& p = EnterEditor(h);
    Col(p, 0).params[0] = 51;  // momentum of column 3, which is computed after it
    // Two Right presses move the column choice from 1 to 3, so params[6] records column 3.
    h.ui.Expect("ColChng", {DialogStep::Key(Qt::Key_Right, 2), DialogStep::Ok()});
    h.ui.Expect("ValTime", {DialogStep::Key(Qt::Key_Home), DialogStep::Ok()});
    // The momentum kind's chain is ColChng then ValTime, so these two scripts cover every dialog
    // OTHER opens.
    h.Click(209);
    EXPECT_EQ(Col(p, 0).params[6], 3);
    EXPECT_EQ(Col(p, 0).params[3], 0);
    h.Click(210);
    // The table is shown straight after the edit. Reaching the graph screen is the only check that
    // drawing did not abort.
    p.window.Send(WM_COMMAND, AnalysisScreen::kShowTable);
    h.Pump();
    EXPECT_EQ(p.app.screenId, ScreenGraph);
}

TEST(TableEdit, ANewTableBuiltFromNothingSurvivesARestartAndIsDrawn) {
    using S = DialogStep;
    Harness h;
    Program& p = h.Start();
    // The slot after the last used table is the spare one, and it must still carry the spare name
    // before the test claims it.
    const int t = p.store.lastTable + 1;
    ASSERT_LT(t, p.store.maxTables);
    ASSERT_EQ(Name27(p.store.tables[static_cast<size_t>(t)].name), Padded(kSpareTableName));
    // The row is chosen in the analysis list (id 100) rather than by setting currentTable, so the
    // selection path is exercised too.
    h.ListClick(100, t);
    ASSERT_EQ(p.store.currentTable, t);
    h.Click(AnalysisScreen::kModifyTable);
    ASSERT_EQ(p.app.screenId, ScreenTableEdit);

    // Everything from here on from the keyboard.
    auto at = [&](int id) { EXPECT_EQ(h.FocusId(), id); };
    h.ui.Expect("TableNam", {S::Type(15, "MY NEW TABLE"), S::Key(Qt::Key_Return)});
    h.Key(Qt::Key_T, "t");
    at(201);
    // Column 1: price, full screen in graph colour 12, a 10-day window of its own symbol.
    h.Key(Qt::Key_Down);
    at(202);
    h.ui.Expect("ColType", {S::Click(11), S::Ok()});
    h.Key(Qt::Key_Return);
    h.ui.Expect("ColumNam", {S::Type(15, "CLOSE"), S::Ok()});
    h.Key(Qt::Key_C, "c");
    // A letter key opens its dialog and moves focus to that letter's button, here 203.
    at(203);  // a letter leaves the focus on its button
    h.Key(Qt::Key_Up);
    // Left from the left column moves focus to the right column's first button, 207.
    h.Key(Qt::Key_Left);  // group 1 -> right column, row 1
    at(207);
    // Twelve Right presses choose graph colour 12. GRtype radio 11 then adds 01, giving params[2]
    // = 1201, which is checked below.
    h.ui.Expect("GraphClr", {S::Key(Qt::Key_Right, 12), S::Key(Qt::Key_Return)});
    h.Key(Qt::Key_Return);
    h.Key(Qt::Key_Up);
    at(206);
    h.ui.Expect("GRtype", {S::Click(11), S::Ok()});
    h.Key(Qt::Key_Return);
    h.ui.Expect("ValType", {S::Ok()});
    h.ui.Expect("ValTime", {S::Key(Qt::Key_Right, 9), S::Ok()});
    h.ui.Expect("ValOfst", {S::Ok()});
    h.ui.Expect("SymNum1", {S::Ok()});
    h.Key(Qt::Key_O, "o");
    at(209);
    // Column 2: volume, bottom third.
    for (int i = 0; i < 3; ++i) h.Key(Qt::Key_Up);
    at(206);
    h.Key(Qt::Key_Left);
    at(200);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(p.store.currentColumn, 1);
    // Moving the column in the list also advanced the editor's row, so Tab lands on GRAPH COLOR
    // (207) instead of returning to the row left earlier.
    h.Key(Qt::Key_Tab);  // the list moved the row along: GRAPH COLOR
    at(207);
    h.Key(Qt::Key_Up);
    at(206);
    // Radio 14 makes the low two digits 04, which is why only params[2] % 100 is checked for
    // column 2.
    h.ui.Expect("GRtype", {S::Click(14), S::Ok()});
    h.Key(Qt::Key_Return);
    h.Key(Qt::Key_Left);
    h.Key(Qt::Key_Left);
    h.Key(Qt::Key_Down);
    at(202);
    h.ui.Expect("ColType", {S::Click(12), S::Ok()});
    h.Key(Qt::Key_Return);
    h.ui.Expect("ColumNam", {S::Type(15, "VOLUME"), S::Ok()});
    h.Key(Qt::Key_C, "c");
    // Column 3: Wilder RSI over 14 days.
    h.Key(Qt::Key_Right);
    at(200);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(p.store.currentColumn, 2);
    h.Key(Qt::Key_Left);
    at(204);
    // From 204, two PgDn presses step up through 203 to 202.
    h.Key(Qt::Key_PageDown);
    h.Key(Qt::Key_PageDown);
    at(202);
    // Radio 21 stores code 140, the Wilder RSI kind used in the chain cases, and Right 14 sets its
    // period in params[3].
    h.ui.Expect("ColType", {S::Click(21), S::Ok()});
    h.Key(Qt::Key_Return);
    h.ui.Expect("ColumNam", {S::Type(15, "RSI 14"), S::Ok()});
    h.Key(Qt::Key_C, "c");
    h.ui.Expect("ValTime", {S::Key(Qt::Key_Right, 14), S::Ok()});
    h.Key(Qt::Key_O, "o");
    EXPECT_TRUE(h.ui.mismatches.empty()) << h.ui.mismatches.front();
    // Every queued script was used up, so no dialog expected by the walk was skipped.
    EXPECT_EQ(h.ui.PendingScripts(), 0u);
    h.Shot("table_edit_new_table");

    const ColumnDef c0 = Col(p, 0), c1 = Col(p, 1), c2 = Col(p, 2);
    EXPECT_EQ(c0.params[0], 20);
    EXPECT_EQ(c0.params[2], 1201);
    EXPECT_EQ(c0.params[6], 251);
    EXPECT_EQ(c1.params[0], 21);
    EXPECT_EQ(c1.params[2] % 100, 4);
    EXPECT_EQ(c2.params[0], 140);
    EXPECT_EQ(c2.params[3], 14);
    // The new table counts as the last table at once, without waiting for a reload.
    EXPECT_EQ(p.store.lastTable, t);  // reachable at once, as after a restart

    h.Key(Qt::Key_X, "x");
    ASSERT_EQ(p.app.screenId, ScreenAnalysis);
    // The answer is queued before Exit so the save prompt gets Yes. Exactly one message box must
    // appear.
    h.ui.Answer(IDYES);
    h.Click(AnalysisScreen::kExit);
    p.window.close();
    h.Pump();
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Save Table Definition Changes?");
    const std::string file = h.ReadFile("TABLE.ZEM");
    // The saved file must hold the name at full padded width, directly after the table's header
    // text.
    EXPECT_NE(file.find("t$$2000" + Padded("MY NEW TABLE")), std::string::npos);

    // Reopen reloads from the files just written, so everything checked below comes from disk and
    // not from memory.
    Program& q = h.Reopen();
    h.Start();
    ASSERT_EQ(q.store.lastTable, t);
    EXPECT_EQ(Name27(q.store.tables[static_cast<size_t>(t)].name), Padded("MY NEW TABLE"));
    for (int c = 0; c < 3; ++c) {
        const ColumnDef& was = c == 0 ? c0 : c == 1 ? c1 : c2;
        const ColumnDef& now = ColumnOf(q.store, t, c);
        // A scale left 0 comes back as the table's default ("2000": all graphs).
        for (int i = 0; i < kColumnParams; ++i)
            EXPECT_EQ(now.params[i], i == 8 && was.params[i] == 0 ? 3 : was.params[i]) << c << i;
        EXPECT_EQ(Name27(now.colName), Name27(was.colName));
    }
#ifdef ZEM_EXE
    // The companion tool reads the same file.
    const std::string root = h.zem2w().parent_path().string();
    // The tool numbers tables from 1, so slot t is passed as t + 1.
    const auto run =
        testing_support::RunZem("table --start " + (h.zem2w() / "START.ZEM").string() + " --root " +
                                    root + " --table " + std::to_string(t + 1) + " --symbol 1",
                                root);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("MY NEW TABLE"), std::string::npos) << run.out;
    // The three names appear as one header line in the tool's output. Each name is shown 12
    // characters wide.
    EXPECT_NE(run.out.find("CLOSE       VOLUME      RSI"), std::string::npos) << run.out;
#endif
    q.store.currentTable = t;
    q.window.Send(WM_COMMAND, AnalysisScreen::kShowTable);
    h.Pump();
    ASSERT_EQ(q.app.screenId, ScreenGraph);
    h.Shot("table_edit_new_table_graph");
    const QImage& img = q.window.client().Image();
    // Column 1 was drawn in graph colour 12. Its screen colour is read from slot 16 + 12, so
    // counting those pixels shows the price line was actually drawn.
    const QColor price = q.app.slotColor[16 + 12];
    int pricePixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) pricePixels += img.pixelColor(x, y) == price;
    // More than 100 pixels in that colour means a real line was drawn, not a stray dot.
    EXPECT_GT(pricePixels, 100);
}

}  // namespace
}  // namespace zem::test
