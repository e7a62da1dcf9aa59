// The CHPROC family: every screen's row of the navigation table, on a window holding just the
// screen's controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "app/chproc.h"
#include "platform/window.h"

namespace zem::test {
namespace {

// Test rig that builds a window holding one control for each id the table covers, installs a
// NavFilter on it and records the WM_COMMAND ids the window's procedure receives. The filter's
// callbacks capture this, so they reach this rig's window and vectors.
class NavRig {
  public:
    explicit NavRig(const NavTable& table) : table_(table) {
        // Only commands whose lParam high word is zero are recorded; other WM_COMMAND messages and
        // all other codes are ignored and answered with 0.
        win_.SetProc([this](Message& m) -> std::int64_t {
            if (m.code == WM_COMMAND && HighWord(m.lParam) == 0)
                commands.push_back(static_cast<int>(m.wParam));
            return 0;
        });
        win_.resize(600, 400);
        win_.show();
        // Key reads QApplication::focusWidget(), so this window must be the active one for key
        // events to reach its controls.
        QApplication::setActiveWindow(&win_);
        // A single-index table has exactly rows controls; otherwise the right column starts after
        // rightFirstK, so for example rightFirstK 5 and rows 3 make 8 controls, ids idBase to
        // idBase+7.
        const int count = table.singleIndex ? table.rows : table.rightFirstK + table.rows;
        for (int k = 0; k < count; ++k) {
            const int id = table.idBase + k;
            // Only a two-column table with hasList gets a one-row list, and only at idBase; every
            // other id is an 18x18 button placed 20 pixels further right per index.
            if (!table.singleIndex && table.hasList && k == 0)
                win_.CreateList(id, QRect(200, 10, 200, 300))->AddString("row");
            else
                win_.CreateButton(id, "B", QRect(k * 20, 10, 18, 18));
        }
        // The filter is given the table, the rig's state, a lookup from id to control, and a
        // delivery callback. Synchronous delivery is logged in sentAtOnce and sent at once; the
        // other kind is posted and reaches commands only when the window is pumped.
        filter_ = std::make_unique<NavFilter>(
            table, state, [this](int id) { return win_.Control(id); },
            [this](int id, bool synchronous) {
                if (synchronous) {
                    sentAtOnce.push_back(id);
                    win_.Send(WM_COMMAND, static_cast<std::uint32_t>(id));
                } else {
                    win_.PostCommand(id);
                }
            },
            nullptr);
        // Installed last, after every control the lookup can return has been created.
        filter_->Install();
    }
    // Events are processed so the focus change has landed before the caller reads FocusId.
    void Focus(int id) {
        win_.SetFocusTo(id);
        QCoreApplication::processEvents();
    }
    // Sends press and release straight to the focused widget. The focus widget is read again for
    // the release because the press may already have moved the focus. The final Pump delivers
    // posted commands, so commands is complete once this returns.
    void Key(int qtKey, const QString& text = {}) {
        QWidget* target = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
        win_.Pump();
    }
    int FocusId() { return win_.FocusId(); }

    NavState state;
    // Ids of recorded commands in arrival order, from both sends and posts.
    std::vector<int> commands;
    // Ids the filter asked to deliver synchronously, in order.
    std::vector<int> sentAtOnce;

