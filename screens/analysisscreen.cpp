/*
 * Runs the hub screen: it lays out ten owner-drawn buttons and the table list on a 620×450 design
 * grid scaled to the drawing size, paints the symbol and title boxes, and turns list keys and
 * commands into changes of the store's current table and symbol or into a move to another screen.
 * Create and size messages must come before commands, since they create the controls that Command,
 * ListKey and Paint look up by id. focusArea and focusRow are set by Command and ListKey and read
 * back by Paint to restore the focus. Leave destroys every control, so the next visit creates them
 * afresh.
 */
#include "screens/analysisscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/chproc.h"
#include "app/dialogs.h"
#include "app/windowsize.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "screens/digitstring.h"
#include "screens/entryparts.h"
#include "store/access.h"
#include "store/stockfiles.h"
#include "store/store.h"
#include "store/tablefile.h"

namespace zem {

namespace {

// Pairs a control id with its label; the same table drives both creating the buttons and drawing
// their text.
struct ButtonDef {
    int id;
    const char* label;
};

// Index k below 5 goes in the left column and the rest in the right, row k % 5, so ids 101–105
// fill the left column top to bottom.
constexpr ButtonDef kButtons[10] = {{101, "NEXT SYMBOL"},   {102, "PREV SYMBOL"},
                                    {103, "DISPLAY TABLE"}, {104, "ADJUST DATE"},
                                    {105, "MODIFY SYMBOL"}, {106, "HISTORICAL DATA"},
                                    {107, "DAILY DATA"},    {108, "MODIFY TABLE"},
                                    {109, "EARNINGS"},      {110, "EXIT"}};

constexpr std::int32_t kMaxTargetPrice = 3276799;  // 32767.99: what a target's fields hold

// Comparison kinds (price, volume, earnings and PE comparison) give tables of symbols.
constexpr int kFirstComparisonKind = 180;

// Rows 0, 2 and 4 of each column are green and rows 1 and 3 blue.
bool GreenButton(int id) {
    return id == 101 || id == 103 || id == 105 || id == 106 || id == 108 || id == 110;
}

}  // namespace

AnalysisScreen::AnalysisScreen(Context& ctx) : ctx_(ctx) {}
AnalysisScreen::~AnalysisScreen() = default;

// Scales a design coordinate to the drawing size with truncating integer division; with drawWidth
// 1240, X(150) is 300.
int AnalysisScreen::X(int x) const { return x * ctx_.store.drawWidth / 620; }
int AnalysisScreen::Y(int y) const { return y * ctx_.store.drawHeight / 450; }

QRect AnalysisScreen::Place(int x, int y, int w, int h) const {
    return QRect(X(x), Y(y), X(w), Y(h));
}

int AnalysisScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
            return CreateOrSize(true);
        case WM_SIZE:
            return CreateOrSize(false);
        case WM_PAINT:
            Paint();
            return kStay;
        case WM_DRAWITEM:
            if (m.item) DrawButton(*m.item);
            return kStay;
        case WM_KEYDOWN:
            // Keys reach the table list's handler only while the focus memory says the list is
            // active.
            if (focusArea == 2) ListKey(static_cast<int>(m.wParam));
            return kStay;
        case WM_COMMAND:
            // The notification code travels in the high word of lParam.
            return Command(static_cast<int>(m.wParam), HighWord(m.lParam));
        default:
            return kStay;
    }
}

// Create and resize share one layout; controlsExist_ decides between creating and moving, so a
// resize never makes a second set of controls.
int AnalysisScreen::CreateOrSize(bool create) {
    MainWindow& win = ctx_.win;
    for (int k = 0; k < 10; ++k) {
        const int col = k < 5 ? 10 : 460;
        // For k = 7: column 460, top 80 + 75·2 = 230.
        const QRect r = Place(col, 80 + 75 * (k % 5), 150, 55);
        if (controlsExist_)
            win.MoveControl(kButtons[k].id, r);
        else
            win.CreateButton(kButtons[k].id, kButtons[k].label, r);
    }
    const QRect listRect = Place(175, 80, 275, 360);
    if (controlsExist_) {
        win.MoveControl(kList, listRect);
    } else {
        ListBox* list = win.CreateList(kList, listRect);
        // The list's own moving keys would walk past the defined tables into the spare slots.
        listKeys_ = std::make_unique<ListKeyRouter>(
            [this](int key) {
                focusArea = 2;
                ListKey(key);
            },
            VK_INSERT);
        list->installEventFilter(listKeys_.get());
        // The filter is held until Leave releases it.
        filter_ = SubclassControls(ctx_, CHPROC(), nav_);
        controlsExist_ = true;
    }
    // The list is refilled on every resize as well as on create.
    FillList();
    win.Invalidate(true);
    if (create && !windowSized_) {
        // The first visit of the run gives the window the drawing size the parameter file kept.
        windowSized_ = true;
        SizeWindowForDrawing(ctx_);
    }
    // The graph screen hands a comparison table back here while there is no table view.
    if (create && ctx_.app.previousScreen == ScreenGraph && CurrentTableIsComparison() &&
        !ScreenExists(ctx_, ScreenTableView))
        NotAvailable();
    return kStay;
}

