/*
 * Runs the table definition editor, with ten buttons around a list of the current table's columns.
 * The buttons other than EXIT open a dialog or a chain of dialogs that writes straight into the
 * table name or into the name or params words of the selected column. Command takes byte snapshots
 * of the table and the column, runs the chosen dialog, and calls Changed when the bytes differ;
 * Changed flags the tables as changed and may raise lastTable. Several params words pack two or
 * three settings: params[1] holds the average type and days, and params[2] holds the colour and
 * the horizontal and vertical placement. EXIT asks first when the table would lose its contents,
 * then destroys the controls and returns to the analysis screen.
 */
#include "screens/tableeditscreen.h"

#include <QListWidgetItem>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/chproc.h"
#include "app/dialogs.h"
#include "engine/kinds.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "store/store.h"
#include "store/tablefile.h"

namespace zem {

namespace {

// One of the ten buttons: its control id, its label and its fill colour. DrawButton looks it up by
// control id.
struct ButtonDef {
    int id;
    const char* label;
    bool red;  // dark red, else dark yellow
};

// Ids run from 201 to 210 in the order of k in CreateOrSize. The first five fill the left column
// from top to bottom and the last five fill the right, so id - 201 gives the focus area and row in
// Command.
constexpr ButtonDef kButtons[10] = {{201, "TABLE NAME", true},   {202, "COLUMN TYPE", false},
                                    {203, "COLUMN NAME", true},  {204, "MOV AVG TYPE", false},
                                    {205, "MOV AVG TIME", true}, {206, "GRAPH TYPE", true},
                                    {207, "GRAPH COLOR", false}, {208, "GRAPH SCALE", true},
                                    {209, "OTHER", false},       {210, "EXIT", true}};

// The day scale of a window: 260 is the row's own day, 1 the earliest day it can reach.
constexpr int kOwnDay = kYearDays;
// The longest period a period of days may span: the whole history.
constexpr int kLongestPeriod = kDays;
// Moving-average type and time share params[1] as type * 300 + days.
constexpr int kAverageTypeStep = 300;
// Graph placement and colour share params[2] as colour * 100 + horizontal * 16 + vertical.
constexpr int kColourStep = 100;
// Horizontal placement is 0-2 and vertical is 0-15. For example, colour 5 with horizontal 2 and
// vertical 5 packs to 537.
constexpr int kHorizontalStep = 16;

// Kinds from kPriceComparison up take the comparison chain under OTHER, and the moving-average and
// graph buttons ignore them.
bool TableOnly(int kind) { return kind >= kPriceComparison; }

// Narrows a picked value to the 16-bit params word.
std::int16_t Word(int v) { return static_cast<std::int16_t>(v); }

// A chooser of the OTHER chain runs in whatever chooser mode is current: the 9 set when the
// chain starts, or the 0 the previous dialog left.
int ChainChooser(Context& ctx, const char* name, int first, int last, int initial) {
    // A mode of 100 or more is not passed on, and the chooser runs in mode 0 instead.
    const int mode = ctx.app.dlg.mode < 100 ? ctx.app.dlg.mode : 0;
    // The initial radio is clamped into the range, so a stored value outside it opens at the
    // nearest end.
    return RunChooser(ctx, name, mode, first, last, std::clamp(initial, first, last));
}

// A number of days or a column on a plain scroll picker, opened inside its range.
int PickNumber(Context& ctx, const char* name, int mode, int minimum, int maximum, int page,
               int initial) {
    return RunScrollPicker(ctx, name, mode, minimum, maximum, page,
                           std::clamp(initial, minimum, maximum));
}

// A window of days s ... e is shown as a period (e - s + 1 days) and an offset (260 - e days
// back). Differences are taken as unsigned 16-bit words, so a window whose start lies beyond
// its end shows the longest period rather than a negative one.
void PeriodDialog(Context& ctx, const char* name, std::int16_t& s, std::int16_t& e) {
    // Example: s = 251 and e = 260 show 10. With s = 260 and e = 250 the difference is -9, read as
    // 65527, which PickNumber clamps to 260.
    const int shown = static_cast<std::uint16_t>(e - s + 1);
    const int days = PickNumber(ctx, name, 105, 1, kOwnDay, 10, shown);
    // The end is kept and the start moves, so picking 20 with e = 260 gives s = 241. An end above
    // 260 is pulled back to 260.
    s = Word(std::clamp(e - days + 1, 1, kOwnDay));
    e = Word(std::min<int>(e, kOwnDay));
}

// Moves the window without changing its length (except where its start would leave the scale).
void OffsetDialog(Context& ctx, const char* name, std::int16_t& s, std::int16_t& e) {
    // The offset is how far the end lies before day 260. An end beyond 260 wraps to a large
    // unsigned value and shows as 260.
    const int shown = std::min<int>(static_cast<std::uint16_t>(kOwnDay - e), kOwnDay);
    const int length = e - s + 1;
    // Example: s = 241 and e = 250 show an offset of 10 with a length of 10, and picking 30 sets e
    // = 230 and s = 221. Picking 260 sets e = 0 and holds s at 1.
    const int back = PickNumber(ctx, name, 105, 0, kOwnDay, 10, shown);
    e = Word(kOwnDay - back);
    s = Word(std::clamp(e - length + 1, 1, kOwnDay));
}

// A source column, 1-based, on the column picker.
int PickColumn(Context& ctx, int initial) {
    const int columns = ctx.store.maxColumns;
    // A stored column outside 1..maxColumns, including 0, opens the picker at column 1.
    if (initial < 1 || initial > columns) initial = 1;
    return PickNumber(ctx, "ColChng", 109, 1, columns, 5, initial);
}

// A period of days from 0 up to the whole history, paged by 10.
int PickPeriod(Context& ctx, const char* name, int initial) {
    return PickNumber(ctx, name, 105, 0, kLongestPeriod, 10, initial);
}

// Column math stores the operation in p5 (radios 10-17 stored as 0-7) and the first operand column
// in p6. It then takes either a second column in p7 or a constant.
void ColumnMathChain(Context& ctx, ColumnDef& c) {
    const int columns = ctx.store.maxColumns;
    std::int16_t* p = c.params;
    p[5] = Word(ChainChooser(ctx, "ColMath", 10, 17, p[5] + 10) - 10);
    // Operand columns may be 0, and a stored value above maxColumns opens the picker at 0.
    p[6] = Word(PickNumber(ctx, "ColMathA", 109, 0, columns, 5, p[6] > columns ? 0 : p[6]));
    // Operations 0-3 take a second column; operations 4-7 take a constant instead.
    if (p[5] <= 3) {
        p[7] = Word(PickNumber(ctx, "ColMathB", 109, 0, columns, 5, p[7] > columns ? 0 : p[7]));
        return;
    }
    // The constant in hundredths: whole part in p7 (0-300), hundredths in p4.
    const int constant = std::clamp<int>(p[7], 0, 300) * 100 + std::clamp<int>(p[4], 0, 99);
    // Example: p7 = 12 and p4 = 5 open the picker at 1205, and picking 1550 stores p4 = 50 and p7
    // = 15.
    const int v = RunScrollPicker(ctx, "ConMathB", 129, 0, 30000, 100, constant, 15);
    p[4] = Word(v % 100);
    p[7] = Word(v / 100);
}

// Column change stores the source column 0-based in p5 and a value type 0-5 in p6. In p7 it stores
// a period for summation and otherwise a two-way choice stored as 0 or 1.
void ColumnChangeChain(Context& ctx, ColumnDef& c, int kind) {
    std::int16_t* p = c.params;
    // PickColumn is 1-based, so the stored 0-based column is shown plus one and stored minus one.
    p[5] = Word(PickColumn(ctx, p[5] + 1) - 1);
    p[6] = Word(ChainChooser(ctx, "ValChng", 10, 15, p[6] + 10) - 10);
    if (kind == kColumnSummation)
        p[7] = Word(PickPeriod(ctx, "ValTime", p[7]));
    else
        p[7] = Word(ChainChooser(ctx, "AbsChng", 10, 11, p[7] + 10) - 10);
}

// Unlike ColumnChangeChain, this chain stores the column in p6 1-based, as picked. p3 holds the
// period, and an oscillator takes a second period in p7.
void SourcePeriodChain(Context& ctx, ColumnDef& c, int kind) {
    std::int16_t* p = c.params;
    p[6] = Word(PickColumn(ctx, p[6]));
    p[3] = Word(PickPeriod(ctx, "ValTime", p[3]));
    if (kind == kOscillator) p[7] = Word(PickPeriod(ctx, "ValTim2", p[7]));
}

// Compares two series: value type p5 with window p6..p7, then value type p2 with window p3..p4.
// Each window is set by its period first and its offset second.
void ComparisonChain(Context& ctx, ColumnDef& c) {
    std::int16_t* p = c.params;
    p[5] = Word(ChainChooser(ctx, "ValTyp1", 10, 12, p[5] + 10) - 10);
    PeriodDialog(ctx, "ValTim1", p[6], p[7]);
    OffsetDialog(ctx, "ValOfs1", p[6], p[7]);
    p[2] = Word(ChainChooser(ctx, "ValTyp2", 10, 12, p[2] + 10) - 10);
    PeriodDialog(ctx, "ValTim2", p[3], p[4]);
    OffsetDialog(ctx, "ValOfs2", p[3], p[4]);
}

// Price, volume and the other series of one symbol: value type, window, and (except for
// earnings, PE and the targets) the symbol.
void SeriesChain(Context& ctx, ColumnDef& c, int kind) {
    std::int16_t* p = c.params;
    p[5] = Word(ChainChooser(ctx, "ValType", 10, 12, p[5] + 10) - 10);
    // The period comes before the offset because the offset dialog keeps the length the period
    // dialog has just set.
    PeriodDialog(ctx, "ValTime", p[6], p[7]);
    OffsetDialog(ctx, "ValOfst", p[6], p[7]);
    if (kind == kStockEarnings || kind == kStockPe || kind == kTargetPrice1 ||
        kind == kTargetPrice2)
        return;
    // Radio 10 clears the symbol to 0 and is where a p3 of 0 opens; any p3 of 1 or more opens at
    // radio 11.
    if (ChainChooser(ctx, "SymNum1", 10, 11, p[3] + 10) == 10) {
        p[3] = 0;
        return;
    }
    const int last = std::max(0, ctx.store.stockCount);
    // p3 holds the symbol number plus one, so 0 is free to mean none. For example, p3 = 4 opens
    // the picker at 3, and picking 7 stores 8.
    p[3] = Word(PickNumber(ctx, "SymNumb", 197, 0, last, 5, p[3] - 1) + 1);
}

}  // namespace

// Layout coordinates lie on a 620 by 450 grid scaled to the drawing area: with drawWidth 1240,
// X(10) is 20.
int TableEditScreen::X(int x) const { return x * ctx_.store.drawWidth / 620; }
int TableEditScreen::Y(int y) const { return y * ctx_.store.drawHeight / 450; }

QRect TableEditScreen::Place(int x, int y, int w, int h) const {
    return QRect(X(x), Y(y), X(w), Y(h));
}

// Each call clamps currentColumn into 0..maxColumns-1 (0 when there are no columns) before looking
// the column up.
ColumnDef& TableEditScreen::Column() {
    Store& st = ctx_.store;
    st.currentColumn = std::clamp(st.currentColumn, 0, std::max(0, st.maxColumns - 1));
    return ColumnOf(st, st.currentTable, st.currentColumn);
}

int TableEditScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
        case WM_SIZE:
            return CreateOrSize();
        case WM_PAINT:
            Paint();
            return kStay;
        case WM_SETFOCUS:
            if (controlsExist_) ctx_.win.SetFocusTo(kList);
            return kStay;
        case WM_DRAWITEM:
            if (m.item) DrawButton(*m.item);
            return kStay;
        case WM_KEYDOWN:
            // Keys reach the column list only while the focus memory names the list (area 2).
            if (focusArea == 2) ListKey(static_cast<int>(m.wParam));
            return kStay;
        case WM_COMMAND:
            return Command(static_cast<int>(m.wParam), HighWord(m.lParam));
        default:
            return kStay;
    }
}

