// The scroll-bar pickers from the keyboard alone: the scroll bar has the focus when a picker
// opens, its keys make the scroll codes the procedure acts on, Tab moves on, Enter and Escape
// close.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/dialogs.h"
#include "harness.h"
#include "platform/keys.h"
#include "store/access.h"

namespace zem::test {
namespace {

struct KeyCase {
    const char* dialog;
    int mode;
    int minimum, maximum, page, initial;
    int key;
    int times;
    int expected;
};

TEST(ScrollKeys, EveryKeyOfTheScrollBarMovesThePicker) {
    Harness h;
    Program& p = h.Start();
    const int lastSymbol = p.store.stockCount;
    const int lastTable = std::max(0, p.store.lastTable);
    const std::vector<KeyCase> cases{
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_Right, 1, 51},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_Down, 3, 53},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_Left, 1, 49},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_Up, 2, 48},
        {"ValTime", 105, 0, 260, 10, 0, Qt::Key_Left, 1, 0},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_PageUp, 1, 40},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_PageDown, 1, 60},
        {"ValTime", 105, 0, 260, 10, 5, Qt::Key_PageUp, 1, 0},
        {"ValTime", 105, 0, 260, 10, 255, Qt::Key_PageDown, 1, 260},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_Home, 1, 0},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_End, 1, 260},
        {"ValTime", 105, 0, 260, 10, 50, Qt::Key_A, 1, 50},
        {"PAtime", 131, 0, 5000, 500, 1000, Qt::Key_PageDown, 2, 2000},
        {"PAtime", 131, 0, 5000, 500, 1000, Qt::Key_End, 1, 5000},
        {"GraphSym", 197, 0, lastSymbol, 10, 0, Qt::Key_Right, 2, std::min(2, lastSymbol)},
        {"GraphTab", 196, 0, lastTable, 5, 0, Qt::Key_End, 1, lastTable},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " key " + std::to_string(c.key));
        h.ui.Expect(c.dialog, {DialogStep::Key(c.key, c.times), DialogStep::Ok()});
        const int v =
            RunScrollPicker(p.ctx, c.dialog, c.mode, c.minimum, c.maximum, c.page, c.initial);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(h.ui.dialogs.back().focusAtInit, 10);
        EXPECT_TRUE(h.ui.dialogs.back().endedByScript);
    }
    // The pickers that change the program's state at once did so from the keyboard too.
    EXPECT_EQ(p.store.currentTable, lastTable);
    EXPECT_EQ(p.store.currentSymbol, std::min(2, lastSymbol));
}

TEST(ScrollKeys, KeysNameTheScrollCodesOfAHorizontalBar) {
    EXPECT_EQ(ScrollCodeOfKey(VK_LEFT), SB_LINELEFT);
    EXPECT_EQ(ScrollCodeOfKey(VK_UP), SB_LINELEFT);
    EXPECT_EQ(ScrollCodeOfKey(VK_RIGHT), SB_LINERIGHT);
    EXPECT_EQ(ScrollCodeOfKey(VK_DOWN), SB_LINERIGHT);
    EXPECT_EQ(ScrollCodeOfKey(VK_PRIOR), SB_PAGELEFT);
    EXPECT_EQ(ScrollCodeOfKey(VK_NEXT), SB_PAGERIGHT);
    EXPECT_EQ(ScrollCodeOfKey(VK_HOME), SB_TOP);
    EXPECT_EQ(ScrollCodeOfKey(VK_END), SB_BOTTOM);
    EXPECT_EQ(ScrollCodeOfKey(VK_RETURN), -1);
}

TEST(ScrollKeys, TabLeavesAndReturnsEnterAndEscapeClose) {
    Harness h;
    Program& p = h.Start();
    std::vector<int> focus;
    auto note = DialogStep::Inspect([&](DialogBox& d) { focus.push_back(d.FocusId()); });
    // Tab goes round the scroll bar and OK; Shift+Tab back; Enter on the scroll bar is OK.
    h.ui.Expect("MAtime", {DialogStep::Key(Qt::Key_Tab), note, DialogStep::Key(Qt::Key_Tab), note,
                           DialogStep::Key(Qt::Key_Right), DialogStep::Key(Qt::Key_Backtab), note,
                           DialogStep::Key(Qt::Key_Backtab), note, DialogStep::Key(Qt::Key_Right),
                           DialogStep::Key(Qt::Key_Return)});
    EXPECT_EQ(RunScrollPicker(p.ctx, "MAtime", 105, 0, 260, 10, 7), 9);
    EXPECT_EQ(focus, (std::vector<int>{IDOK, 10, IDOK, 10}));
    EXPECT_TRUE(h.ui.dialogs.back().endedByScript);
    EXPECT_EQ(p.app.dlg.mode, 0);

    // The colour picker: the swatch takes no focus, the scroll bar does; Escape keeps the step.
    h.ui.Expect("GraphClr", {DialogStep::Key(Qt::Key_Right, 2), DialogStep::Key(Qt::Key_Escape)});
    EXPECT_EQ(RunScrollPicker(p.ctx, "GraphClr", 127, 0, 15, 4, 3), 5);
    EXPECT_EQ(h.ui.dialogs.back().focusAtInit, 10);
    EXPECT_TRUE(h.ui.dialogs.back().endedByScript);
    EXPECT_EQ(h.ui.dialogs.back().textsAtEnd[13], "======>  Color 005  <======");
}

}  // namespace
}  // namespace zem::test