void AnalysisScreen::FillList() {
    Store& st = ctx_.store;
    ListBox* list = ctx_.win.List(kList);
    if (!list) return;
    list->ResetContent();
    // Bounded by both maxTables and the loaded tables; names are fixed-length fields, taken whole
    // rather than up to a terminator.
    for (int t = 0; t < st.maxTables && static_cast<size_t>(t) < st.tables.size(); ++t)
        list->AddString(std::string(st.tables[static_cast<size_t>(t)].name, kTableNameLength));
    list->SetCurSel(st.currentTable);
}

void AnalysisScreen::DrawBox(int left, int top, int right, int bottom, QColor inner,
                             const char* line1, int n1, const char* line2, int n2) {
    Dc& dc = ctx_.win.dc();
    const int h = ctx_.app.charHeight;
    const int w = ctx_.app.charWidth;
    dc.FillRect(left, top, right, bottom, Qt::black);
    dc.FillRect(left + 5, top + 5, right - 5, bottom - 5, inner);
    // The free height is split into three equal gaps above, between and below the two lines; with
    // a 60-pixel box and h = 16, g = (60 − 32 + 2) / 3 = 10.
    const int g = (bottom - top - 2 * h + 2) / 3;
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    // Each line is centred horizontally on its given character count times the character width.
    dc.TextOut(left + (right - left - n1 * w + 1) / 2, top + g,
               std::string_view(line1, static_cast<size_t>(n1)));
    dc.TextOut(left + (right - left - n2 * w + 1) / 2, bottom - g - h,
               std::string_view(line2, static_cast<size_t>(n2)));
}

void AnalysisScreen::Paint() {
    Store& st = ctx_.store;
    // Reloads the current symbol so curRecord matches currentSymbol, which NEXT and PREV change
    // without loading.
    SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
    char symbolLine[32];
    char nameLine[64];
    std::snprintf(symbolLine, sizeof symbolLine, "SYMBOL : %4.4d", st.currentSymbol);
    // DrawBox is given 12 characters of this line, so it is cut after the first five characters of
    // the symbol; the trailing spaces fill it out when the symbol is shorter.
    std::snprintf(nameLine, sizeof nameLine, "NAME : %.7s       ", st.curRecord->symbol);
    const int top = Y(10), bottom = Y(70);
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    DrawBox(X(10), top, X(175), bottom, ctx_.app.darkBlue, symbolLine, 13, nameLine, 12);
    DrawBox(X(450), top, X(610), bottom, ctx_.app.darkBlue, symbolLine, 13, nameLine, 12);
    DrawBox(X(200), top, X(425), bottom, ctx_.app.darkGreen, "TECHNICAL ANALYSIS", 18,
            "  TABLE FUNCTIONS ", 18);
    // Focus returns where the last command left it: area 3 row 2 gives button 106 + 2 = 108.
    if (focusArea == 2)
        ctx_.win.SetFocusTo(kList);
    else
        ctx_.win.SetFocusTo((focusArea == 3 ? 106 : 101) + focusRow);
}

// Draws in the item's own coordinates, origin at the button's top-left corner.
void AnalysisScreen::DrawButton(const DrawItem& item) {
    Dc& dc = *item.dc;
    const int width = item.right - item.left, height = item.bottom - item.top;
    const int w = ctx_.app.charWidth, h = ctx_.app.charHeight;
    dc.FillRect(0, 0, width, height,
                GreenButton(item.ctlId) ? ctx_.app.darkGreen : ctx_.app.darkBlue);
    dc.FrameRect(0, 0, width, height, Qt::white);
    // An id not in the table draws no label.
    const char* label = "";
    for (const ButtonDef& b : kButtons)
        if (b.id == item.ctlId) label = b.label;
    const int n = static_cast<int>(std::strlen(label));
    // Centres the label as if it were one character longer, clamped at the left edge for narrow
    // buttons.
    const int x = std::max(0, (width - (n + 1) * w) / 2);
    const int y = std::max(0, (height - h) / 2);
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, label);
    if (item.focused) dc.DrawFocusRect(x / 2, y - h / 2, width - x / 2, y + 3 * h / 2);
}