// Runs on create and on every resize. The first call creates the buttons and the list and hooks
// them into the navigation filter; later calls only move them. Every call puts the selection back
// on the first column and refills the list.
int TableEditScreen::CreateOrSize() {
    MainWindow& win = ctx_.win;
    Store& st = ctx_.store;
    st.currentColumn = 0;
    st.currentTable = std::clamp(st.currentTable, 0, std::max(0, st.maxTables - 1));
    // A k below 5 goes to the left column at x 10 and the rest go to x 460, each button 75 units
    // below the one before, starting at 80.
    for (int k = 0; k < 10; ++k) {
        const int col = k < 5 ? 10 : 460;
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
        win.CreateList(kList, listRect);
        // Installed once together with the controls, and dropped in Leave before they are
        // destroyed.
        filter_ = SubclassControls(ctx_, CHPROC2(), nav_);
        controlsExist_ = true;
    }
    FillList();
    win.Invalidate(true);
    return kStay;
}

namespace {

// Example: column index 0 gives "[01] " followed by the 27 name characters.
std::string ColumnLine(const Store& st, int column) {
    char number[16];
    std::snprintf(number, sizeof number, "[%2.2d] ", column + 1);
    return number + std::string(ColumnOf(st, st.currentTable, column).colName, kTableNameLength);
}

}  // namespace

