// ZEMDLG through the real dialogs: each family, clamping, page steps, Escape, NEXT, "<"/">",
// text capacities, and the resources themselves.

#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "harness.h"
#include "store/access.h"

namespace zem::test {
namespace {

// The set's size equals the list's only if no name repeats. FindDialog ignores case and returns
// the same resource, and returns null for an unknown name.
TEST(DialogResources, AllThirtyEightAreThereByNameInAnyCase) {
    std::set<std::string> names;
    for (const DialogResource& r : DialogResources()) names.insert(r.name);
    EXPECT_EQ(DialogResources().size(), 38u);
    EXPECT_EQ(names.size(), 38u);
    ASSERT_NE(FindDialog("ColType"), nullptr);
    EXPECT_EQ(FindDialog("ColType"), FindDialog("COLTYPE"));
    EXPECT_EQ(FindDialog("NoSuch"), nullptr);
    int radios = 0;
    for (const DialogControl& c : FindDialog("ColType")->controls)
        if (c.kind == CtlKind::kRadio) ++radios;
    EXPECT_EQ(radios, 42);
    const DialogResource& up = *FindDialog("UpType");
    std::vector<std::string> labels;
    for (const DialogControl& c : up.controls)
        if (c.kind == CtlKind::kRadio) labels.push_back(c.text);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Dow Jones", "Compuserve", "GEnie", "Prodigy", "Other"}));
    // Captions and control texts are kept exactly, including trailing spaces.
    EXPECT_EQ(FindDialog("PAtime")->caption, "Set Timer Value (Msec)");
    EXPECT_EQ(FindDialog("AbsChng")->controls[2].text, "Use Value         ");
}

// Range, page step and start value for one picker run, the scroll step applied, and the value it
// must end on.
struct ScrollCase {
    int minimum, maximum, page, initial;
    DialogStep step;
    int expected;
};

TEST(ZemDlg, ScrollPickerClampsEveryStep) {
    Harness h;
    Program& p = h.Start();
    // From the top: at 0 a line left stays 0; 5 minus a page is clamped to 0; 50 minus 10 is 40;
    // 255 plus 10 is clamped to 260; five lines right from 258 stop at 260; a thumb track moves to
    // 77; a thumb position of 900 clamps to 260; end-scroll leaves 50; 4800 plus 500 reaches 5000.
    const std::vector<ScrollCase> cases{
        {0, 260, 10, 0, DialogStep::Scroll(SB_LINELEFT), 0},
        {0, 260, 10, 5, DialogStep::Scroll(SB_PAGELEFT), 0},
        {0, 260, 10, 50, DialogStep::Scroll(SB_PAGELEFT), 40},
        {1, 260, 10, 255, DialogStep::Scroll(SB_PAGERIGHT), 260},
        {1, 260, 10, 258, DialogStep::Scroll(SB_LINERIGHT, 5), 260},
        {1, 260, 10, 50, DialogStep::Scroll(SB_BOTTOM), 260},
        {1, 260, 10, 50, DialogStep::Scroll(SB_TOP), 1},
        {1, 260, 10, 50, DialogStep::Scroll(SB_THUMBTRACK, 1, 77), 77},
        {1, 260, 10, 50, DialogStep::Scroll(SB_THUMBPOSITION, 1, 900), 260},
        {1, 260, 10, 50, DialogStep::Scroll(SB_ENDSCROLL), 50},
        {0, 5000, 500, 4800, DialogStep::Scroll(SB_PAGERIGHT), 5000},
    };
    for (const ScrollCase& c : cases) {
        h.ui.Expect("ValTime", {c.step, DialogStep::Ok()});
        const int v =
            RunScrollPicker(p.ctx, "ValTime", 105, c.minimum, c.maximum, c.page, c.initial);
        EXPECT_EQ(v, c.expected) << c.initial << " code " << c.step.code;
        // Field 13 shows the final value in decimal.
        EXPECT_EQ(h.ui.dialogs.back().textsAtEnd[13], std::to_string(c.expected));
        // Each run leaves the request mode at 0.
        EXPECT_EQ(p.app.dlg.mode, 0);
    }
    EXPECT_EQ(h.ui.dialogs.front().textsAtInit[13], "0");
}

TEST(ZemDlg, ConstantPickerShowsHundredthsInItsEdit) {
    Harness h;
    Program& p = h.Start();
    h.ui.Expect("ConMathB", {DialogStep::Scroll(SB_PAGERIGHT), DialogStep::Ok()});
    // The last argument puts the value in edit 15 as hundredths: 1234 shows as "12.34", and one
    // page of 100 gives 1334, shown as "13.34".
    const int v = RunScrollPicker(p.ctx, "ConMathB", 129, 0, 30000, 100, 1234, 15);
    EXPECT_EQ(v, 1334);
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[15], "12.34");
    EXPECT_EQ(h.ui.dialogs[0].textsAtEnd[15], "13.34");
}

TEST(ZemDlg, ChooserKeepsTheLastRadioOnEscape) {
    Harness h;
    Program& p = h.Start();
    h.ui.Expect("ColType", {DialogStep::Click(20), DialogStep::Click(30), DialogStep::Escape()});
    // Escape still returns the last clicked radio, 30; focus starts on 11.
    const int v = RunChooser(p.ctx, "ColType", 2, 10, 51, 11);
    EXPECT_EQ(v, 30);
    EXPECT_EQ(h.ui.dialogs[0].focusAtInit, 11);
    EXPECT_EQ(h.ui.dialogs[0].checkedAtEnd, std::vector<int>{30});
    EXPECT_TRUE(h.ui.dialogs[0].endedByScript);
    // A chooser right after: mode 0 left by the last dialog behaves the same.
    p.app.dlg.param1 = 10;
    p.app.dlg.param2 = 12;
    p.app.dlg.param3 = 12;
    p.app.dlg.value = 12;
    ASSERT_EQ(p.app.dlg.mode, 0);
    h.ui.Expect("ValType", {DialogStep::Click(10), DialogStep::Ok()});
    RunDialog(p.ctx, "ValType");
    EXPECT_EQ(p.app.dlg.value, 10);
    EXPECT_EQ(h.ui.dialogs[1].checkedAtEnd, std::vector<int>{10});
}

TEST(ZemDlg, TwoGroupChooser) {
    Harness h;
    Program& p = h.Start();
    DialogRequest& r = p.app.dlg;
    r.mode = 6;
    // The first group runs from 10 to 25 and the second from 26 to 28. value gets the first
    // group's choice and aux the second's, whatever the click order.
    r.param1 = 10, r.param2 = 25, r.param3 = 11, r.value = 11;
    r.param4 = 26, r.param5 = 28, r.param6 = 26, r.aux = 26;
    h.ui.Expect("GRtype", {DialogStep::Click(28), DialogStep::Click(19), DialogStep::Ok()});
    RunDialog(p.ctx, "GRtype");
    EXPECT_EQ(r.value, 19);
    EXPECT_EQ(r.aux, 28);
    EXPECT_EQ(h.ui.dialogs[0].checkedAtEnd, (std::vector<int>{19, 28}));
}

TEST(ZemDlg, GraphColourNextAndOk) {
    Harness h;
    Program& p = h.Start();
    DialogRequest& r = p.app.dlg;
    // Slot 19 is primed with 5; the dialog shows it as 005, and one line right turns it into 6.
    p.store.colorSlots[19] = 5;
    r.mode = 177;
    r.param1 = 0, r.param2 = p.store.maxColors - 1, r.param4 = 10, r.param6 = 9, r.value = 3;
    QColor swatch;
    h.ui.Expect("GraphCol", {DialogStep::Scroll(SB_LINERIGHT),
                             DialogStep::Inspect([&](DialogBox& d) { swatch = d.SwatchPixel(15); }),
                             DialogStep::Click(kIdNext)});
    RunDialog(p.ctx, "GraphCol");
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[13], "=====> Color 03 = 005 <=====");
    EXPECT_EQ(h.ui.dialogs[0].textsAtEnd[13], "=====> Color 03 = 006 <=====");
    // NEXT leaves mode 1 with value unchanged; OK below leaves mode 0.
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(p.store.colorSlots[19], 6);
    // The swatch, the slot's stored colour and the rebuilt pen all follow colour number 6.
    EXPECT_EQ(swatch, ColorOfNumber(p.app, p.store.maxColors, 6));
    EXPECT_EQ(p.app.slotColor[19], swatch);
    EXPECT_EQ(p.app.pens[19].width, 1);

