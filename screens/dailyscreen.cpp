/*
 * Edits one day's close and volume for a group of up to 520 symbols in an owner-drawn list of 523
 * rows, framed by six buttons. CreateOrSize builds the controls and loads the group on its first
 * call and only moves them after that, so a resize keeps what was typed. Entries live in entries_
 * until WriteBack puts the changed ones into their records and stock files; NEXT GROUP, PREV GROUP
 * and EXIT call it, CANCEL does not. The list holds only empty strings, and every row is drawn
 * from RowText. Leave drops the filters and controls and switches to the analysis screen.
 */
#include "screens/dailyscreen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/chproc.h"
#include "app/dialogs.h"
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
// Index k is the label of button kNextGroup + k, in the same order as the ids 701 to 706.
constexpr const char* kLabels[6] = {"NEXT GROUP",  "PREV GROUP",   "CANCEL",
                                    "LOG TO DISK", "MODIFY VALUE", "EXIT"};
// The separator, the heading and the empty row are each 37 characters wide, the same width as the
// row that RowText formats, so the column borders line up.
constexpr char kSeparator[] = "*--------*-------------*------------*";
constexpr char kHeading[] = "| SYMBOL |    PRICE    |   VOLUME   |";
constexpr char kEmptyRow[] = "|        |             |            |";

// PREV GROUP and MODIFY VALUE are drawn dark blue; every other button is dark green.
bool BlueButton(int id) { return id == DailyScreen::kPrevGroup || id == DailyScreen::kModifyValue; }

}  // namespace

DailyScreen::DailyScreen(Context& ctx) : ctx_(ctx) {}
DailyScreen::~DailyScreen() = default;

// Uses the client width once the app knows it, else the store's draw width, and never goes below
// 630.
int DailyScreen::W() const {
    const int w = ctx_.app.clientRight > 0 ? ctx_.app.clientRight : ctx_.store.drawWidth;
    return std::max(w, 630);
}
// Unlike W, the height has no lower bound.
int DailyScreen::H() const {
    return ctx_.app.clientBottom > 0 ? ctx_.app.clientBottom : ctx_.store.drawHeight;
}

// The number of symbols from groupFirst onward, clamped to 0 through 520; for example, 1200 stocks
// with groupFirst 1040 give 160.
int DailyScreen::Symbols() const {
    const Store& st = ctx_.store;
    return std::clamp(st.stockCount - st.groupFirst, 0, kGroupSize);
}

int DailyScreen::Handle(Message& m) {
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
            // Keys reach the list handling only while the user's last action was in the list.
            if (focusArea == 2) ListKey(static_cast<int>(m.wParam));
            return kStay;
        case WM_COMMAND:
            return Command(static_cast<int>(m.wParam), HighWord(m.lParam));
        default:
            return kStay;
    }
}