void TableEditScreen::FillList() {
    Store& st = ctx_.store;
    ListBox* list = ctx_.win.List(kList);
    // Without the list or without any column definitions, the list keeps its contents.
    if (!list || st.columns.empty()) return;
    list->ResetContent();
    for (int c = 0; c < st.maxColumns; ++c) list->AddString(ColumnLine(st, c));
    // Selects the first line to match currentColumn, which CreateOrSize set to 0.
    list->SetCurSel(0);
}

// Rewrites only the current column's line after its name has changed, then reselects that line.
void TableEditScreen::ShowColumnLine() {
    Store& st = ctx_.store;
    ListBox* list = ctx_.win.List(kList);
    if (!list || !list->item(st.currentColumn)) return;
    const std::string line = ColumnLine(st, st.currentColumn);
    list->item(st.currentColumn)
        ->setText(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    list->SetCurSel(st.currentColumn);
}

void TableEditScreen::DrawBox(int left, int top, int right, int bottom, QColor inner,
                              const char* line1, const char* line2) {
    Dc& dc = ctx_.win.dc();
    const int h = ctx_.app.charHeight;
    const int w = ctx_.app.charWidth;
    const int n1 = static_cast<int>(std::strlen(line1)), n2 = static_cast<int>(std::strlen(line2));
    dc.FillRect(left, top, right, bottom, Qt::black);
    dc.FillRect(left + 5, top + 5, right - 5, bottom - 5, inner);
    // The free height is split into three equal gaps: above, between and below the two text lines.
    // A box 48 high with 16-pixel characters gives g = (48 - 32 + 2) / 3 = 6.
    const int g = (bottom - top - 2 * h + 2) / 3;
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    // Each line is centred on the box, using its character count times the fixed character width.
    dc.TextOut(left + (right - left - n1 * w + 1) / 2, top + g, line1);
    dc.TextOut(left + (right - left - n2 * w + 1) / 2, bottom - g - h, line2);
}

void TableEditScreen::Paint() {
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    dc.FillRect(X(10), Y(6), X(610), Y(74), ctx_.app.darkYellow);
    DrawBox(X(150), Y(16), X(475), Y(64), ctx_.app.darkRed, "ANALYSIS FUNCTION",
            "  TABLE COLUMNS  ");
    // Puts the focus back where the last button press or list change left it. Area 3 counts from
    // GRAPH TYPE (206), and any other area counts from TABLE NAME (201).
    if (focusArea == 2)
        ctx_.win.SetFocusTo(kList);
    else
        ctx_.win.SetFocusTo((focusArea == 3 ? kGraphType : kTableName) + focusRow);
}

void TableEditScreen::DrawButton(const DrawItem& item) {
    Dc& dc = *item.dc;
    const int width = item.right - item.left, height = item.bottom - item.top;
    const int w = ctx_.app.charWidth, h = ctx_.app.charHeight;
    const ButtonDef* def = nullptr;
    // Ids with no entry in kButtons are not drawn.
    for (const ButtonDef& b : kButtons)
        if (b.id == item.ctlId) def = &b;
    if (!def) return;
    dc.FillRect(0, 0, width, height, def->red ? ctx_.app.darkRed : ctx_.app.darkYellow);
    dc.FrameRect(0, 0, width, height, Qt::white);
    const int n = static_cast<int>(std::strlen(def->label));
    // Centres the label with one extra character of margin, never left of 0.
    const int x = std::max(0, (width - (n + 1) * w) / 2);
    const int y = std::max(0, (height - h) / 2);
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, def->label);
    if (item.focused) dc.DrawFocusRect(x / 2, y - h / 2, width - x / 2, y + 3 * h / 2);
}