// The moving keys change currentTable and are then clamped to the defined tables; with lastTable
// 25 and currentTable 20, PAGE DOWN gives 30, clamped to 25.
void AnalysisScreen::ListKey(int key) {
    Store& st = ctx_.store;
    ListBox* list = ctx_.win.List(kList);
    switch (key) {
        case VK_PRIOR:
            // Scrolls the list's view; SetCurSel below then moves the selection to match.
            if (list) list->PageScroll(-1);
            st.currentTable -= 10;
            break;
        case VK_NEXT:
            if (list) list->PageScroll(1);
            st.currentTable += 10;
            break;
        case VK_HOME:
            st.currentTable = 0;
            break;
        case VK_END:
            st.currentTable = st.lastTable;
            break;
        case VK_UP:
            st.currentTable -= 1;
            break;
        case VK_DOWN:
            st.currentTable += 1;
            break;
        case VK_INSERT:
            // The keyboard's way to the first spare slot, where MODIFY TABLE builds a new table
            // (a click on that slot does the same); the moving keys never leave the tables.
            if (st.lastTable + 1 < st.maxTables) st.currentTable = st.lastTable + 1;
            if (list) list->SetCurSel(st.currentTable);
            return;
        default:
            return;
    }
    // std::max keeps the range valid when lastTable is negative, leaving currentTable at 0.
    st.currentTable = std::clamp(st.currentTable, 0, std::max(0, st.lastTable));
    if (list) list->SetCurSel(st.currentTable);
}

bool AnalysisScreen::CurrentTableIsComparison() const {
    const Store& st = ctx_.store;
    // Guards the index before ColumnOf reads the table's first column.
    if (st.columns.empty() || st.currentTable < 0 || st.currentTable >= st.maxTables) return false;
    // The kind lives in the first parameter of the table's first column.
    return ColumnOf(st, st.currentTable, 0).params[0] >= kFirstComparisonKind;
}

void AnalysisScreen::NotAvailable() {
    ctx_.ui.MessageBox(&ctx_.win, kNotAvailableText, kCaption, MB_OK | MB_ICONHAND);
}

int AnalysisScreen::Leave(int screen) {
    // A screen this build does not have yet: say so and stay, never a silent dead end.
    if (!ScreenExists(ctx_, screen) && screen != ScreenExit) {
        NotAvailable();
        return kStay;
    }
    // The filter and key router go before the controls they were installed on are destroyed.
    filter_.reset();
    listKeys_.reset();
    ctx_.win.DestroyControl(kList);
    for (const ButtonDef& b : kButtons) ctx_.win.DestroyControl(b.id);
    // Clearing this makes the next CreateOrSize create the controls again rather than move ones
    // that no longer exist.
    controlsExist_ = false;
    ctx_.app.screenId = screen;
    // Tells the caller to enter the screen just stored in screenId.
    return kEnterNewScreen;
}

int AnalysisScreen::Command(int id, int notify) {
    Store& st = ctx_.store;
    // Records which button to focus when the screen is painted again.
    auto remember = [this](int area, int row) {
        focusArea = area;
        focusRow = row;
    };
    switch (id) {
        case kList: {
            if (notify != LBN_SELCHANGE) return kStay;
            ListBox* list = ctx_.win.List(kList);
            const int sel = list ? list->GetCurSel() : -1;
            if (sel < 0) return kStay;
            // The first spare slot after the defined tables can be selected, so that MODIFY
            // TABLE builds a new table there; the slots below it stay out of reach.
            if (sel > st.lastTable + 1) {
                list->SetCurSel(st.currentTable);
                return kStay;
            }
            // A first click only selects; a selection notification on the table already current
            // opens it through the fall-through below.
            if (sel != st.currentTable) {
                st.currentTable = sel;
                return kStay;
            }
            if (sel > st.lastTable) return kStay;  // a spare table has nothing to display
            [[fallthrough]];
        }
        case kShowTable: {
            focusArea = 2;
            // The spare slot chosen for a new table has nothing to display yet.
            if (st.currentTable > st.lastTable) return kStay;
            // Comparison tables open as a table of symbols, all others as graphs.
            return Leave(CurrentTableIsComparison() ? ScreenTableView : ScreenGraph);
        }
        case kNextSymbol:
            remember(1, 0);
            // Not bounds-checked here; the next Paint loads whatever symbol this number selects.
            st.currentSymbol += 1;
            ctx_.win.Invalidate(true);
            return kStay;
        case kPrevSymbol:
            remember(1, 1);
            st.currentSymbol -= 1;
            ctx_.win.Invalidate(true);
            return kStay;
        case kDisplayTable:
            remember(1, 2);
            return Leave(ScreenTableView);
        case kAdjustDate:
            remember(1, 3);
            return Leave(ScreenUpdateDate);
        case kModifySymbol:
            remember(1, 4);
            ModifySymbol();
            return kStay;
        case kHistoricalData:
            remember(3, 0);
            return Leave(ScreenHistory);
        case kDailyData:
            remember(3, 1);
            return Leave(ScreenDaily);
        case kModifyTable:
            remember(3, 2);
            return Leave(ScreenTableEdit);
        case kEarnings:
            remember(3, 3);
            return Leave(ScreenEarnings);
        case kExit:
            remember(3, 4);
            // A normal exit: the shutdown saves.
            st.updateMode = 0;
            st.updateKind = 0;
            return Leave(ScreenExit);
        default:
            return kStay;
    }
}

