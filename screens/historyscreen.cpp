/*
 * Shows two years of one symbol's daily closes and volumes as an owner-drawn list between two
 * columns of four buttons, and lets the user edit them. LoadRows copies the record's days into the
 * scratch arrays closes_ and volumes_. Rows are drawn from those arrays on every WM_DRAWITEM, and
 * value edits, splits and distributions change only the arrays and set edited_. WriteBack is the
 * one path back into the record and its stock file. It runs before stepping to another symbol,
 * before most menu commands and on Exit, while Cancel drops the edits. focusArea and focusRow
 * remember which control gets the focus on each paint.
 */
#include "screens/historyscreen.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "app/chproc.h"
#include "app/dialogs.h"
#include "import/csvimport.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/keys.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "screens/digitstring.h"
#include "screens/entryparts.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/dayadjust.h"
#include "store/log.h"
#include "store/store.h"

namespace zem {

namespace {
// The order matches the control ids: button k is created, drawn and destroyed as kNextSymbol + k,
// the first four in the left column and the rest in the right.
constexpr const char* kLabels[8] = {"NEXT SYMBOL",  "PREV SYMBOL", "LOG TO DISK",  "CANCEL",
                                    "MODIFY VALUE", "SPLIT",       "DISTRIBUTION", "EXIT"};
// The 45-character frame of rows 0 and 2; its columns fix the widths the data rows are formatted
// to.
constexpr char kSeparator[] = "*-----*----------*-------------*------------*";
constexpr char kHeading[] = "| DAY |   DATE   |    PRICE    |   VOLUME   |";

// The second and fourth buttons of each column are dark blue, the others dark green.
bool BlueButton(int id) {
    return id == HistoryScreen::kPrevSymbol || id == HistoryScreen::kCancel ||
           id == HistoryScreen::kSplit || id == HistoryScreen::kExit;
}

}  // namespace

HistoryScreen::HistoryScreen(Context& ctx) : ctx_(ctx) {}
HistoryScreen::~HistoryScreen() = default;

int HistoryScreen::W() const {
    // Falls back to the store's drawing width while clientRight is 0 or less. The width never goes
    // below 630, so the layout keeps room for the list and both button columns.
    const int w = ctx_.app.clientRight > 0 ? ctx_.app.clientRight : ctx_.store.drawWidth;
    return std::max(w, 630);
}
int HistoryScreen::H() const {
    // Unlike the width, the height has no floor.
    return ctx_.app.clientBottom > 0 ? ctx_.app.clientBottom : ctx_.store.drawHeight;
}

int HistoryScreen::DayIndexOf(int p) const { return DayIndexOfRow(ctx_.store, p); }

// The trading year of a day: the SystemDate's year up to lastPos in its half of the ring, two
// years back past it, the year before in the other half.
std::string HistoryScreen::DateText(int p) {
    Store& st = ctx_.store;
    const int d = DayIndexOf(p);
    // sameHalf tells whether d and lastPos lie in the same half of the day ring.
    const bool sameHalf = (d < kYearDays) == (st.lastPos < kYearDays);
    const int year = sameHalf ? (d <= st.lastPos ? st.sysYear : YearPlus(st.sysYear, -2))
                              : YearPlus(st.sysYear, -1);
    // Only the position within the year, d modulo kYearDays, goes to DateOf.
    const CalendarDate date = DateOf(st, 0, d % kYearDays, year);
    return Formatted("%2.2d/%2.2d/%2.2d", date.month, date.day, date.year);
}

int HistoryScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
        case WM_SIZE:
            return CreateOrSize();
        case WM_PAINT:
            Paint();
            return kStay;
        case WM_DRAWITEM:
            if (m.item) DrawItemOf(*m.item);
            return kStay;
        case WM_KEYDOWN:
            // Keys move the row only while the list holds the focus area.
            if (focusArea == 2) ListKey(static_cast<int>(m.wParam));
            return kStay;
        case WM_COMMAND:
            // The high word of lParam carries the notification code, which the list's selection
            // changes use.
            return Command(static_cast<int>(m.wParam), HighWord(m.lParam));
        default:
            return kStay;
    }
}

