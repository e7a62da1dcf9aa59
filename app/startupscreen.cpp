#include "app/startupscreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/app.h"
#include "app/windowsize.h"
#include "engine/engine.h"
#include "platform/surface.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/colorfile.h"
#include "store/log.h"
#include "store/palette.h"
#include "store/parmfile.h"
#include "store/paths.h"
#include "store/startlist.h"
#include "store/stockfiles.h"
#include "store/tablefile.h"
#include "store/workspace.h"

namespace zem {

namespace {

constexpr int kStatusWidth = 31;
// How long the start waits for the window system to show the new window.
constexpr int kShownWaitMs = 2000;

std::string Formatted(const char* fmt, const std::string& arg) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, arg.c_str());
    return buf;
}

}  // namespace

int StartupScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
            ctx_.win.SetBackground(QColor(192, 192, 192));
            ctx_.win.Invalidate(true);
            return kStay;
        case WM_SIZE:
            ctx_.win.Invalidate(true);
            return kStay;
        case WM_PAINT:
            return Startup();
        case WM_DESTROY:
            Shutdown();
            return kStay;
        default:
            return kStay;
    }
}

void StartupScreen::StatusLine(std::string_view text) {
    history_.emplace_back(text);
    std::string s(text.substr(0, kStatusWidth));
    s.resize(kStatusWidth, ' ');
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextAlign(TA_LEFT);
    dc.SetTextColor(QColor(255, 255, 255));
    dc.SetBkColor(QColor(0, 0, 0));
    dc.SetBkMode(OPAQUE);
    dc.TextOut(statusX_, statusY_, s);
    dc.SetBkMode(TRANSPARENT);
    // Only the status line goes to the screen: a long load shows thousands of them.
    const int width = dc.TextWidth(s);
    ctx_.win.client().repaint(QRect(statusX_, statusY_, width, ctx_.app.lineHeight));
}

// The load runs inside one message. A window that the window system has not shown yet would
// show nothing of it, and the box only once the load is over; so the start waits until the
// window is on the screen (or a short while, for a window that never will be).
void StartupScreen::WaitUntilShown() {
    QWindow* handle = ctx_.win.windowHandle();
    if (!ctx_.win.isVisible() || handle == nullptr) return;
    QElapsedTimer waited;
    waited.start();
    while (!handle->isExposed() && waited.elapsed() < kShownWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (!handle->isExposed()) QThread::msleep(2);
    }
}

void StartupScreen::DrawTitleBox() {
    const Store& st = ctx_.store;
    Dc& dc = ctx_.win.dc();
    const int dw = st.drawWidth;
    const int boxH = std::max(st.drawHeight, 350);
    const QColor green = StandardColor(2), yellow = StandardColor(6), black = StandardColor(0);
    dc.SelectPen(Pen{Pen::kNull});
    auto box = [&](QColor c, int l, int t, int r, int b) {
        dc.SelectBrush(Brush{false, c});
        dc.Rectangle(l, t, r, b);
    };
    box(green, 20, 10, dw - 20, 290);
    box(black, 30, 20, dw - 30, 280);
    box(green, 20, 300, dw - 20, boxH - 10);
    if (boxH > 370) box(yellow, 30, 310, dw - 30, boxH - 20);
    if (boxH > 400) {
        const int step = (boxH - 310) / 5;
        box(green, 50, 300 + step, dw - 50, boxH - 10 - step);
        box(black, 60, 310 + step, dw - 60, boxH - 20 - step);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER);
    dc.SelectFont(Font::Variable(160, 0, true));
    dc.SetTextColor(green);
    dc.TextOut(dw / 2, 20, "ZEM/2");
    dc.SelectFont(Font::Variable(100, dw / 16, true));
    dc.SetTextColor(yellow);
    dc.TextOut(dw / 2, 170, "For Windows");
    dc.SetTextAlign(TA_LEFT);
    dc.SelectFont(Font::SystemFixed());
    ctx_.win.ShowNow();
}

