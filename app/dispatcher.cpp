/*
 * WNDPROC prepares the device context and window metrics for a few messages, then hands each
 * message to Dispatch. Dispatch looks up the current screen and sets its menu and the
 * ColumnResults flag around the handler call. While a handler reports a new screen, it calls the
 * new handler with WM_CREATE. The App fields screenId, closing and startStatus drive these steps.
 * ExitPath guards itself with closing, so the shutdown it runs happens once.
 */
#include "app/dispatcher.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/app.h"
#include "app/menus.h"
#include "app/screen.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "store/store.h"

namespace zem {

namespace {

bool HasMenu(int id) {
    return id == ScreenGraph || id == ScreenTableView || id == ScreenHistory ||
           id == ScreenAutoUpdate;
}
bool HoldsColumnResults(int id) { return id == ScreenGraph || id == ScreenTableView; }

}  // namespace

void Dispatcher::ReadFontMetrics() {
    App& app = ctx_.app;
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    const TextMetrics tm = dc.GetTextMetrics();
    app.charWidth = tm.aveCharWidth;
    app.charHeight = tm.height;
    app.lineHeight = tm.height + tm.externalLeading;
    // Without a primary screen the default 1024 x 768 stays.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        app.screenWidth = s->size().width();
        app.screenHeight = s->size().height();
    }
}

// The drawing size every screen lays itself out in: the client area less a small margin,
// never below 520 x 260.
void Dispatcher::SizeMetrics() {
    App& app = ctx_.app;
    Store& st = ctx_.store;
    const int right = ctx_.win.ClientWidth();
    const int bottom = ctx_.win.ClientHeight();
    // A client area of 800 x 600 gives 798 x 597, while one 400 wide still gives 520.
    st.drawWidth = std::max(520, right - 2);
    st.drawHeight = std::max(260, bottom - 3);
    app.clientRight = right;
    app.clientBottom = bottom;
}

std::int64_t Dispatcher::WNDPROC(Message& m) {
    App& app = ctx_.app;
    // Once the exit path has run, every message is answered with 0 and reaches no screen.
    if (app.closing) return 0;
    Dc& dc = ctx_.win.dc();
    switch (m.code) {
        case WM_CREATE:
            // Font metrics are read only when the startup screen is current at creation.
            if (app.screenId == ScreenStartup) ReadFontMetrics();
            break;
        case WM_SIZE:
        case WM_PAINT:
            dc.SetMapMode(MM_TEXT);
            dc.SelectFont(Font::SystemFixed());
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_LEFT);
            if (m.code == WM_SIZE) SizeMetrics();
            break;
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            // Palette messages go only to the graph screen; any other screen answers 0.
            if (app.screenId != ScreenGraph) return 0;
            break;
        case WM_DESTROY:
            ExitPath();
            return 0;
        default:
            break;
    }
    return Dispatch(m);
}

std::int64_t Dispatcher::Dispatch(Message& m) {
    App& app = ctx_.app;
    for (;;) {
        const int id = app.screenId;
        if (id == ScreenExit) {
            if (m.code == WM_CREATE) ExitPath();
            return 0;
        }
        Screen* screen = screens_.Find(id);
        if (!screen) return 0;
        // The menu is set before the handler runs and removed afterwards if the handler left the
        // screen. The next screen then starts without the old menu.
        if (HasMenu(id) && ctx_.win.Menu() != ScreenMenu(id)) ctx_.win.SetMenu(ScreenMenu(id));
        if (HoldsColumnResults(id)) app.columnResultsLocked = true;
        const int result = screen->Handle(m);
        if (HasMenu(id) && app.screenId != id) ctx_.win.SetMenu(nullptr);
        if (HoldsColumnResults(id)) app.columnResultsLocked = false;
        if (app.closing) return 0;
        // A startup status above 4, such as the fatal 8, ends the run with quit code 0 instead of
        // dispatching further.
        if (id == ScreenStartup && app.startStatus > 4) {
            app.quitCode = 0;
            ctx_.win.PostQuit(0);
            return 0;
        }
        if (result == kEnterNewScreen) {
            // The caller's message is overwritten, so after a switch it reads WM_CREATE. The loop
            // also follows chains of switches.
            m = Message{WM_CREATE, 0, 0, nullptr};
            continue;
        }
        if (result == kReturnTrue) return 1;
        // For any result other than 1 or 2, previousScreen takes the screen id current after the
        // handler.
        app.previousScreen = app.screenId;
        return 0;
    }
}

void Dispatcher::ExitPath() {
    App& app = ctx_.app;
    if (app.closing) return;
    app.closing = true;
    ++exitRuns_;
    ctx_.win.SetMenu(nullptr);
    app.dailyMarker = false;
    // Screen 0's handler gets WM_DESTROY to shut down whichever screen is current, and only if
    // this build has it.
    if (Screen* startup = screens_.Find(ScreenStartup)) {
        Message m{WM_DESTROY, 0, 0, nullptr};
        startup->Handle(m);
    }
    app.quitCode = 0;
    ctx_.win.PostQuit(0);
    ctx_.win.hide();
}

}  // namespace zem