// PAGE UP and PAGE DOWN move by 10 columns and also scroll the list a page; other keys are
// ignored. The result is clamped, so UP on column 0 stays at 0.
void TableEditScreen::ListKey(int key) {
    Store& st = ctx_.store;
    ListBox* list = ctx_.win.List(kList);
    switch (key) {
        case VK_PRIOR:
            if (list) list->PageScroll(-1);
            st.currentColumn -= 10;
            break;
        case VK_NEXT:
            if (list) list->PageScroll(1);
            st.currentColumn += 10;
            break;
        case VK_HOME:
            st.currentColumn = 0;
            break;
        case VK_END:
            st.currentColumn = st.maxColumns - 1;
            break;
        case VK_UP:
            st.currentColumn -= 1;
            break;
        case VK_DOWN:
            st.currentColumn += 1;
            break;
        default:
            return;
    }
    st.currentColumn = std::clamp(st.currentColumn, 0, std::max(0, st.maxColumns - 1));
    if (list) list->SetCurSel(st.currentColumn);
}

// The table file keeps only tables whose first column is defined: a table given a name or later
// columns but no first column would vanish at the next start without a word. The user is told
// before leaving and may stay to give it its first column.
bool TableEditScreen::LostTableAccepted() {
    Store& st = ctx_.store;
    if (ColumnOf(st, st.currentTable, 0).params[0] != kNeverDefined) return true;
    const TableDef& table = st.tables[static_cast<std::size_t>(st.currentTable)];
    std::string spare(kSpareTableName);
    spare.resize(kTableNameLength, ' ');
    const std::string name(table.name, kTableNameLength);
    // Both the spare name padded to 27 characters and an all-blank name count as unnamed.
    const bool named = name != spare && name != std::string(kTableNameLength, ' ');
    bool columns = false;
    // Any defined column after the first counts.
    for (int c = 1; c < st.maxColumns; ++c)
        columns = columns || ColumnOf(st, st.currentTable, c).params[0] != kNeverDefined;
    // Nothing would be lost, so the screen is left without asking.
    if (!named && !columns) return true;
    return ctx_.ui.MessageBox(&ctx_.win,
                              "Table Without A First Column Is Not Saved : Leave Anyway?",
                              kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int TableEditScreen::Leave() {
    // Marked absent first: destroying the focused button hands the focus to the main window.
    controlsExist_ = false;
    filter_.reset();
    ctx_.win.DestroyControl(kList);
    for (const ButtonDef& b : kButtons) ctx_.win.DestroyControl(b.id);
    // Always returns to the analysis screen.
    ctx_.app.screenId = ScreenAnalysis;
    return kEnterNewScreen;
}

// A table edited beyond the last one read from the file becomes the last table, so the graph
// screen and the table pickers reach it in this run as they will after the next start.
void TableEditScreen::Changed() {
    Store& st = ctx_.store;
    // Sets the flag even while the first column is still undefined.
    st.tablesChanged = 1;
    const int kind = ColumnOf(st, st.currentTable, 0).params[0];
    // Only a first column with a real kind moves lastTable, and it moves only upwards.
    if (kind != kNeverDefined && kind != kNull && st.currentTable > st.lastTable)
        st.lastTable = st.currentTable;
}

int TableEditScreen::Command(int id, int notify) {
    Store& st = ctx_.store;
    // Without column definitions every command is ignored.
    if (st.columns.empty()) return kStay;
    if (id == kList) {
        if (notify != LBN_SELCHANGE) return kStay;
        focusArea = 2;
        ListBox* list = ctx_.win.List(kList);
        const int sel = list ? list->GetCurSel() : -1;
        // A selection outside 0..maxColumns-1 leaves currentColumn as it was.
        if (sel >= 0 && sel < st.maxColumns) st.currentColumn = sel;
        return kStay;
    }
    // Any other id is ignored. For example, GRAPH COLOR (207) gives k = 6, which sets area 3 and
    // row 1.
    if (id < kTableName || id > kExit) return kStay;
    const int k = id - kTableName;
    focusArea = k < 5 ? 1 : 3;
    focusRow = k % 5;
    if (id == kExit) return LostTableAccepted() ? Leave() : kStay;

    // No repaint may be pending while the dialogs run over the screen.
    ctx_.win.Validate();
    const int kind = Column().params[0];
    // MOV AVG TYPE through GRAPH SCALE (204-208) do nothing for table-only kinds.
    if (id >= kMovAvgType && id <= kGraphScale && TableOnly(kind)) return kStay;
    // Byte copies of the table and the column; after the dialog, memcmp against them decides
    // whether Changed runs.
    const TableDef tableBefore = st.tables[static_cast<size_t>(st.currentTable)];
    const ColumnDef columnBefore = Column();
    DialogRequest& r = ctx_.app.dlg;
    std::int16_t* p = Column().params;
    switch (id) {
        case kTableName:
            EditTableName();
            break;
        case kColumnType:
            ChooseKind();
            break;
        case kColumnName:
            EditColumnName();
            break;
        case kMovAvgType: {
            // Radios 10-12 stand for types 0-2. For example, p1 = 620 (type 2, 20 days) opens at
            // radio 12, and picking radio 10 stores 20.
            const int type = RunChooser(ctx_, "MAtypeD", 4, 10, 12,
                                        std::clamp(p[1] / kAverageTypeStep + 10, 10, 12));
            p[1] = Word((type - 10) * kAverageTypeStep + p[1] % kAverageTypeStep);
            break;
        }
        case kMovAvgTime: {
            // Only the days part changes, from 0 to 260 paged by 10: p1 = 620 with 50 picked
            // stores 650.
            const int days = RunScrollPicker(ctx_, "MAtime", 105, 0, kYearDays, 10,
                                             std::clamp(p[1] % kAverageTypeStep, 0, kYearDays));
            p[1] = Word(p[1] / kAverageTypeStep * kAverageTypeStep + days);
            break;
        }
        case kGraphType:
            ChooseGraphType();
            break;
        case kGraphColor: {
            // Example: p2 = 537 is colour 5, and picking 7 stores 737 with the placement 37 kept.
            // A colour outside 0-15 opens at 0.
            const int now = p[2] / kColourStep;
            const int colour =
                RunScrollPicker(ctx_, "GraphClr", 127, 0, 15, 4, now > 15 || now < 0 ? 0 : now);
            p[2] = Word(colour * kColourStep + p[2] % kColourStep);
            break;
        }
        case kGraphScale:
            // Radios 10-12 store 1-3, and a stored 0 or less opens at radio 10.
            p[8] = Word(RunChooser(ctx_, "GRscale", 8, 10, 12, std::clamp(p[8] + 9, 10, 12)) - 9);
            break;
        case kOther:
            // Runs before the chain as well as after it, so choosing OTHER marks the tables
            // changed even when nothing is edited.
            Changed();
            r.mode = 9;
            RunOtherChain();
            break;
        default:
            break;
    }
    const bool changed = std::memcmp(&tableBefore, &st.tables[static_cast<size_t>(st.currentTable)],
                                     sizeof tableBefore) != 0 ||
                         std::memcmp(&columnBefore, &Column(), sizeof columnBefore) != 0;
    if (changed) Changed();
    return kStay;
}

namespace {

// Copies an entered name back into a 27-character field: up to its end, the rest blank.
void StoreName(char* field, const std::string& text) {
    // Stops at the first NUL or after 27 characters, whichever comes first. A text without a NUL
    // gives npos and so 27.
    const size_t n = std::min<size_t>(text.find('\0'), kTableNameLength);
    std::memset(field, ' ', kTableNameLength);
    std::memcpy(field, text.data(), std::min(n, text.size()));
    // Writes the terminator at index 27, so the field holds 28 bytes.
    field[kTableNameLength] = '\0';
}

}  // namespace

void TableEditScreen::EditTableName() {
    Store& st = ctx_.store;
    char* name = st.tables[static_cast<size_t>(st.currentTable)].name;
    // The dialog starts from the current 27 characters placed in textBuf. The field itself is
    // blanked while the dialog runs and is then refilled from textBuf.
    ctx_.app.dlg.textBuf.assign(name, kTableNameLength);
    std::memset(name, ' ', kTableNameLength);
    RunTextEntry(ctx_, "TableNam", 201, 33);
    StoreName(name, ctx_.app.dlg.textBuf);
}

void TableEditScreen::EditColumnName() {
    char* name = Column().colName;
    ctx_.app.dlg.textBuf.assign(name, kTableNameLength);
    std::memset(name, ' ', kTableNameLength);
    RunTextEntry(ctx_, "ColumNam", 203, 29);
    StoreName(name, ctx_.app.dlg.textBuf);
    // The list line shows the column name, so it is redrawn here.
    ShowColumnLine();
}

// The chooser shows one radio per kind of the engine's registry (radio id = list index + 9);
// the kind stored is the lowest code of the chosen radio.
void TableEditScreen::ChooseKind() {
    std::int16_t* p = Column().params;
    const int before = p[0];
    // A list index below 1 opens the chooser at radio 10.
    const int initial = std::clamp(9 + ListIndexOfCode(before), 10, 9 + kHighestListIndex);
    const int radio = RunChooser(ctx_, "ColType", 2, 10, 9 + kHighestListIndex, initial);
    // A column that was empty starts with the row's own day as its window.
    if (before == kNeverDefined || before == kNull) {
        // Both ends at 260 make PeriodDialog show a period of 1 and OffsetDialog an offset of 0.
        p[6] = Word(kOwnDay);
        p[7] = Word(kOwnDay);
    }
    p[0] = Word(CodeOfListIndex(radio - 9));
}

void TableEditScreen::ChooseGraphType() {
    DialogRequest& r = ctx_.app.dlg;
    std::int16_t* p = Column().params;
    // t holds the placement part. For example, t = 37 opens the vertical group at radio 15 (5 +
    // 10) and the horizontal group at radio 28 (2 + 26).
    const int t = p[2] % kColourStep;
    // GRtype is given two radio ranges, 10-25 and 26-28, each with its initial pick; the picks
    // come back in value and aux.
    r.mode = 6;
    r.param1 = 10;
    r.param2 = 25;
    r.param3 = std::clamp(t % kHorizontalStep + 10, 10, 25);
    r.value = r.param3;
    r.param4 = 26;
    r.param5 = 28;
    r.param6 = std::clamp(t / kHorizontalStep + 26, 26, 28);
    r.aux = r.param6;
    RunDialog(ctx_, "GRtype");
    const int vertical = std::clamp(r.value, 10, 25) - 10;
    const int horizontal = std::clamp(r.aux, 26, 28) - 26;
    // The colour is kept. Radios 15 and 28 give back vertical 5 and horizontal 2, which is
    // placement 37 again.
    p[2] = Word(p[2] / kColourStep * kColourStep + horizontal * kHorizontalStep + vertical);
}

void TableEditScreen::RunOtherChain() {
    ColumnDef& c = Column();
    const int kind = c.params[0];
    std::int16_t* p = c.params;
    // Kinds listed with a bare return have no OTHER parameters. Kinds not listed fall through to
    // the comparison or series chain.
    switch (kind) {
        case kColumnMath:
            ColumnMathChain(ctx_, c);
            return;
        case kOnBalanceVolume:
        case kPriceVolumeTrend:
        case kNotes:
        case kArmsIndex:
        case kAdvances:
        case kDeclines:
        case kAdvancingVolume:
        case kDecliningVolume:
        case kNegativeVolume:
        case kPositiveVolume:
            return;
        case kColumnChange:
        case kColumnChangePercent:
        case kColumnChangeVsAvg:
        case kColumnChangeLogic:
        case kColumnSummation:
            ColumnChangeChain(ctx_, c, kind);
            return;
        case kMomentum:
        case kRateOfChange:
        case kOscillator:
        case kStdDeviation:
            SourcePeriodChain(ctx_, c, kind);
            return;
        case kCommodityChannel:
        case kWvad:
        case kDirectionalMovement:
        case kPositiveDirectional:
        case kNegativeDirectional:
            // Two periods: the first is stored in p6 and the second in p3.
            p[6] = Word(PickPeriod(ctx_, "ValTime", p[6]));
            p[3] = Word(PickPeriod(ctx_, "ValTim2", p[3]));
            return;
        case kVolumeAccumulator:
        case kEaseOfMovement:
        case kRelativeStrength:
        case kWilderRsi:
        case kLaneStochastic:
            p[3] = Word(PickPeriod(ctx_, "ValTime", p[3]));
            return;
        default:
            if (TableOnly(kind))
                ComparisonChain(ctx_, c);
            else
                SeriesChain(ctx_, c, kind);
            return;
    }
}

}  // namespace zem