void StartupScreen::FileError(const std::string& message, const std::string& name) {
    ctx_.win.SetWaitCursor(false);
    ctx_.ui.MessageBox(&ctx_.win, message, kCaption, MB_OK | MB_ICONHAND);
    StatusLine("**** OPEN FAILED FOR FILE ====>");
    Dc& dc = ctx_.win.dc();
    std::string shown = Formatted("%s     ", name);
    shown.resize(30, ' ');
    dc.SetBkMode(OPAQUE);
    dc.TextOut(statusX_, ctx_.app.lineHeight + 317, shown);
    dc.SetBkMode(TRANSPARENT);
    ctx_.win.ShowNow();
    ctx_.app.startStatus = 8;
}

int StartupScreen::Finish(int result) {
    ctx_.store.startupShowing = false;
    ctx_.store.reporter = nullptr;
    ctx_.win.SetWaitCursor(false);
    return result;
}

// Ends the start with the failure's message box: a file that cannot be opened, or memory.
int StartupScreen::Failed(const StartStatus& s) {
    if (s.fileName.empty()) {
        // The store has already noted the shortage in the log.
        ctx_.win.SetWaitCursor(false);
        ctx_.ui.MessageBox(&ctx_.win, s.message, kCaption, MB_OK | MB_ICONHAND);
        ctx_.app.startStatus = 8;
    } else {
        FileError(s.message, s.fileName);
    }
    return Finish(kEnterNewScreen);
}

// The fixed order of the start: start list, parameter file, calendar, work areas, palette and
// colours, tables, cache, index. Any file that cannot be opened ends the run after its
// message box. The steps are the store's, shared with the headless companion.
int StartupScreen::Startup() {
    App& app = ctx_.app;
    Store& st = ctx_.store;
    if (app.startPhase == 2) SizeWindowForDrawing(ctx_);
    ctx_.win.SetWaitCursor(true);
    const int boxH = std::max(st.drawHeight, 350);
    statusX_ = app.clientRight / 2 - 10;
    statusY_ = boxH / 2 - app.charHeight + 155;
    st.reporter = this;
    st.startupShowing = true;

    const bool reload = st.updateMode == 9;
    const bool dailyRestart = st.updateKind == 2 || reload;
    if (app.startPhase == 1 && !dailyRestart) {
        // Nothing to load again; the analysis screen takes over.
        app.screenId = ScreenAnalysis;
        st.loadedSymbol = st.currentSymbol = 1;
        app.startStatus = 1;
        return Finish(kEnterNewScreen);
    }
    WaitUntilShown();
    DrawTitleBox();

    if (app.startPhase == 2) {
        // Back from the update-date screen: the files are read, the cache comes next.
        if (StartStatus s = ResumeAfterDate(); !s.ok()) return Failed(s);
    } else if (dailyRestart) {
        if (reload) st.cacheLoadedOnce = false;
        const bool keepCache = !reload && st.cacheFirst == 1;
        if (StartStatus s = RebuildIndex(st, !keepCache); !s.ok()) return Failed(s);
        if (st.stockCount == 0) {
            st.cacheFirst = 1;
            if (LoadCache(st) != 0) {
                FileError(Formatted("Open Failed For Stock List : %s", SlotName(st, kStockList)),
                          SlotName(st, kStockList));
                return Finish(kEnterNewScreen);
            }
        }
    } else {
        if (StartStatus s = ReadConfiguration(); !s.ok()) return Failed(s);
        if (st.dateFirst && ScreenExists(ctx_, ScreenUpdateDate)) {
            // The update-date screen comes first; its "continue" resumes here.
            app.startPhase = 2;
            app.screenId = ScreenUpdateDate;
            st.loadedSymbol = st.currentSymbol = 1;
            app.startStatus = 1;
            return Finish(kEnterNewScreen);
        }
        if (StartStatus s = ResumeAfterDate(); !s.ok()) return Failed(s);
    }

    const bool autoUpdate = st.updateMode != 0 && st.updateMode != 9;
    app.screenId =
        autoUpdate && ScreenExists(ctx_, ScreenAutoUpdate) ? ScreenAutoUpdate : ScreenAnalysis;
    app.startPhase = 1;
    st.loadedSymbol = st.currentSymbol = 1;
    app.startStatus = 1;
    return Finish(kEnterNewScreen);
}