// The layout is designed 450 units tall and scaled by h/450. With h = 450, bh = min(110, 70) = 70
// and pitch = (350 - 210)/2 + 70 = 140, so each column's buttons start at 90, 230 and 370 and end
// at 440, level with the list's span from 90 to 440.
int DailyScreen::CreateOrSize() {
    MainWindow& win = ctx_.win;
    const int w = W(), h = H(), cw = ctx_.app.charWidth;
    const int bh = std::min(h * 110 / 450, 70);
    const int pitch = (350 - 3 * bh) / 2 + bh;
    // The list is 41 characters wide and centred. The left buttons start at x = 10 and are at most
    // 28 characters wide; the right buttons start 10 past the list's right edge.
    const int leftWidth = std::min((w - 41 * cw) / 2 - 20, 28 * cw);
    const int rightX = (w + 41 * cw) / 2 + 10, rightWidth = (w - 41 * cw) / 2 - 20;
    for (int k = 0; k < 6; ++k) {
        const int row = k % 3;
        const QRect r = k < 3 ? QRect(10, (90 + row * pitch) * h / 450, leftWidth, bh)
                              : QRect(rightX, (90 + row * pitch) * h / 450, rightWidth, bh);
        // The first call creates the controls; later WM_CREATE or WM_SIZE messages only move them.
        if (controlsExist_)
            win.MoveControl(kNextGroup + k, r);
        else
            win.CreateButton(kNextGroup + k, kLabels[k], r);
    }
    const QRect listRect((w - 41 * cw) / 2, h * 90 / 450, 41 * cw, h * 350 / 450);
    if (controlsExist_) {
        win.MoveControl(kList, listRect);
    } else {
        ListBox* list = win.CreateList(kList, listRect, true, ctx_.app.lineHeight);
        // Keys that reach this router mark the list as the active area and go through ListKey.
        listKeys_ = std::make_unique<ListKeyRouter>([this](int key) {
            focusArea = 2;
            ListKey(key);
        });
        list->installEventFilter(listKeys_.get());
        filter_ = SubclassControls(ctx_, CHPROC7(), nav_);
        // The group is loaded only when the controls are created, so resizing never discards the
        // entries.
        LoadGroup();
    }
    // Every call restores 523 blank list items and selects row 3, the first symbol row after the
    // separator, heading and separator.
    FillList();
    currentRow_ = 3;
    if (ListBox* list = win.List(kList)) list->SetCurSel(currentRow_);
    win.Invalidate(true);
    controlsExist_ = true;
    return kStay;
}

// The stored values of the update day for the symbols of the group. The symbol the user came
// with stays the current one.
void DailyScreen::LoadGroup() {
    // SelectSymbol changes the current symbol, so it is saved here and restored at the end. A
    // symbol that cannot be selected keeps the zeroed Entry from fill. Symbol numbers start at 1:
    // group position p is symbol groupFirst + p + 1.
    Store& st = ctx_.store;
    const int current = st.currentSymbol;
    entries_.fill(Entry{});
    for (int p = 0; p < Symbols(); ++p) {
        Entry& e = entries_[static_cast<std::size_t>(p)];
        if (SelectSymbol(st, SelectMode::kLoad, st.groupFirst + p + 1) < 0) continue;
        const StockRecord& rec = *st.curRecord;
        e.volume = VolumeOf(rec, st.lastPos);
        e.close = CloseOf(rec, st.lastPos);
        std::memcpy(e.symbol, rec.symbol, kSymbolLength);
    }
    st.currentSymbol = current;
}

void DailyScreen::FillList() {
    ListBox* list = ctx_.win.List(kList);
    if (!list) return;
    list->ResetContent();
    for (int r = 0; r < kListRows; ++r) list->AddString(std::string());
}

std::string DailyScreen::RowText(int row) const {
    // Rows 0 to 2 are the frame. Rows past the group's symbols are empty; with 160 symbols, rows
    // 163 to 522 are empty.
    if (row == 0 || row == 2) return kSeparator;
    if (row == 1) return kHeading;
    const int p = row - 3;
    if (p < 0 || p >= Symbols()) return kEmptyRow;
    const Entry& e = entries_[static_cast<std::size_t>(p)];
    // The close is kept in hundredths, so 12345 prints as 0000123.45 before the leading zeros are
    // handled.
    std::string line =
        Formatted("|        | %7.7ld.%2.2ld  | %9.9ld  |", static_cast<long>(e.close / 100),
                  static_cast<long>(e.close % 100), static_cast<long>(e.volume));
    const std::string_view sym(e.symbol, strnlen(e.symbol, kSymbolLength));
    // Up to five characters are copied, stopping at the first blank, into column 3 of the symbol
    // cell; "ABCDEFG" shows as "ABCDE".
    const std::size_t n = std::min<std::size_t>({sym.find(' '), sym.size(), 5});
    line.replace(3, n, sym.substr(0, n));
    // A seven-digit whole part (a nine-digit entry) takes the blank before it, so the row keeps
    // its width and the volume its place.
    BlankLeadingZeros(line, 11, 6);
    // The volume's nine digits start at column 25, just as the price's whole part starts at column
    // 11.
    BlankLeadingZeros(line, 25, 8);
    return line;
}

