/*
 * Routes focus and key events of a screen's controls through one filter object. FocusIn records
 * the control's place in the shared NavState, and KeyPress turns the Qt key into a virtual key and
 * passes it to KeyDown. KeyDown tries the table's letters first, then GridKey for three-group
 * screens or IndexKey for one-row screens. These update and wrap the state, give the focus to the
 * matching widget through the control callback, and issue commands through the command callback.
 * The value each handler returns decides whether Qt still delivers the key to the control.
 */
#include "platform/navigation.h"

#include <QKeyEvent>
#include <QWidget>

#include "platform/keys.h"
#include "platform/message.h"

namespace zem {

namespace {

// Wraps by a single step: a value one below low becomes high and one above high becomes low, e.g.
// Wrap(5, 0, 4) gives 0 and Wrap(0, 1, 3) gives 3; the callers here move by one step at a time.
int Wrap(int v, int low, int high) {
    if (v < low) return high;
    if (v > high) return low;
    return v;
}

}  // namespace

NavFilter::NavFilter(const NavTable& table, NavState& state, ControlFn control, CommandFn command,
                     QObject* parent)
    : QObject(parent),
      table_(table),
      state_(state),
      control_(std::move(control)),
      command_(std::move(command)) {}

void NavFilter::Install() {
    // Grid screens number their controls k = 0 to rightFirstK + rows - 1 (list, left column, right
    // column), so the defaults rows 5 and rightFirstK 6 hook idBase to idBase + 10; one-row
    // screens hook idBase to idBase + rows - 1.
    const int count = table_.singleIndex ? table_.rows : table_.rightFirstK + table_.rows;
    for (int k = 0; k < count; ++k)
        if (QWidget* w = control_(table_.idBase + k)) w->installEventFilter(this);
}

// Every command carries the table's synchronous flag, leaving the callback to choose between
// delivering at once and posting.
void NavFilter::Command(int id) { command_(id, table_.synchronous); }

bool NavFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // The id is read from the object name past its first three characters; a tail that is not a
    // number gives 0.
    const int id = w->objectName().mid(3).toInt();
    const int k = id - table_.idBase;
    // Focus reached by mouse, Tab or FocusGridPlace alike keeps the state in step with the focused
    // control; the event is never consumed.
    if (event->type() == QEvent::FocusIn) {
        if (table_.singleIndex) {
            state_.index = k;
        } else if (table_.hasList && k == 0) {
            // Entering the list leaves row untouched, so leaving it again returns to the row last
            // used in a column.
            state_.group = 2;
        } else if (k < table_.rightFirstK) {
            state_.group = 1;
            // Left-column controls start at k = 1, so k = 3 is row 2.
            state_.row = k - 1;
        } else {
            state_.group = 3;
            // With rightFirstK 6, k = 8 is right-column row 2.
            state_.row = k - table_.rightFirstK;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Kept for GridKey, which hands moving keys on only while the list has the focus.
        focusedList_ = table_.hasList && k == 0;
        const int key = VirtualKeyOf(ke->key());
        // Keys without a virtual-key code reach the control untouched.
        if (key == 0) return false;
        return KeyDown(id, key);
    }
    return false;
}

// Returns true when the key is swallowed, false when it is handed on to the control.
bool NavFilter::KeyDown(int, int key) {
    // A matching letter takes precedence over every navigation key; its command is issued and the
    // key is still handed on.
    for (const NavLetter& l : table_.letters)
        if (l.key == key) {
            if (table_.letterFocusesButton)
                if (QWidget* w = control_(l.command)) w->setFocus(Qt::OtherFocusReason);
            Command(l.command);
            return false;
        }
    return table_.singleIndex ? IndexKey(key) : GridKey(key);
}

bool NavFilter::GridKey(int key) {
    const int base = table_.idBase;
    const int lastRow = table_.rows - 1;
    // Cleared only by the default case, whose keys leave the state alone and return false.
    bool moved = true;
    switch (key) {
        case VK_TAB:
        case VK_RIGHT:
            state_.group += 1;
            break;
        case VK_LEFT:
            state_.group -= 1;
            break;
        case VK_UP:
            state_.row -= 1;
            break;
        case VK_DOWN:
            state_.row += 1;
            break;
        case VK_PRIOR:
            // Page keys move one row like Up and Down, unless pageKeysReversed swaps their
            // direction.
            state_.row += table_.pageKeysReversed ? 1 : -1;
            break;
        case VK_NEXT:
            state_.row += table_.pageKeysReversed ? -1 : 1;
            break;
        case VK_SPACE:
            // Space is always handed on here; in the list it may additionally issue the list
            // command.
            if (state_.group == 2 && table_.spaceInListAsEnter) {
                if (table_.enterListCommand >= 0) Command(table_.enterListCommand);
            }
            return false;
        case VK_RETURN:
            if (state_.group == 1) {
                // Row r of the left column is control k = r + 1, the reverse of the FocusIn
                // mapping.
                Command(base + 1 + state_.row);
            } else if (state_.group == 3) {
                Command(base + table_.rightFirstK + state_.row);
            } else if (table_.enterListCommand >= 0) {
                Command(table_.enterListCommand);
            } else if (table_.enterInListMovesRowBack) {
                state_.row -= 1;
            }
            return false;
        default:
            moved = false;
            break;
    }
    if (!moved) return false;
    // Both coordinates wrap: with rows 5, Up from row 0 lands on row 4, and Right from group 3
    // lands on group 1.
    state_.row = Wrap(state_.row, 0, lastRow);
    state_.group = Wrap(state_.group, 1, 3);
    FocusGridPlace();
    // Left and Right only move; the other moving keys also reach the control (so Up and Down
    // in the list move its selection too). Tab never reaches it: Qt would move the focus again.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_TAB) return true;
    return !focusedList_;
}

// Group 2 maps to k = 0, the list, whatever the row.
void NavFilter::FocusGridPlace() {
    int id = table_.idBase;
    if (state_.group == 1)
        id += 1 + state_.row;
    else if (state_.group == 3)
        id += table_.rightFirstK + state_.row;
    // When the callback returns no widget the focus stays put while the state already names the
    // new place.
    if (QWidget* w = control_(id)) w->setFocus(Qt::OtherFocusReason);
}

bool NavFilter::IndexKey(int key) {
    // Up/PgUp and Down/PgDn step in opposite directions, forwardUp choosing which is forward; Tab
    // and Right always step forward and Left back.
    const bool up = key == VK_UP || key == VK_PRIOR;
    const bool down = key == VK_DOWN || key == VK_NEXT;
    int step = 0;
    if (key == VK_TAB || key == VK_RIGHT) step = 1;
    if (key == VK_LEFT) step = -1;
    if (up) step = table_.forwardUp ? 1 : -1;
    if (down) step = table_.forwardUp ? -1 : 1;
    if (key == VK_RETURN) {
        // Enter commands the focused button and is still handed on.
        Command(table_.idBase + state_.index);
        return false;
    }
    if (key == VK_SPACE) {
        if (!table_.spaceAsEnter) return false;
        // Commanded here; not handed on, or the button would click a second time.
        Command(table_.idBase + state_.index);
        return true;
    }
    if (step == 0) return false;
    // With rows 4, stepping forward from index 3 returns to 0.
    state_.index = Wrap(state_.index + step, 0, table_.rows - 1);
    if (QWidget* w = control_(table_.idBase + state_.index)) w->setFocus(Qt::OtherFocusReason);
    // Only Tab is swallowed so Qt's focus chain does not move the focus a second time; arrows and
    // page keys still reach the button.
    return key == VK_TAB;
}

}  // namespace zem