// Start list, log, parameter file, calendar, work areas, palette and colours, tables.
StartStatus StartupScreen::ReadConfiguration() {
    App& app = ctx_.app;
    Store& st = ctx_.store;
    StatusLine("READING START LIST");
    StartStatus s = StartReadStartList(st);
    if (!s.ok()) return s;
    if (s = LockWorkspace(); !s.ok()) return s;
    RemoveLeftoverTemporaries(st);
    StartLog(st);
    StatusLine("READING PARAMETER FILE");
    if (s = StartReadParameterFile(st); !s.ok()) return s;
    try {
        if (ctx_.engine) ctx_.engine->Allocate(st.maxColumns);
    } catch (const std::bad_alloc&) {
        AppendLog(st, "\nMemory Allocation Failed");
        return StartStatus{StartStatus::kFatal, "*** Memory Allocation Failed ***", ""};
    }
    if (s = StartAllocate(st); !s.ok()) return s;
    StatusLine("READING PALETTE FILE");
    if (ReadPaletteFile(st) != 0)
        return StartStatus{
            StartStatus::kFatal,
            Formatted("Open Failed For Palette File : %s", SlotName(st, kPaletteFile)),
            SlotName(st, kPaletteFile)};
    StatusLine("READING COLOR FILE");
    if (ReadColorFile(st) != 0) {
        const int slot = ColorFileSlot(st);
        return StartStatus{StartStatus::kFatal,
                           Formatted("Open Failed For Color File : %s", SlotName(st, slot)),
                           SlotName(st, slot)};
    }
    app.palette.entries.clear();
    for (const auto& rgb : st.palette) app.palette.entries.emplace_back(rgb[0], rgb[1], rgb[2]);
    app.palette.realised = st.maxColors > 16;
    BuildColors(app, st);
    StatusLine("READING TABLE FUNCTION FILE");
    return StartReadTables(st);
}

// The workspace is this program's until it ends: another program writing it (a zem update run
// from a timer, another workstation) is waited for a while, then the start gives up naming it.
StartStatus StartupScreen::LockWorkspace() {
    WorkspaceLock& lock = ctx_.app.workspaceLock;
    const WorkspaceLock::Result result =
        lock.Lock(ctx_.store.startDir, "zemwin", LockWaitSeconds(),
                  [this](const std::string&) { StatusLine("WAITING FOR THE WORKSPACE"); });
    if (result == WorkspaceLock::Result::kHeld)
        return StartStatus{StartStatus::kFatal, "Workspace In Use By " + lock.Holder(), ""};
    if (result == WorkspaceLock::Result::kFailed)
        return StartStatus{StartStatus::kFatal, "Workspace Lock Failed : " + lock.Problem(), ""};
    return {};
}

// The cache, the index record, the index average when it is due, the cache from symbol 1.
StartStatus StartupScreen::ResumeAfterDate() {
    ctx_.app.startPhase = 1;
    StartStatus s = StartAllocateCache(ctx_.store);
    if (!s.ok()) return s;
    return StartIndexAndCache(ctx_.store);
}

void StartupScreen::WriteFailed(const char* what, int slot) {
    ctx_.ui.MessageBox(&ctx_.win, Formatted(what, SlotName(ctx_.store, slot)), kCaption,
                       MB_OK | MB_ICONHAND);
}

// The orderly end of a run. A daily update or a foreign-data reload still pending means the
// data on disk is newer than what is held, so nothing is written then.
void StartupScreen::Shutdown() {
    Store& st = ctx_.store;
    if (st.updateMode == 9 || st.updateKind == 2) return;
    // A start that failed or never ran read nothing worth saving; writing now would replace
    // the files with defaults.
    if (ctx_.app.startStatus > 4 || st.tables.empty()) return;
    if (WriteParameterFile(st) != 0)
        WriteFailed("Write Failed For Parameter File : %s", kParmsFile);
    if (st.colorsChanged && WriteColorFile(st) != 0)
        WriteFailed("Write Failed For Color File : %s", ColorFileSlot(st));
    if (st.tablesChanged) {
        st.tablesChanged = 0;
        const int answer = ctx_.ui.MessageBox(&ctx_.win, "Save Table Definition Changes?", kCaption,
                                              MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES && WriteTableFile(st) != 0)
            WriteFailed("Write Failed For Table File : %s", kTableFile);
    }
}

}  // namespace zem