void DailyScreen::Paint() {
    Store& st = ctx_.store;
    const int w = W(), h = H(), cw = ctx_.app.charWidth;
    // The three boxes take the band from 10 to 70 of the 450-unit height. The left box shows the
    // group's range; with groupFirst 520 and 700 stocks it reads 0521 to 0700.
    const int top = h * 10 / 450, bottom = h * 70 / 450;
    const int side = w / 2 - 14 * cw - 20;
    const CalendarDate date = DateOf(st, 0, st.sysDay, st.sysYear);
    DrawEntryBox(ctx_, 10, top, 10 + side, bottom, ctx_.app.darkBlue,
                 Formatted("SYMBOL : %4.4d", st.groupFirst + 1), 13,
                 Formatted("    TO : %4.4d", std::min(st.groupFirst + kGroupSize, st.stockCount)),
                 13);
    const int rightX = w / 2 + 14 * cw + 10;
    DrawEntryBox(ctx_, rightX, top, rightX + side, bottom, ctx_.app.darkBlue, "UPDATE DAY", 10,
                 Formatted("%2.2d/%2.2d/%2.2d", date.month, date.day, date.year), 8);
    DrawEntryBox(ctx_, w / 2 - 14 * cw, top, w / 2 + 14 * cw, bottom, ctx_.app.darkGreen,
                 "UPDATE STOCK DATA", 17, "ONE DAY", 7);
    // Each paint hands the keyboard focus back to the list.
    ctx_.win.SetFocusTo(kList);
}

void DailyScreen::DrawItemOf(const DrawItem& item) {
    if (item.ctlId == kList) {
        // List items carry no text of their own; each row's text comes from RowText by its index.
        DrawEntryRow(ctx_, item, ctx_.app.darkBlue, RowText(item.itemId));
        return;
    }
    // Any id outside the six buttons is ignored.
    const int k = item.ctlId - kNextGroup;
    if (k < 0 || k >= 6) return;
    DrawEntryButton(ctx_, item, BlueButton(item.ctlId) ? ctx_.app.darkBlue : ctx_.app.darkGreen,
                    kLabels[k]);
}

void DailyScreen::ListKey(int key) {
    // The lower limit given to RowAfterKey is stockCount + 3, capped at the last list row.
    const int end = std::min(ctx_.store.stockCount + 3, kListRows - 1);
    currentRow_ = RowAfterKey(currentRow_, key, end, 0, kListRows - 1);
    if (ListBox* list = ctx_.win.List(kList)) list->SetCurSel(currentRow_);
}

int DailyScreen::Command(int id, int notify) {
    Store& st = ctx_.store;
    switch (id) {
        case kList:
            // A selection change takes the list's current row, ignoring -1, which means nothing is
            // selected.
            focusArea = 2;
            if (notify == LBN_SELCHANGE) {
                if (ListBox* list = ctx_.win.List(kList); list && list->GetCurSel() >= 0)
                    currentRow_ = list->GetCurSel();
            }
            return kStay;
        case kNextGroup:
        case kPrevGroup:
            focusArea = 1;
            // The group moves only after every changed entry has been written. A failed write
            // keeps both the group and its entries.
            if (WriteBack()) ChangeGroup(id == kNextGroup ? 1 : -1);
            ctx_.win.SetFocusTo(id);
            return kStay;
        case kCancel:
            focusArea = 1;
            return Leave(false);
        case kLogToDisk:
            focusArea = 3;
            LogToDisk();
            return kStay;
        case kModifyValue:
            focusArea = 3;
            // Modification is allowed only in data mode kModeR.
            if (st.dataMode != kModeR) {
                ctx_.ui.MessageBox(&ctx_.win, "Data Modification Not Available", kCaption,
                                   MB_OK | MB_ICONHAND);
                ctx_.win.SetFocusTo(kModifyValue);
                return kStay;
            }
            EntryLoop();
            return kStay;
        case kExit:
            focusArea = 3;
            // EXIT writes back first, and a failed write keeps the screen open. CANCEL, above,
            // leaves without writing.
            return Leave(true);
        default:
            return kStay;
    }
}