// The name and both targets are entered first and written into the record afterwards, so a
// repaint while a dialog is open (which reselects the symbol) cannot mix old and new fields.
void AnalysisScreen::ModifySymbol() {
    Store& st = ctx_.store;
    DialogRequest& r = ctx_.app.dlg;
    // In any data mode above 0 the symbol cannot be edited.
    if (st.dataMode > 0) {
        ctx_.ui.MessageBox(&ctx_.win, "Data Modification Not Available", kCaption,
                           MB_OK | MB_ICONHAND);
        return;
    }
    SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
    const StockRecord before = *st.curRecord;

    // The dialog edits a copy of the fixed-length name; the result ends at the first nul or after
    // kNameLength characters, since find returns npos when there is none.
    r.textBuf.assign(before.name, kNameLength);
    RunTextEntry(ctx_, "CompName", 203, 33);
    const std::string name =
        r.textBuf.substr(0, std::min<size_t>(r.textBuf.find('\0'), kNameLength));

    const int t1 = std::max<int>(before.target1Whole, 0),
              t2 = std::max<int>(before.target2Whole, 0);
    // targetCents packs both targets' cents: 2550 means 25 cents for target 1 and 50 for target 2.
    // Negative parts show as 0.
    const int c1 = std::max(before.targetCents / 100, 0),
              c2 = std::max(before.targetCents % 100, 0);
    char buf[32];
    // For example 00012.25: five whole digits, two cents digits.
    std::snprintf(buf, sizeof buf, "%5.5d.%2.2d", t1, c1);
    r.textBuf = buf;
    std::snprintf(buf, sizeof buf, "%5.5d.%2.2d", t2, c2);
    r.textBuf2 = buf;
    RunTextEntry(ctx_, "TgtPrice", 253, 10, 10);
    // Each value comes back in cents, or empty when the text is no price or exceeds
    // kMaxTargetPrice.
    const auto v1 = ReadPrice(r.textBuf, kMaxTargetPrice);
    const auto v2 = ReadPrice(r.textBuf2, kMaxTargetPrice);

    if (!v1 || !v2) {
        // A price the record cannot hold, or a text that is no price: the whole entry is
        // refused, the name typed before it included.
        ctx_.ui.MessageBox(&ctx_.win, "Invalid Price", kCaption, MB_OK | MB_ICONHAND);
        return;
    }
    // Reselected because a repaint during the dialogs may have loaded the record afresh, which
    // would make the reference taken earlier stale.
    SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
    StockRecord& rec = *st.curRecord;
    // The name is space-padded to its full field before the entered text is copied over it.
    std::memset(rec.name, ' ', kNameLength);
    std::memcpy(rec.name, name.data(), name.size());
    rec.target1Whole = static_cast<std::int16_t>(*v1 / 100);
    // For v1 = 1234: target1Whole 12 and 34 put in the hundreds of targetCents, keeping target 2's
    // two low digits.
    rec.targetCents = static_cast<std::int16_t>((*v1 % 100) * 100 + rec.targetCents % 100);
    rec.target2Whole = static_cast<std::int16_t>(*v2 / 100);
    // Keeps the hundreds just written for target 1 and replaces the low two digits with target 2's
    // cents.
    rec.targetCents = static_cast<std::int16_t>((rec.targetCents / 100) * 100 + *v2 % 100);
    // The change is flagged, the record stored back and the symbol file rewritten; the write's
    // result is ignored.
    st.dataChanged = 1;
    StoreRecord(st, st.currentSymbol);
    (void)WriteSymbolFile(ctx_, st.currentSymbol);
}

}  // namespace zem