  private:
    // Held by reference, so the table must outlive the rig.
    const NavTable& table_;
    MainWindow win_;
    std::unique_ptr<NavFilter> filter_;
};

// One key press from a starting control, with the focus and the exact command list expected after
// it.
struct Move {
    int from;
    int key;
    int focusAfter;  // -1: unchanged check skipped
    // Compared in full and in order, so an empty list means no command may arrive at all.
    std::vector<int> commands;
    // Passed as the key event's text; the letter cases set it, the others leave it empty.
    const char* text = "";
};

// Builds a fresh rig for each move, so focus, recorded commands and NavState never carry over from
// one move to the next.
void Check(const NavTable& table, const std::vector<Move>& moves) {
    for (const Move& m : moves) {
        NavRig rig(table);
        rig.Focus(m.from);
        // ASSERT stops Check at once if the starting focus could not be placed, since the rest of
        // the move would mean nothing.
        ASSERT_EQ(rig.FocusId(), m.from) << table.name;
        rig.Key(m.key, QString::fromLatin1(m.text));
        // A focusAfter of -1 skips the focus check; commands are still compared.
        if (m.focusAfter >= 0) {
            EXPECT_EQ(rig.FocusId(), m.focusAfter)
                << table.name << " from " << m.from << " key " << m.key;
        }
        EXPECT_EQ(rig.commands, m.commands) << table.name << " from " << m.from << " key " << m.key;
    }
}

TEST(Chproc, AnalysisScreen) {
    Check(CHPROC(), {
                        {110, Qt::Key_Right, 105, {}},  // right column to left column, same row
                        {101, Qt::Key_Left, 106, {}},   // left column to right column
                        {101, Qt::Key_Up, 105, {}},     // first row to last row
                        {105, Qt::Key_PageDown, 101, {}},
                        {103, Qt::Key_Tab, 100, {}},  // left column to the list
                        {100, Qt::Key_Tab, 106, {}},
                        {100, Qt::Key_Return, 100, {111}},  // Enter on the list displays the table
                        {100, Qt::Key_Space, 100, {111}},
                        {104, Qt::Key_Return, 104, {104}},
                        {107, Qt::Key_Return, 107, {107}},
                        {102, Qt::Key_X, 102, {110}, "x"},
                        {100, Qt::Key_N, 100, {101}, "n"},
                        {108, Qt::Key_P, 108, {102}, "p"},
                        {106, Qt::Key_Space, 106, {106}},  // a button clicks on Space by itself
                    });
}

// On this screen PgUp and PgDn run opposite to the order of ids.
TEST(Chproc2, TableEditor) {
    Check(CHPROC2(), {
                         {201, Qt::Key_PageUp, 202, {}},    // PgUp moves one button down
                         {201, Qt::Key_PageDown, 205, {}},  // PgDn one button up
                         {200, Qt::Key_Return, 200, {}},    // Enter on the column list does nothing
                         {203, Qt::Key_Return, 203, {203}},
                         {210, Qt::Key_Right, 205, {}},
                         // A letter also leaves the focus on the button it presses.
                         {202, Qt::Key_T, 201, {201}, "t"},
                         {202, Qt::Key_C, 203, {203}, "c"},
                         {200, Qt::Key_M, 205, {205}, "m"},
                         {202, Qt::Key_S, 208, {208}, "s"},
                         {202, Qt::Key_O, 209, {209}, "o"},
                         {202, Qt::Key_X, 210, {210}, "x"},
                     });
}

TEST(Chproc3, UpdateDate) {
    Check(CHPROC3(), {
                         {120, Qt::Key_Right, 121, {}},
                         {120, Qt::Key_Up, 121, {}},
                         {120, Qt::Key_Down, 123, {}},
                         {123, Qt::Key_Tab, 120, {}},
                         {122, Qt::Key_Return, 122, {122}},
                         {121, Qt::Key_Space, 121, {121}},
                         {122, Qt::Key_X, 122, {120}, "x"},
                         {122, Qt::Key_C, 122, {120}, "c"},
                     });
}

TEST(Chproc4, EarningsDeliversAtOnce) {
    Check(CHPROC4(), {
                         {801, Qt::Key_Down, 802, {}},
                         {801, Qt::Key_Up, 803, {}},
                         {803, Qt::Key_PageDown, 801, {}},
                         {802, Qt::Key_Return, 802, {802}},
                         {801, Qt::Key_N, 801, {801}, "n"},
                         {801, Qt::Key_P, 801, {802}, "p"},
                         {801, Qt::Key_X, 801, {803}, "x"},
                     });
    // A separate rig checks the delivery kind: Enter on 801 must go through the synchronous path,
    // not a post.
    NavRig rig(CHPROC4());
    rig.Focus(801);
    rig.Key(Qt::Key_Return);
    EXPECT_EQ(rig.sentAtOnce, std::vector<int>{801});
}

TEST(Chproc6, History) {
    Check(CHPROC6(), {
                         {601, Qt::Key_Up, 604, {}},  // rows wrap at 3
                         {604, Qt::Key_Right, 600, {}},
                         {600, Qt::Key_Right, 605, {}},  // right column starts at 605
                         {600, Qt::Key_Return, 600, {}},
                         {606, Qt::Key_Return, 606, {606}},
                         {603, Qt::Key_X, 603, {608}, "x"},
                     });
}

TEST(Chproc7, DailyEntry) {
    Check(CHPROC7(), {
                         {703, Qt::Key_Down, 701, {}},  // rows wrap at 2
                         {701, Qt::Key_Left, 704, {}},  // right column starts at 704
                         {700, Qt::Key_Return, 700, {}},
                         {705, Qt::Key_Return, 705, {705}},
                         {702, Qt::Key_X, 702, {706}, "x"},
                     });
}

}  // namespace
}  // namespace zem::test