void DailyScreen::ChangeGroup(int direction) {
    Store& st = ctx_.store;
    const bool next = direction > 0;
    // Forward needs symbols beyond the group, and backward needs groupFirst > 0. The message
    // appears only when every stock fits in the first group.
    const bool can = next ? st.groupFirst + kGroupSize < st.stockCount : st.groupFirst > 0;
    if (!can) {
        if (kGroupSize > st.stockCount)
            ctx_.ui.MessageBox(&ctx_.win, "All Stocks Are In First Group", kCaption,
                               MB_OK | MB_ICONHAND);
        return;
    }
    // Going back is clamped at 0. For example, groupFirst 1040 with 1200 stocks can go back to 520
    // but cannot go forward.
    st.groupFirst = next ? st.groupFirst + kGroupSize : std::max(st.groupFirst - kGroupSize, 0);
    LoadGroup();
    FillList();
    currentRow_ = 3;
    if (ListBox* list = ctx_.win.List(kList)) list->SetCurSel(currentRow_);
    ctx_.win.Invalidate(true);
}

// Writes the entries opened since the last write-back into their records and stock files. A
// file that cannot be written keeps its entry (and the record its old day), and the group stays,
// so nothing typed is lost; false then.
bool DailyScreen::WriteBack() {
    Store& st = ctx_.store;
    // Nothing was typed since the last write-back, so there is nothing to do.
    if (!st.dataChanged) return true;
    const int current = st.currentSymbol;
    bool allWritten = true;
    for (int p = 0; p < Symbols(); ++p) {
        Entry& e = entries_[static_cast<std::size_t>(p)];
        if (!e.changed) continue;
        const int n = st.groupFirst + p + 1;
        if (SelectSymbol(st, SelectMode::kLoad, n) < 0) continue;
        StockRecord& rec = *st.curRecord;
        // The copy lets the in-memory record be restored if its stock file cannot be written. The
        // loop then stops, so this entry and any later changed entries stay marked.
        const StockRecord before = rec;
        // Values are clamped to the largest storable close and volume before being put into the
        // lastPos slot.
        SetDay(rec, st.lastPos, std::min(e.close, kStoredCloseMax),
               std::min(e.volume, kStoredVolumeMax));
        if (!WriteSymbolFile(ctx_, n)) {
            rec = before;
            allWritten = false;
            break;
        }
        StoreRecord(st, n);
        e.changed = false;
    }
    st.currentSymbol = current;
    // dataChanged is cleared only when no write failed.
    if (allWritten) st.dataChanged = 0;
    return allWritten;
}

void DailyScreen::LogToDisk() {
    Store& st = ctx_.store;
    // With logging disabled, the button silently does nothing.
    if (!st.logEnabled) return;
    const int current = st.currentSymbol;
    std::string text =
        "\n\nSYMBOL      VOLUME     CLOSE  COMPANY NAME       "
        "\n------      ------     -----  -------------------";
    // The log covers every stock, not only the shown group, and it reads the stored records.
    // Entries that have not been written back yet do not appear in it.
    for (int n = 1; n <= st.stockCount; ++n) {
        if (SelectSymbol(st, SelectMode::kLoad, n) < 0) continue;
        const StockRecord& rec = *st.curRecord;
        text += Formatted("\n %.7s %9ld %6ld.%2.2ld  %.19s", rec.symbol,
                          static_cast<long>(rec.volCents[st.lastPos] / 100),
                          static_cast<long>(rec.closeWhole[st.lastPos]),
                          static_cast<long>(rec.volCents[st.lastPos] % 100), rec.name);
    }
    st.currentSymbol = current;
    if (!AppendLog(st, text)) {
        ctx_.ui.MessageBox(&ctx_.win,
                           Formatted("Write Failed For Log File : %s", LogPath(st).c_str()),
                           kCaption, MB_OK | MB_ICONHAND);
    } else {
        ctx_.ui.MessageBox(&ctx_.win, "Daily Data Logged To Disk Log File", kCaption,
                           MB_OK | MB_ICONHAND);
    }
    // Both outcomes end with a message box and return the focus to LOG TO DISK.
    ctx_.win.SetFocusTo(kLogToDisk);
}