int HistoryScreen::CreateOrSize() {
    MainWindow& win = ctx_.win;
    const int w = W(), h = H(), cw = ctx_.app.charWidth;
    // The layout uses a 450-unit design height scaled to h. Buttons fill the room beside the
    // 48-character list, up to 42 characters wide. Example: with h of 450 the four button rows sit
    // at y 90, 188, 286 and 384, each 55 high.
    const int bw = std::min(w / 2 - 24 * cw - 20, 42 * cw), bh = h * 55 / 450;
    for (int k = 0; k < 8; ++k) {
        const int x = k < 4 ? 10 : w / 2 + 24 * cw + 10;
        const QRect r(x, (98 * (k % 4) + 90) * h / 450, bw, bh);
        // The first call creates the controls; later calls only move them.
        if (controlsExist_)
            win.MoveControl(kNextSymbol + k, r);
        else
            win.CreateButton(kNextSymbol + k, kLabels[k], r);
    }
    const QRect listRect(w / 2 - 24 * cw, h * 90 / 450, 48 * cw, h * 350 / 450);
    if (controlsExist_) {
        win.MoveControl(kList, listRect);
    } else {
        ListBox* list = win.CreateList(kList, listRect, true, ctx_.app.lineHeight);
        // The router hands a moving key to ListKey and marks the list as the focus area, so the
        // list never pages or walks on its own.
        listKeys_ = std::make_unique<ListKeyRouter>([this](int key) {
            focusArea = 2;
            ListKey(key);
        });
        // The router is installed before SubclassControls adds its filter, so the CHPROC filter
        // still runs first on each key.
        list->installEventFilter(listKeys_.get());
        filter_ = SubclassControls(ctx_, CHPROC6(), nav_);
        // Rows are loaded only on creation, so a resize keeps unsaved edits.
        LoadRows();
    }
    // Runs on every create and resize, so the selection returns to the top or bottom row that
    // listAtEnd chose.
    FillList();
    controlsExist_ = true;
    win.Invalidate(true);
    return kStay;
}

void HistoryScreen::LoadRows() {
    Store& st = ctx_.store;
    // The arrays are cleared first, so a symbol that fails to load shows zero days, and edited_
    // ends up false either way.
    closes_.fill(0);
    volumes_.fill(0);
    edited_ = false;
    if (SelectSymbol(st, SelectMode::kLoad, st.currentSymbol) < 0) return;
    const StockRecord& rec = *st.curRecord;
    for (int p = 0; p < kDays; ++p) {
        closes_[static_cast<std::size_t>(p)] = CloseOf(rec, DayIndexOf(p));
        volumes_[static_cast<std::size_t>(p)] = VolumeOf(rec, DayIndexOf(p));
    }
}

void HistoryScreen::FillList() {
    ListBox* list = ctx_.win.List(kList);
    if (!list) return;
    list->ResetContent();
    // The strings stay empty: RowText supplies each row's text when it is drawn, and these entries
    // only give the list its row count.
    for (int r = 0; r < kListRows; ++r) list->AddString(std::string());
    SelectRow(listAtEnd ? kListRows - 1 : 0);
}

void HistoryScreen::SelectRow(int row) {
    currentRow_ = std::clamp(row, 0, kListRows - 1);
    if (ListBox* list = ctx_.win.List(kList)) {
        list->SetCurSel(currentRow_);
        // The repaint makes the frame of the newly selected row show even when the list lacks the
        // focus.
        list->viewport()->update();
    }
}

std::string HistoryScreen::RowText(int row) {
    if (row == 0 || row == 2) return kSeparator;
    if (row == 1) return kHeading;
    // Rows 0 to 2 are the frame and heading, so row 3 shows day position 0.
    const int p = row - 3;
    if (p < 0 || p >= kDays) return std::string();
    const std::int32_t c = closes_[static_cast<std::size_t>(p)];
    std::string line =
        Formatted("| %3.3d | %s | %7.7ld.%2.2ld  | %9.9ld  |", DayIndexOf(p) + 1,
                  DateText(p).c_str(), static_cast<long>(c / 100), static_cast<long>(c % 100),
                  static_cast<long>(volumes_[static_cast<std::size_t>(p)]));
    // A seven-digit whole part (a nine-digit entry) takes the blank before it, so the row keeps
    // its width and the volume its place.
    BlankLeadingZeros(line, 19, 6);
    // After the 8-character date, price digits start at offset 19 and volume digits at 33. At most
    // 6 of the 7 price digits and 8 of the 9 volume digits are blanked, so a close of 50 reads
    // "0.50" and a zero volume reads "0".
    BlankLeadingZeros(line, 33, 8);
    return line;
}

