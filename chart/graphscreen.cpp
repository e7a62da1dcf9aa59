#include "chart/graphscreen.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/dialogs.h"
#include "chart/graphprint.h"
#include "engine/engine.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "store/store.h"

namespace zem {

namespace {

// The window background between screens (the gray stock brush).
const QColor kGrayBrush(192, 192, 192);

// The slide show never ticks faster than this, so that a zero setting cannot starve the window.
constexpr int kShortestTick = 100;

constexpr int kNotesPageTop = 22;
constexpr int kNotesSlot = 7;
constexpr int kElementColors = 8;
constexpr int kGraphColorCount = 16;

// The colour pickers move by 4 on a 16-colour display and by 10 through a larger palette.
int ColorPage(const Store& st) { return st.maxColors > 16 ? 10 : 4; }
int LastColor(const Store& st) { return std::max(0, st.maxColors - 1); }

bool TableOptionMark(Store& st, char mark) {
    if (st.currentTable < 0 || static_cast<std::size_t>(st.currentTable) >= st.tables.size())
        return false;
    st.tables[static_cast<std::size_t>(st.currentTable)].options[kMarkOption] = mark;
    st.tablesChanged = 1;
    return true;
}

}  // namespace

GraphColors GraphColorsOf(const App& app, const Store& st) {
    GraphColors c;
    c.slot = app.slotColor;
    c.backgroundNumber = st.colorSlots[0];
    c.hashNumber = st.colorSlots[2];
    return c;
}

int GraphScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
            gs_.active = true;
            ctx_.app.textRows = NotesPageRows(ctx_.win.dc(), ctx_.win.ClientHeight());
            ctx_.win.Invalidate(true);
            return kStay;
        case WM_SIZE:
            ctx_.app.textRows = NotesPageRows(ctx_.win.dc(), ctx_.win.ClientHeight());
            ctx_.win.Invalidate(true);
            return kStay;
        case WM_PAINT: return Paint();
        case WM_KEYDOWN: return Key(static_cast<int>(m.wParam));
        case WM_CHAR: return Char(static_cast<int>(m.wParam));
        case WM_COMMAND: return Command(static_cast<int>(m.wParam));
        case WM_TIMER:
            ctx_.store.currentSymbol += 1;
            Redraw(kPaintNewSymbol);
            return kStay;
        default: return kStay;
    }
}

int GraphScreen::Paint() {
    // While a dialog opened by a command is up the picture waits for it to close.
    if (ctx_.app.dlg.mode != 0 || ctx_.engine == nullptr) return kStay;
    Store& st = ctx_.store;
    int reason = gs_.paintReason;
    if (reason == kPaintNotes) {
        if (ShowNotesPage()) return kStay;
        reason = kPaintDrawOnly;  // the notes are over: the graph as it was computed
    }
    const GraphColors colors = GraphColorsOf(ctx_.app, st);
    ctx_.win.SetBackground(colors.slot[0]);
    if (reason == kPaintSetUp) gs_.notesLine = 0;
    PrepareGraphPaint(st, *ctx_.engine, gs_, reason);
    lastPaint_ = PaintGraph(ctx_.win.dc(), st, *ctx_.engine, gs_, colors, ctx_.win.ClientWidth(),
                            ctx_.win.ClientHeight());
    ctx_.win.SetBackground(kGrayBrush);
    gs_.paintReason = kPaintSetUp;
    gs_.notesShown = 0;
    if (lastPaint_.comparison) {
        // The table view shows comparison tables; until it exists the hub takes over.
        return Leave(ScreenExists(ctx_, ScreenTableView) ? ScreenTableView : ScreenAnalysis);
    }
    return kStay;
}

// The next page of the notes in place of the graph; false when the last page was shown and the
// graph returns.
bool GraphScreen::ShowNotesPage() {
    if (gs_.notesShown == 0) {
        gs_.notesLine = 0;
    } else if (gs_.notesLine == 0) {
        return false;
    }
    gs_.notesShown = 1;
    gs_.paintReason = kPaintSetUp;
    const QColor background = ctx_.app.slotColor[0];
    Dc& dc = ctx_.win.dc();
    dc.FillRect(0, 0, ctx_.win.ClientWidth(), ctx_.win.ClientHeight(), background);
    dc.SetBkColor(background);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    ShowNotes(dc, ctx_.store, gs_, ctx_.app.textRows, kNotesPageTop,
              ctx_.app.slotColor[kNotesSlot]);
    return true;
}

