/*
 * Builds each screen's navigation table once, on first use, as a function-local static, and
 * installs a key filter over a screen's controls. The filter finds controls through the main
 * window and turns a command into WM_COMMAND. For a synchronous table the command is sent, so it
 * runs before the key handling returns; otherwise it is posted and runs later from the queue.
 */
#include "app/chproc.h"

#include "app/app.h"
#include "platform/window.h"

namespace zem {

namespace {

NavTable MakeChproc() {
    NavTable t;
    t.name = "CHPROC";
    t.idBase = 100;
    t.rows = 5;
    t.rightFirstK = 6;
    t.enterListCommand = 111;
    t.spaceInListAsEnter = true;
    t.letters = {{'N', 101}, {'P', 102}, {'X', 110}};
    return t;
}

NavTable MakeChproc2() {
    NavTable t;
    t.name = "CHPROC2";
    t.idBase = 200;
    t.rows = 5;
    t.rightFirstK = 6;
    t.pageKeysReversed = true;
    t.enterInListMovesRowBack = true;
    t.letters = {{'T', 201}, {'C', 203}, {'M', 205}, {'S', 208}, {'O', 209}, {'X', 210}};
    t.letterFocusesButton = true;
    return t;
}

NavTable MakeChproc3() {
    NavTable t;
    t.name = "CHPROC3";
    t.idBase = 120;
    t.singleIndex = true;
    t.hasList = false;
    t.rows = 4;
    t.spaceAsEnter = true;
    t.forwardUp = true;
    // Both X and C command id 120, the table's base id.
    t.letters = {{'X', 120}, {'C', 120}};
    return t;
}

NavTable MakeChproc4() {
    NavTable t;
    t.name = "CHPROC4";
    t.idBase = 801;
    t.singleIndex = true;
    t.hasList = false;
    t.rows = 3;
    t.forwardUp = false;
    t.letters = {{'N', 801}, {'P', 802}, {'X', 803}};
    // Commands of this table go out with Send, so each one has run by the time the filter
    // continues.
    t.synchronous = true;
    return t;
}

NavTable MakeChproc6() {
    NavTable t;
    t.name = "CHPROC6";
    t.idBase = 600;
    t.rows = 4;
    t.rightFirstK = 5;
    t.spaceInListAsEnter = true;  // Space in the list is Enter there, which commands nothing
    t.letters = {{'X', 608}};
    return t;
}

NavTable MakeChproc7() {
    NavTable t;
    t.name = "CHPROC7";
    t.idBase = 700;
    t.rows = 3;
    t.rightFirstK = 4;
    t.spaceInListAsEnter = true;
    t.letters = {{'X', 706}};
    return t;
}

}  // namespace

const NavTable& CHPROC() {
    static const NavTable t = MakeChproc();
    return t;
}
const NavTable& CHPROC2() {
    static const NavTable t = MakeChproc2();
    return t;
}
const NavTable& CHPROC3() {
    static const NavTable t = MakeChproc3();
    return t;
}
const NavTable& CHPROC4() {
    static const NavTable t = MakeChproc4();
    return t;
}
const NavTable& CHPROC6() {
    static const NavTable t = MakeChproc6();
    return t;
}
const NavTable& CHPROC7() {
    static const NavTable t = MakeChproc7();
    return t;
}

std::unique_ptr<NavFilter> SubclassControls(Context& ctx, const NavTable& table, NavState& state) {
    MainWindow* win = &ctx.win;
    // Both lambdas hold a raw pointer to the main window, so the returned filter must be reset
    // before that window goes away.
    auto filter = std::make_unique<NavFilter>(
        table, state, [win](int id) { return win->Control(id); },
        [win](int id, bool synchronous) {
            if (synchronous)
                win->Send(WM_COMMAND, static_cast<std::uint32_t>(id), 0);
            else
                win->PostCommand(id);
        },
        nullptr);
    // Installing here means only controls that already exist are covered. A screen must create its
    // controls before calling this.
    filter->Install();
    return filter;
}

}  // namespace zem