void HistoryScreen::Paint() {
    Store& st = ctx_.store;
    // The name-only select supplies the search key shown in both side boxes.
    SelectSymbol(st, SelectMode::kNameOnly, st.currentSymbol);
    const int w = W(), h = H(), cw = ctx_.app.charWidth;
    const int top = h * 10 / 450, bottom = h * 70 / 450;
    // The side boxes fill the room to the left and right of the 28-character centre box.
    const int side = w / 2 - 14 * cw - 20;
    const std::string line1 = Formatted("SYMBOL : %4.4d", st.currentSymbol);
    const std::string line2 = Formatted("NAME : %-7.7s     ", std::string(SearchKey(st)).c_str());
    DrawEntryBox(ctx_, 10, top, 10 + side, bottom, ctx_.app.darkBlue, line1, 13, line2, 12);
    const int rightX = w / 2 + 14 * cw + 10;
    DrawEntryBox(ctx_, rightX, top, rightX + side, bottom, ctx_.app.darkBlue, line1, 13, line2, 12);
    DrawEntryBox(ctx_, w / 2 - 14 * cw, top, w / 2 + 14 * cw, bottom, ctx_.app.darkGreen,
                 "UPDATE STOCK DATA", 17, "TWO YEARS", 9);
    // Focus area 2 is the list, 3 is the right column and any other value is the left column;
    // within a column, focusRow picks the button.
    if (focusArea == 2)
        ctx_.win.SetFocusTo(kList);
    else
        ctx_.win.SetFocusTo((focusArea == 3 ? kModifyValue : kNextSymbol) + focusRow);
}

void HistoryScreen::DrawItemOf(const DrawItem& item) {
    if (item.ctlId == kList) {
        DrawEntryRow(ctx_, item, ctx_.app.darkBlue, RowText(item.itemId));
        return;
    }
    // Control ids outside the eight buttons draw nothing.
    const int k = item.ctlId - kNextSymbol;
    if (k < 0 || k >= 8) return;
    DrawEntryButton(ctx_, item, BlueButton(item.ctlId) ? ctx_.app.darkBlue : ctx_.app.darkGreen,
                    kLabels[k]);
}

void HistoryScreen::ListKey(int key) {
    // End goes to the last row, and the result always stays within the list.
    SelectRow(RowAfterKey(currentRow_, key, kListRows - 1, 0, kListRows - 1));
}

int HistoryScreen::Command(int id, int notify) {
    if (id >= kMenuTop && id <= kMenuImportCsv) return MenuCommand(id);
    switch (id) {
        case kList:
            focusArea = 2;
            // A selection change made in the list itself, such as a click, is copied into
            // currentRow_, so later edits use that row.
            if (notify == LBN_SELCHANGE) {
                if (ListBox* list = ctx_.win.List(kList); list && list->GetCurSel() >= 0)
                    currentRow_ = list->GetCurSel();
            }
            return kStay;
        case kNextSymbol:
        case kPrevSymbol:
            focusArea = 1;
            focusRow = id == kNextSymbol ? 0 : 1;
            // A failed write keeps the current symbol and its edits.
            if (WriteBack()) StepSymbol(id == kNextSymbol ? 1 : -1);
            return kStay;
        case kLogToDisk:
            focusArea = 1;
            focusRow = 2;
            LogToDisk();
            return kStay;
        case kCancel:
            // Cancel leaves without writing, so the scratch edits are dropped.
            return Leave(false);
        case kExit:
            return Leave(true);
        case kModifyValue:
            focusArea = 3;
            // Each edit command works only in data mode R; otherwise Modifiable shows the refusal.
            if (Modifiable()) ModifyValue();
            return kStay;
        case kSplit:
            focusArea = 3;
            focusRow = 1;
            if (Modifiable()) Split();
            return kStay;
        case kDistribution:
            focusArea = 3;
            focusRow = 2;
            if (Modifiable()) Distribution();
            return kStay;
        default:
            return kStay;
    }
}