    r.mode = 177;
    r.value = 4;
    h.ui.Expect("GraphCol", {DialogStep::Ok()});
    RunDialog(p.ctx, "GraphCol");
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.value, 4);
}

TEST(ZemDlg, ScreenElementColourRebuildsItsPen) {
    Harness h;
    Program& p = h.Start();
    p.app.dlg.colorSlot = 1;
    h.ui.Expect("GraphClr", {DialogStep::Scroll(SB_TOP), DialogStep::Ok()});
    RunScrollPicker(p.ctx, "GraphClr", 107, 0, p.store.maxColors - 1, 10, 7);
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[13], "======>  Color 007  <======");
    // SB_TOP from 7 sets colorSlots[1] to 0, and pen 14 is rebuilt with width 2 in colour 0.
    EXPECT_EQ(p.store.colorSlots[1], 0);
    EXPECT_EQ(p.app.pens[14].width, 2);
    EXPECT_EQ(p.app.pens[14].color, ColorOfNumber(p.app, p.store.maxColors, 0));
}

TEST(ZemDlg, TablePickerAndSymbolPickerChangeStateWhileScrolling) {
    Harness h;
    Program& p = h.Start();
    int tableDuring = -1;
    h.ui.Expect("GraphTab",
                {DialogStep::Scroll(SB_LINERIGHT, 2),
                 DialogStep::Inspect([&](DialogBox&) { tableDuring = p.store.currentTable; }),
                 DialogStep::Ok()});
    RunScrollPicker(p.ctx, "GraphTab", 196, 0, 10, 5, 0);
    // The table picker sets currentTable while scrolling, before OK: two lines right from 0 give
    // 2.
    EXPECT_EQ(tableDuring, 2);
    EXPECT_EQ(h.ui.dialogs[0].textsAtEnd[13], std::string(p.store.tables[2].name, 27));

    h.ui.Expect("GraphSym", {DialogStep::Scroll(SB_LINERIGHT), DialogStep::Ok()});
    RunScrollPicker(p.ctx, "GraphSym", 197, 0, p.store.stockCount, 10, 1);
    // One line right from symbol 1 loads symbol 2. Field 13 begins with "Symbol 0002 = " followed
    // by the symbol's first two characters.
    EXPECT_EQ(p.store.currentSymbol, 2);
    const std::string text = h.ui.dialogs[1].textsAtEnd[13];
    EXPECT_EQ(text.substr(0, 16), "Symbol 0002 = " + std::string(p.store.curRecord->symbol, 2));
}

