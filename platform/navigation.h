#pragma once
// Keyboard navigation between a screen's child controls. A screen describes its grid of
// controls in a NavTable (id base, rows, which keys move, what Enter/Space/letters command);
// one NavFilter per control then records where the focus is, moves it with the arrow keys, Tab,
// PgUp and PgDn, turns keys into commands, and hands everything else on to the control.

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace zem {

struct NavLetter {
    int key;  // upper-case letter; Shift makes no difference
    int command;
};

struct NavTable {
    const char* name;  // the procedure's name, for tests and reports
    int idBase;
    // Grid screens have a list (k = 0) between a left column (k = 1 ... rows) and a right
    // column (k = rightFirstK ...); one-row screens keep a single index 0 ... rows - 1.
    bool singleIndex = false;
    int rows = 5;
    int rightFirstK = 6;
    bool hasList = true;
    int enterListCommand = -1;  // -1: Enter in the list commands nothing
    bool spaceInListAsEnter = false;
    bool spaceAsEnter = false;      // one-row screens: Space commands the focused button
    bool pageKeysReversed = false;  // PgUp moves down and PgDn up
    bool enterInListMovesRowBack = false;
    // One-row screens: which keys step the index forward (the rest of the moving keys step
    // it back).
    bool forwardUp = false;  // Up and PgUp step forward (else Down and PgDn do)
    std::vector<NavLetter> letters;
    // A letter also gives the focus to the button it commands, so that Enter afterwards
    // repeats that command rather than the one of the button focused before.
    bool letterFocusesButton = false;
    bool synchronous = false;  // deliver commands at once instead of posting them
};

// Where the focus is, as the procedure remembers it; outlives the screen.
struct NavState {
    int group = 1;  // 1 left column, 2 list, 3 right column
    int row = 0;
    int index = 0;  // one-row screens
};

class NavFilter : public QObject {
    Q_OBJECT
  public:
    using ControlFn = std::function<QWidget*(int id)>;
    using CommandFn = std::function<void(int id, bool synchronous)>;
    NavFilter(const NavTable& table, NavState& state, ControlFn control, CommandFn command,
              QObject* parent);
    // Installs the filter on every control of the table that exists.
    void Install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool KeyDown(int id, int key);
    bool GridKey(int key);
    bool IndexKey(int key);
    void FocusGridPlace();
    void Command(int id);

    const NavTable& table_;
    NavState& state_;
    ControlFn control_;
    CommandFn command_;
    bool focusedList_ = false;
};

}  // namespace zem