int HistoryScreen::MenuCommand(int id) {
    if (id == kMenuExit) return Leave(true);
    // Every menu command except exit first writes pending edits back, and a failed write cancels
    // the command.
    if (!WriteBack()) return kStay;
    switch (id) {
        case kMenuTop:
            // listAtEnd is kept so that later fills of the list start at the same end.
            listAtEnd = 0;
            SelectRow(0);
            break;
        case kMenuBottom:
            listAtEnd = 1;
            SelectRow(kListRows - 1);
            break;
        case kMenuPgUp:
            ListKey(VK_PRIOR);
            break;
        case kMenuPgDn:
            ListKey(VK_NEXT);
            break;
        case kMenuUp:
            ListKey(VK_UP);
            break;
        case kMenuDown:
            ListKey(VK_DOWN);
            break;
        case kMenuImportCsv:
            if (Modifiable()) ImportCsv();
            break;
        default:
            break;
    }
    ctx_.win.Invalidate(true);
    return kStay;
}

// Writes the rows into the record and its stock file when they were edited. Only days whose
// values changed are stored (capped at what a record keeps), so an untouched day keeps its
// exact value. A file that cannot be written leaves the record as it was and the rows as they
// are, and the symbol is not left: false then.
bool HistoryScreen::WriteBack() {
    Store& st = ctx_.store;
    // Nothing is written when no edit was made or the store holds no change.
    if (!edited_ || !st.dataChanged) return true;
    const int symbol = st.currentSymbol;
    // A symbol that cannot be loaded counts as success, and nothing is written.
    if (SelectSymbol(st, SelectMode::kLoad, symbol) < 0) return true;
    StockRecord& rec = *st.curRecord;
    // The copy lets the record be restored when the file write fails.
    const StockRecord before = rec;
    for (int p = 0; p < kDays; ++p) {
        const int d = DayIndexOf(p);
        const std::int32_t c = closes_[static_cast<std::size_t>(p)];
        const std::int32_t v = volumes_[static_cast<std::size_t>(p)];
        if (c == CloseOf(rec, d) && v == VolumeOf(rec, d)) continue;
        // Values above what a record keeps are stored at kStoredCloseMax and kStoredVolumeMax,
        // while the scratch arrays keep the larger values.
        SetDay(rec, d, std::min(c, kStoredCloseMax), std::min(v, kStoredVolumeMax));
    }
    if (!WriteSymbolFile(ctx_, symbol)) {
        rec = before;
        return false;
    }
    // The record is stored only after its file was written; then both change flags are cleared.
    StoreRecord(st, symbol);
    st.dataChanged = 0;
    edited_ = false;
    return true;
}

void HistoryScreen::StepSymbol(int delta) {
    Store& st = ctx_.store;
    st.currentSymbol += delta;
    // The load wraps past either end: above the last symbol to the index, below it to the last.
    SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
    // Loading the new symbol's rows also clears edited_.
    LoadRows();
    FillList();
    ctx_.win.Invalidate(true);
}

void HistoryScreen::LogToDisk() {
    Store& st = ctx_.store;
    // With logging disabled, nothing is written and no message appears.
    if (!st.logEnabled) return;
    SelectSymbol(st, SelectMode::kNameOnly, st.currentSymbol);
    std::string text = Formatted("\n\n\n STOCK %4.4d : %-7.7s\n", st.currentSymbol,
                                 std::string(SearchKey(st)).c_str());
    text += "\n DAY    DATE       PRICE     VOLUME ";
    text += "\n ---  --------    -------   --------";
    // The log takes the scratch values, so unsaved edits appear in it as shown on screen.
    for (int p = 0; p < kDays; ++p) {
        const std::int32_t c = closes_[static_cast<std::size_t>(p)];
        text += Formatted("\n %3.3d  %s %6ld.%2.2ld  %9ld ", DayIndexOf(p) + 1, DateText(p).c_str(),
                          static_cast<long>(c / 100), static_cast<long>(c % 100),
                          static_cast<long>(volumes_[static_cast<std::size_t>(p)]));
    }
    if (AppendLog(st, text))
        ctx_.ui.MessageBox(&ctx_.win, "Historical Data Logged To Disk Log File", kCaption,
                           MB_OK | MB_ICONHAND);
    else
        ctx_.ui.MessageBox(&ctx_.win,
                           Formatted("Write Failed For Log File : %s", LogPath(st).c_str()),
                           kCaption, MB_OK | MB_ICONHAND);
    // After the message box, the focus returns to the log button.
    ctx_.win.SetFocusTo(kLogToDisk);
}