void DailyScreen::EntryLoop() {
    // Row r holds symbol groupFirst + r - 2. "<" moves up until row 3. ">" moves down while row r
    // + 1 still has a symbol; for example, with groupFirst 0 and 5 stocks, row 7 (symbol 5) stops
    // the walk.
    int row = currentRow_;
    for (;;) {
        int step = 0;
        if (!EnterRow(row, step)) break;
        if (step < 0 && row > 3) {
            row -= 1;
        } else if (step > 0 && ctx_.store.groupFirst + row - 2 < ctx_.store.stockCount) {
            row += 1;
        } else {
            // Only OK hands the focus back to the list. A refused entry or the edge of the list
            // ends the walk as it stands.
            if (step == 0) ctx_.win.SetFocusTo(kList);
            break;
        }
    }
}

// One StdValue dialog for the row's symbol. step: -1 "<", +1 ">", 0 OK. False when the row has
// no symbol or the entry was refused.
bool DailyScreen::EnterRow(int row, int& step) {
    Store& st = ctx_.store;
    const int p = row - 3;
    if (p < 0 || p >= Symbols()) return false;
    Entry& e = entries_[static_cast<std::size_t>(p)];
    const int n = st.groupFirst + row - 2;
    DialogRequest& r = ctx_.app.dlg;
    r.textBuf3 = Formatted("Symbol %4.4d : %.7s", n, e.symbol);
    r.textBuf = PriceEntryText(e.close);
    r.textBuf2 = Formatted("%9.9ld", static_cast<long>(e.volume));
    // Set to 2 before the dialog; afterwards 1 means "<", 3 means ">", and any other value counts
    // as OK.
    r.value = 2;
    RunTextEntry(ctx_, "StdValue", 254, 10, 10);
    const auto close = ReadPrice(r.textBuf, INT32_MAX);
    const auto volume = ReadVolume(r.textBuf2);
    // The price is checked first, so the message names the price whenever both fields are bad.
    if (!close || !volume) {
        ctx_.ui.MessageBox(&ctx_.win, close ? "Invalid Volume" : "Invalid Price", kCaption,
                           MB_OK | MB_ICONHAND);
        return false;
    }
    e.close = *close;
    e.volume = *volume;
    // Marking the entry and the store lets WriteBack find it when the group is left.
    e.changed = true;
    st.dataChanged = 1;
    currentRow_ = row;
    if (ListBox* list = ctx_.win.List(kList)) {
        list->SetCurSel(row);
        list->viewport()->update();
    }
    step = r.value == 1 ? -1 : r.value == 3 ? 1 : 0;
    return true;
}

int DailyScreen::Leave(bool writeBack) {
    // A failed write-back keeps the screen and the typed values.
    if (writeBack && !WriteBack()) return kStay;
    // The filters are dropped before the controls are destroyed. Clearing controlsExist_ makes the
    // next visit build the controls anew.
    filter_.reset();
    listKeys_.reset();
    ctx_.win.DestroyControl(kList);
    for (int id = kNextGroup; id <= kExit; ++id) ctx_.win.DestroyControl(id);
    controlsExist_ = false;
    ctx_.app.screenId = ScreenAnalysis;
    return kEnterNewScreen;
}

}  // namespace zem