TEST(ZemDlg, TextEntryCutsToCapacity) {
    Harness h;
    Program& p = h.Start();
    DialogRequest& r = p.app.dlg;
    r.textBuf = "OLD";
    h.ui.Expect("TableNam", {DialogStep::Type(15, std::string(40, 'A')), DialogStep::Escape()});
    // A capacity of 33 keeps 32 characters, and the initial text shows the old buffer.
    RunTextEntry(p.ctx, "TableNam", 201, 33);
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[15], "OLD");
    EXPECT_EQ(r.textBuf, std::string(32, 'A'));  // Escape reads the text as OK does

    r.textBuf = "2";
    r.textBuf2 = "1";
    h.ui.Expect("StkSplit",
                {DialogStep::Type(15, "12345"), DialogStep::Type(16, "7"), DialogStep::Ok()});
    // Capacities of 3 keep two characters each, so "12345" becomes "12" and "7" fits.
    RunTextEntry(p.ctx, "StkSplit", 251, 3, 3);
    EXPECT_EQ(r.textBuf, "12");
    EXPECT_EQ(r.textBuf2, "7");
}

TEST(ZemDlg, StepButtonsReturnOneTwoOrThree) {
    Harness h;
    Program& p = h.Start();
    DialogRequest& r = p.app.dlg;
    const std::vector<std::pair<int, int>> cases{{kIdStepBack, 1}, {IDOK, 2}, {kIdStepForward, 3}};
    for (const auto& [button, expected] : cases) {
        for (const char* name : {"StdValue", "StkValue"}) {
            r.value = 2;
            r.textBuf = "000012.34";
            r.textBuf2 = "000005600";
            r.textBuf3 = "Symbol 0001 : IBM";
            h.ui.Expect(name, {DialogStep::Type(16, "77"), DialogStep::Click(button)});
            // Back returns 1, OK returns 2 and forward returns 3, for both dialogs. textBuf is
            // unchanged, textBuf2 takes the typed volume, and field 13 shows textBuf3.
            RunTextEntry(p.ctx, name, std::string(name) == "StdValue" ? 254 : 252, 10, 10);
            EXPECT_EQ(r.value, expected) << name;
            EXPECT_EQ(r.mode, 0);
            EXPECT_EQ(r.textBuf, "000012.34");
            EXPECT_EQ(r.textBuf2, "77");
            EXPECT_EQ(h.ui.dialogs.back().textsAtInit[13], "Symbol 0001 : IBM");
        }
    }
}

// Pictures of a few dialogs for people to look at.
TEST(ZemDlg, Screenshots) {
    Harness h;
    Program& p = h.Start();
    // Each picture is grabbed while its dialog is open and saved as dialog_<name>.png under
    // ZEM_BINARY_DIR/screenshots.
    auto shot = [](const char* name) {
        return DialogStep::Inspect([name](DialogBox& d) {
            const auto out = std::filesystem::path(ZEM_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(out);
            d.grab().save(
                QString::fromStdString((out / (std::string("dialog_") + name + ".png")).string()));
        });
    };
    h.ui.Expect("GRtype", {shot("grtype"), DialogStep::Ok()});
    DialogRequest& r = p.app.dlg;
    r.mode = 6, r.param1 = 10, r.param2 = 25, r.param3 = 12, r.param4 = 26, r.param5 = 28,
    r.param6 = 27;
    RunDialog(p.ctx, "GRtype");
    h.ui.Expect("GraphCol", {DialogStep::Scroll(SB_PAGERIGHT), shot("graphcol"), DialogStep::Ok()});
    r.mode = 177, r.param1 = 0, r.param2 = p.store.maxColors - 1, r.param4 = 10, r.param6 = 9,
    r.value = 2;
    RunDialog(p.ctx, "GraphCol");
    r.textBuf = "000012.34", r.textBuf2 = "000005600", r.textBuf3 = "01/03/95  (Day 002)",
    r.value = 2;
    h.ui.Expect("StkValue", {shot("stkvalue"), DialogStep::Ok()});
    RunTextEntry(p.ctx, "StkValue", 252, 10, 10);
    // All three scripted dialogs ran.
    EXPECT_EQ(h.ui.dialogs.size(), 3u);
}

}  // namespace
}  // namespace zem::test