// A CSV file's days for the current symbol, through the import of `zem import`: the rows are
// read again from the record afterwards, and the same report is shown in a message box.
void HistoryScreen::ImportCsv() {
    Store& st = ctx_.store;
    const int symbol = st.currentSymbol;
    // Symbol 0 and below is the index average.
    if (symbol <= 0) {
        ctx_.ui.MessageBox(&ctx_.win, "The Index Average Is Computed, Not Imported", kCaption,
                           MB_OK | MB_ICONHAND);
        return;
    }
    const std::string path = ctx_.ui.OpenFileName(&ctx_.win, "Import CSV File",
                                                  "CSV files (*.csv *.CSV);;All files (*)");
    if (path.empty()) return;
    csvimport::ImportOptions options;
    options.symbol = symbol;
    const csvimport::ImportResult result = csvimport::ImportCsvFiles(st, {path}, options, nullptr);
    // After the import, currentSymbol is set back and the record reloaded, and LoadRows replaces
    // the scratch rows with what was imported.
    st.currentSymbol = symbol;
    SelectSymbol(st, SelectMode::kLoad, symbol);
    LoadRows();
    FillList();
    std::string text;
    for (const std::string& line : csvimport::ReportLines(result)) text += line + "\n";
    constexpr std::size_t kShownMessages = 12;  // a message box holds no more
    for (std::size_t i = 0; i < result.messages.size() && i < kShownMessages; ++i)
        text += (text.empty() ? "" : "\n") + result.messages[i];
    if (result.messages.size() > kShownMessages)
        text += "\n(" + std::to_string(result.messages.size() - kShownMessages) +
                " more lines not shown)";
    // Even an empty report still gets a message.
    if (text.empty()) text = "Nothing Imported";
    ctx_.ui.MessageBox(&ctx_.win, text, kCaption, MB_OK | MB_ICONHAND);
    ctx_.win.Invalidate(true);
}

bool HistoryScreen::Modifiable() {
    if (ctx_.store.dataMode == kModeR) return true;
    ctx_.ui.MessageBox(&ctx_.win, "Data Modification Not Available", kCaption, MB_OK | MB_ICONHAND);
    return false;
}

void HistoryScreen::ModifyValue() {
    Store& st = ctx_.store;
    DialogRequest& r = ctx_.app.dlg;
    int row = currentRow_;
    // One dialog opens per row, and the loop runs only on data rows. After each accepted entry,
    // r.value decides the next step: 1 moves up a row, but not above row 3; 3 moves down a row,
    // but not past the last; any other value ends the loop. r.value is set to 2 before each
    // dialog.
    while (row >= 3 && row < kListRows) {
        const int p = row - 3;
        std::int32_t& close = closes_[static_cast<std::size_t>(p)];
        std::int32_t& volume = volumes_[static_cast<std::size_t>(p)];
        r.textBuf = PriceEntryText(close);
        r.textBuf2 = Formatted("%9.9ld", static_cast<long>(volume));
        r.textBuf3 = Formatted("%s  (Day %3.3d)", DateText(p).c_str(), DayIndexOf(p) + 1);
        r.value = 2;
        RunTextEntry(ctx_, "StkValue", 252, 10, 10);
        const auto c = ReadPrice(r.textBuf, INT32_MAX);
        const auto v = ReadVolume(r.textBuf2);
        // An invalid entry stops the loop, and rows accepted earlier in it keep their new values.
        if (!c || !v) {
            ctx_.ui.MessageBox(&ctx_.win, c ? "Invalid Volume" : "Invalid Price", kCaption,
                               MB_OK | MB_ICONHAND);
            return;
        }
        close = *c;
        volume = *v;
        edited_ = true;
        st.dataChanged = 1;
        // The list's selection follows the row just edited.
        SelectRow(row);
        if (r.value == 1 && row > 3)
            --row;
        else if (r.value == 3 && row < kListRows - 1)
            ++row;
        else
            break;
    }
    ctx_.win.SetFocusTo(kList);
}