// colorsChanged is set even when the dialog leaves the colour as it was.
void GraphScreen::ChooseElementColor(int slot) {
    Store& st = ctx_.store;
    st.colorsChanged = 1;
    ctx_.app.dlg.colorSlot = slot;
    const int current =
        std::clamp<int>(st.colorSlots[static_cast<std::size_t>(slot)], 0, LastColor(st));
    RunScrollPicker(ctx_, "GraphClr", 107, 0, LastColor(st), ColorPage(st), current);
    Redraw(kPaintDrawOnly);
}

// One graph colour after the other while the dialog closes with NEXT (after 15 comes 0).
void GraphScreen::DefinePalette() {
    Store& st = ctx_.store;
    st.colorsChanged = 1;
    for (int n = 0;; n = (n + 1) % kGraphColorCount) {
        RunScrollPicker(ctx_, "GraphCol", 177, 0, LastColor(st), ColorPage(st), n);
        if (ctx_.app.dlg.mode != 1) break;
    }
    ctx_.app.dlg.mode = 0;
    Redraw(kPaintDrawOnly);
}

// Settings 1 to 4, then 1 again; the graph pens are 2 units wide at 4.
void GraphScreen::NextLineWidth() {
    Store& st = ctx_.store;
    st.penWidth = st.penWidth >= 4 || st.penWidth < 1 ? 1 : st.penWidth + 1;
    const GraphColors colors = GraphColorsOf(ctx_.app, st);
    for (int c = 0; c < kGraphColorCount; ++c)
        ctx_.app.pens[static_cast<std::size_t>(16 + c)] = GraphPen(colors, c, st.penWidth);
    Redraw(kPaintDrawOnly);
}

// The graph as it was last drawn, on paper; the screen stays as it is. A missing printer or a
// refused job is said in a message box rather than passed over in silence.
void GraphScreen::PrintGraph() {
    if (ctx_.engine == nullptr) return;
    PrinterDc printer;
    if (!printFile_.empty()) printer.SetOutputFile(printFile_);
    const GraphPrintResult r =
        PrintGraphPage(printer, ctx_.store, *ctx_.engine, gs_, GraphColorsOf(ctx_.app, ctx_.store),
                       ctx_.win.ClientWidth(), ctx_.win.ClientHeight());
    if (r.printed) return;
    const char* text = printer.failure() == PrinterDc::kNoPrinter
                           ? "No Printer Available"
                           : "Graph Not Printed : The Printer Refused The Job";
    ctx_.ui.MessageBox(&ctx_.win, text, kCaption, MB_OK | MB_ICONHAND);
}

void GraphScreen::Redraw(int reason) {
    gs_.paintReason = reason;
    ctx_.win.Invalidate(false);
}

int GraphScreen::Leave(int screen) {
    if (gs_.timerOn) ctx_.win.KillTimer(1);
    gs_.timerOn = 0;
    gs_.active = false;
    ctx_.win.SetBackground(kGrayBrush);
    ctx_.app.screenId = screen;
    return kEnterNewScreen;
}

int GraphScreen::Key(int vk) {
    switch (vk) {
        case VK_TAB:
        case VK_RETURN:
        case VK_SPACE:
        case VK_PRIOR:
        case VK_UP: return Command(kNext);
        case VK_NEXT:
        case VK_DOWN: return Command(kPrev);
        case VK_RIGHT: return Command(kNextTable);
        case VK_LEFT: return Command(kPreviousTable);
        default: return kStay;
    }
}

int GraphScreen::Char(int ch) {
    switch (ch) {
        case 'N':
        case 'n': return Command(kNext);
        case 'P':
        case 'p': return Command(kPrev);
        case 'S':
        case 's': return Command(kSymbol);
        case 'T':
        case 't': return Command(kDisplayTable);
        case 'M':
        case 'm': return Command(kNextMarked);
        case 'W':
        case 'w': return Command(kLineWidth);
        case 'X':
        case 'x': return Command(kExit);
        default: return kStay;
    }
}

