#include "app/startupscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/app.h"
#include "app/windowsize.h"
#include "engine/engine.h"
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

namespace zem {

namespace {

constexpr int kStatusWidth = 31;
constexpr char kCaption[] = "ZemWin";

std::string Formatted(const char* fmt, const std::string& arg) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, arg.c_str());
    return buf;
}

// The name a file error shows for a slot: the start list as given, else the slot's name.
std::string SlotShown(const Store& st, int slot) {
    return slot == kStartList ? st.fileNames[kStartList] : SlotName(st, slot);
}

void SetIndexIdentity(StockRecord& r) {
    std::memcpy(r.symbol, "INDEX  ", 7);
    r.symbol[7] = '\0';
    std::memcpy(r.name, "ZEM/2 INDEX AVG    ", 19);
    r.name[19] = '\0';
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
        case WM_PAINT: return Startup();
        case WM_DESTROY: Shutdown(); return kStay;
        default: return kStay;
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
    ctx_.win.ShowNow();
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

void StartupScreen::FileError(int slot, const char* message, const std::string& name) {
    ctx_.ui.MessageBox(&ctx_.win, Formatted(message, name), kCaption, MB_OK | MB_ICONHAND);
    StatusLine("**** OPEN FAILED FOR FILE ====>");
    Dc& dc = ctx_.win.dc();
    std::string shown = Formatted("%s     ", SlotShown(ctx_.store, slot));
    shown.resize(30, ' ');
    dc.SetBkMode(OPAQUE);
    dc.TextOut(statusX_, ctx_.app.lineHeight + 317, shown);
    dc.SetBkMode(TRANSPARENT);
    ctx_.app.startStatus = 8;
}

void StartupScreen::FileError(int slot, const char* message) {
    FileError(slot, message, SlotShown(ctx_.store, slot));
}

void StartupScreen::MemoryError() {
    ctx_.ui.MessageBox(&ctx_.win, "*** Memory Allocation Failed ***", kCaption, MB_OK | MB_ICONHAND);
    AppendLog(ctx_.store, "\nMemory Allocation Failed");
    ctx_.app.startStatus = 8;
}

int StartupScreen::Finish(int result) {
    ctx_.store.startupShowing = false;
    ctx_.store.reporter = nullptr;
    ctx_.win.SetWaitCursor(false);
    return result;
}

// The fixed order of the start: start list, parameter file, calendar, work areas, palette and
// colours, tables, cache, index. Any file that cannot be opened ends the run after its
// message box.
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
    DrawTitleBox();

    bool rebuildIndex = false;
    bool resume = false;
    if (app.startPhase == 2) {
        resume = true;
    } else if (reload) {
        st.cacheLoadedOnce = false;
        rebuildIndex = true;
    } else if (st.updateKind == 2) {
        rebuildIndex = true;
    }

    if (!resume && !rebuildIndex) {
        StatusLine("READING START LIST");
        if (ReadStartList(st) != 0) {
            FileError(kStartList, "Open Failed For Start List : %s");
            return Finish(kEnterNewScreen);
        }
        st.namesSize = std::max(st.namesSize, st.cacheSize);
        StartLog(st);
        StatusLine("READING PARAMETER FILE");
        if (ReadParameterFile(st) != 0) {
            FileError(kParmsFile, "Open Failed For Parameter File : %s");
            return Finish(kEnterNewScreen);
        }
        CompleteYearStarts(st);
        try {
            if (ctx_.engine) ctx_.engine->Allocate(st.maxColumns);
            if (!AllocateTables(st)) {
                MemoryError();
                return Finish(kEnterNewScreen);
            }
        } catch (const std::bad_alloc&) {
            MemoryError();
            return Finish(kEnterNewScreen);
        }
        StatusLine("READING PALETTE FILE");
        if (ReadPaletteFile(st) != 0) {
            FileError(kPaletteFile, "Open Failed For Palette File : %s");
            return Finish(kEnterNewScreen);
        }
        StatusLine("READING COLOR FILE");
        if (ReadColorFile(st) != 0) {
            FileError(ColorFileSlot(st), "Open Failed For Color File : %s");
            return Finish(kEnterNewScreen);
        }
        app.palette.entries.clear();
        for (const auto& rgb : st.palette) app.palette.entries.emplace_back(rgb[0], rgb[1], rgb[2]);
        app.palette.realised = st.maxColors > 16;
        BuildColors(app, st);
        StatusLine("READING TABLE FUNCTION FILE");
        if (InitTables(st) != 0) {
            FileError(kTableFile, "Open Failed For Table File : %s");
            return Finish(kEnterNewScreen);
        }
        if (st.dateFirst && ScreenExists(ctx_, ScreenUpdateDate)) {
            // The update-date screen comes first; its "continue" resumes here.
            app.startPhase = 2;
            app.screenId = ScreenUpdateDate;
            st.loadedSymbol = st.currentSymbol = 1;
            app.startStatus = 1;
            return Finish(kEnterNewScreen);
        }
        resume = true;
    }

    if (resume) {
        app.startPhase = 1;
        bool shrunk = false;
        if (!AllocateCache(st, &shrunk)) {
            MemoryError();
            return Finish(kEnterNewScreen);
        }
        st.loadedSymbol = st.currentSymbol = 0;
        SetIndexIdentity(st.indexRecord);
        (void)LoadIndexRecord(st);
        rebuildIndex = !(st.indexRecord.indexDay == st.sysDay || st.indexCount == 0);
    }

    if (rebuildIndex) {
        const bool keepCache = st.updateKind == 2 && !reload && st.cacheFirst == 1;
        if (!keepCache) {
            st.cacheFirst = 1;
            if (LoadCache(st) != 0) {
                FileError(kStockList, "Open Failed For Stock File : %s");
                return Finish(kEnterNewScreen);
            }
        }
        // With no symbols at all there is no index to compute. An index file that cannot be
        // written only costs a recomputation at the next start.
        if (st.stockCount == 0)
            rebuildIndex = false;
        else
            (void)ComputeIndexAverage(st, false);
    }
    if (!rebuildIndex) {
        st.cacheFirst = st.loadedSymbol = st.currentSymbol = 1;
        if (LoadCache(st) != 0) {
            FileError(kStockList, "Open Failed For Stock List : %s");
            return Finish(kEnterNewScreen);
        }
    }

    const bool autoUpdate = st.updateMode != 0 && st.updateMode != 9;
    app.screenId = autoUpdate && ScreenExists(ctx_, ScreenAutoUpdate) ? ScreenAutoUpdate
                                                                      : ScreenAnalysis;
    app.startPhase = 1;
    st.loadedSymbol = st.currentSymbol = 1;
    app.startStatus = 1;
    return Finish(kEnterNewScreen);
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
    if (WriteParameterFile(st) != 0) WriteFailed("Write Failed For Parameter File : %s", kParmsFile);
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