// Appends a line naming the search key and counting the capped closes and volumes.
void HistoryScreen::LogCapped(const char* what, int closes, int volumes) {
    Store& st = ctx_.store;
    SelectSymbol(st, SelectMode::kNameOnly, st.currentSymbol);
    (void)AppendLog(st, Formatted("\n*** %s Of %.7s Capped %d Closes At 9999.99 And %d Volumes At "
                                  "9999999",
                                  what, std::string(SearchKey(st)).c_str(), closes, volumes));
}

void HistoryScreen::Split() {
    DialogRequest& r = ctx_.app.dlg;
    // The dialog opens on two new shares for one old share.
    r.textBuf = "02";
    r.textBuf2 = "01";
    r.textBuf3 = ChangedDays();
    RunTextEntry(ctx_, "StkSplit", 251, 3, 3);
    const auto newShares = ReadShares(r.textBuf);
    const auto oldShares = ReadShares(r.textBuf2);
    if (!newShares || !oldShares) {
        ctx_.ui.MessageBox(&ctx_.win, "Invalid Split", kCaption, MB_OK | MB_ICONHAND);
        return;
    }
    // The split covers day positions up to the current row's. On a heading row that position is
    // negative, and ChangedDays reads "No Day Is Changed".
    const AdjustCount n = ApplySplit(closes_, volumes_, currentRow_ - 3, *newShares, *oldShares);
    // Only a split that capped values writes a log line.
    if (n.Capped()) LogCapped("Split", n.closesCapped, n.volumesCapped);
    edited_ = true;
    ctx_.store.dataChanged = 1;
    RedrawRows();
}

void HistoryScreen::Distribution() {
    DialogRequest& r = ctx_.app.dlg;
    // The amount field opens at 5.00.
    r.textBuf = Formatted("%6.6ld.%2.2ld", 5L, 0L);
    r.textBuf3 = ChangedDays();
    RunTextEntry(ctx_, "StkDist", 211, 10);
    const auto amount = ReadPrice(r.textBuf, INT32_MAX);
    if (!amount) {
        ctx_.ui.MessageBox(&ctx_.win, "Invalid Distribution", kCaption, MB_OK | MB_ICONHAND);
        return;
    }
    // Only closes change; volumes keep their values.
    ApplyDistribution(closes_, currentRow_ - 3, *amount);
    edited_ = true;
    ctx_.store.dataChanged = 1;
    RedrawRows();
}

// The days a split or a distribution changes: the oldest day up to the current row's.
std::string HistoryScreen::ChangedDays() {
    if (currentRow_ < 3) return "No Day Is Changed";
    return Formatted("From %s To %s", DateText(0).c_str(), DateText(currentRow_ - 3).c_str());
}

// The rows are drawn from the scratch days: a repaint shows the new values, and the list stays
// where the user left it.
void HistoryScreen::RedrawRows() {
    if (ListBox* list = ctx_.win.List(kList)) list->viewport()->update();
}

int HistoryScreen::Leave(bool writeBack) {
    // When Exit's write fails, the screen stays.
    if (writeBack && !WriteBack()) return kStay;
    if (!writeBack) edited_ = false;
    // The next paint focuses the fourth button of the right column.
    focusArea = 3;
    focusRow = 3;
    // The filter and key router are released before the list and buttons are destroyed.
    filter_.reset();
    listKeys_.reset();
    ctx_.win.DestroyControl(kList);
    for (int id = kNextSymbol; id <= kExit; ++id) ctx_.win.DestroyControl(id);
    controlsExist_ = false;
    // Control returns to the analysis screen.
    ctx_.app.screenId = ScreenAnalysis;
    return kEnterNewScreen;
}

}  // namespace zem