void GraphScreen::StepTable(int delta) {
    Store& st = ctx_.store;
    st.currentTable = std::clamp(st.currentTable + delta, 0, std::max(0, st.lastTable));
}

void GraphScreen::StepMarked(int direction) {
    const int t = FindMarkedTable(ctx_.store, direction);
    if (t >= 0) ctx_.store.currentTable = t;
}

void GraphScreen::SetTimerValue() {
    Store& st = ctx_.store;
    const int initial = std::min(st.timerSetting * 100, 5000);
    const int ms = RunScrollPicker(ctx_, "PAtime", 131, 0, 5000, 500, initial);
    st.timerSetting = std::clamp(ms, 0, 5000) / 100;
    if (gs_.timerOn) ctx_.win.SetTimer(1, std::max(kShortestTick, st.timerSetting * 100));
}

int GraphScreen::Command(int id) {
    Store& st = ctx_.store;
    MainWindow& win = ctx_.win;
    if (id >= kFirstZoom && id <= kLastZoom) {
        gs_.zoomStyle = ZoomStyleFor(st, id - kFirstZoom + 1, gs_.zoomStyle);
        Redraw(kPaintNewTable);
        return kStay;
    }
    if (id >= kFirstRange && id < kFirstRange + 4) {
        st.rangeIndex = id - kFirstRange;
        Redraw(kPaintDrawOnly);
        return kStay;
    }
    switch (id) {
        case kNext:
            st.currentSymbol += 1;
            Redraw(kPaintNewSymbol);
            return kStay;
        case kPrev:
            st.currentSymbol -= 1;
            Redraw(kPaintNewSymbol);
            return kStay;
        case kSymbol:
            st.currentSymbol =
                RunScrollPicker(ctx_, "GraphSym", 197, 0, st.stockCount, 10, st.currentSymbol);
            Redraw(kPaintNewSymbol);
            return kStay;
        case kNextTable:
            StepTable(+1);
            Redraw(kPaintNewTable);
            return kStay;
        case kPreviousTable:
            StepTable(-1);
            Redraw(kPaintNewTable);
            return kStay;
        case kSelectTable:
            // The picker reaches the last table too: a picker ending one short could never
            // select it, and with a single table would have no range at all.
            st.currentTable = RunScrollPicker(ctx_, "GraphTab", 196, 0, std::max(0, st.lastTable),
                                              5, st.currentTable);
            StepTable(0);
            Redraw(kPaintNewTable);
            return kStay;
        case kDisplayTable:
            if (!ScreenExists(ctx_, ScreenTableView)) return kStay;
            return Leave(ScreenTableView);
        case kMarkTable: TableOptionMark(st, 'M'); return kStay;
        case kUnMarkTable: TableOptionMark(st, '0'); return kStay;
        case kNextMarked:
            StepMarked(+1);
            Redraw(kPaintNewTable);
            return kStay;
        case kPreviousMarked:
            StepMarked(-1);
            Redraw(kPaintNewTable);
            return kStay;
        case kStartShow:
            if (gs_.timerOn == 0) win.SetTimer(1, std::max(kShortestTick, st.timerSetting * 100));
            gs_.timerOn = 1;
            Redraw(kPaintDrawOnly);
            return kStay;
        case kStopShow:
            if (gs_.timerOn != 0) win.KillTimer(1);
            gs_.timerOn = 0;
            Redraw(kPaintDrawOnly);
            return kStay;
        case kSetTimer:
            if (ctx_.engine != nullptr && ctx_.engine->comparisonSeen) return kStay;
            SetTimerValue();
            Redraw(kPaintDrawOnly);
            return kStay;
        case kUnZoom:
            gs_.zoomStyle = 0;
            Redraw(kPaintNewTable);
            return kStay;
        case kExit: return Leave(ScreenAnalysis);
        case kPrintGraph:
            PrintGraph();
            return kStay;
        case kLineWidth:
            NextLineWidth();
            return kStay;
        case kPalette:
            DefinePalette();
            return kStay;
        case kNotes:
            Redraw(kPaintNotes);
            return kStay;
        default:
            if (id >= kFirstElementColor && id < kFirstElementColor + kElementColors)
                ChooseElementColor(id - kFirstElementColor);
            return kStay;
    }
}

}  // namespace zem
