/*
 * Shows the current table computed over either a group of symbols or a run of days.
 * ComputeTableView fills view_, and Paint draws one page of it: three header lines per column, a
 * label per row and three statistics rows at the end. Keys and letters map onto the same command
 * ids, and Command changes the page position, the symbol or the group and sets viewAction before
 * forcing a repaint. viewAction and computed_ decide whether the next paint recomputes or only
 * redraws, and a log request makes that paint also append the table text to the log. Leaving
 * resets the position and returns to the analysis screen.
 */
#include "screens/tableviewscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "engine/engine.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "store/access.h"
#include "store/log.h"
#include "store/store.h"

namespace zem {

namespace {

// The window background between screens (the gray stock brush).
const QColor kGrayBrush(192, 192, 192);

constexpr int kCellChars = 9;     // a value, a header word, a rule under the headers
constexpr int kColumnChars = 13;  // the pitch of the value columns, in characters
constexpr int kHeaderLines = 3;
constexpr int kStatisticsRows = 3;  // AVG, MIN and MAX under the rows

// Pads with blanks or cuts the text to exactly width characters.
std::string Fixed(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

// Never below 1, so paging always moves.
int TableViewScreen::textRows() const { return std::max(1, ctx_.app.textRows); }

int TableViewScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
            // Entering lays the grid out for the window as it is, so the first page is right
            // before the window is ever resized.
            LayOut();
            // Each entry starts at the first group of symbols.
            ctx_.store.groupFirst = 0;
            return Create();
        case WM_SIZE:
            // A new size re-lays the grid and recomputes; the group being looked at stays.
            LayOut();
            firstRow = std::min(firstRow, ctx_.app.textRows);
            firstColumn = std::min(firstColumn, columnsPerPage);
            viewAction = kComputeAndDraw;
            return Create();
        case WM_PAINT:
            return Paint();
        case WM_KEYDOWN:
            return Key(static_cast<int>(m.wParam));
        case WM_CHAR:
            return Char(static_cast<int>(m.wParam));
        case WM_COMMAND:
            return Command(static_cast<int>(m.wParam));
        default:
            return kStay;
    }
}

// Clears computed_, so the first paint after creating or resizing computes the view.
int TableViewScreen::Create() {
    computed_ = false;
    ctx_.win.SetBackground(ctx_.app.darkBlue);
    ctx_.win.SetFocusTo(-1);
    ctx_.win.Invalidate(true);
    return kStay;
}

void TableViewScreen::LayOut() {
    const App& app = ctx_.app;
    const int lineStep = std::max(1, app.lineHeight + 1);
    const int columnWidth = std::max(1, kColumnChars * app.charWidth);
    // Five lines are kept for the headers and margins. Example: client height 500 with lineHeight
    // 15 gives 500 / 16 - 5 = 26 rows.
    ctx_.app.textRows = std::max(1, ctx_.win.ClientHeight() / lineStep - 5);
    // One column slot holds the row labels. Width 800 with charWidth 8 gives 800 / 104 = 7 slots
    // and so 6 value columns; there is always at least 1.
    columnsPerPage = std::max(2, ctx_.win.ClientWidth() / columnWidth) - 1;
}

int TableViewScreen::ColumnX(int column, int first) const {
    // Slot 0 is the label column, so with charWidth 8 the first shown value column starts at 104 +
    // 13 = 117.
    return (column - first + 1) * kColumnChars * ctx_.app.charWidth + 13;
}

int TableViewScreen::RowY(int row, int first) const {
    // Rows start below the three header lines and the rule, with one extra pixel per row to match
    // the line step in LayOut.
    return (row - first + 4) * ctx_.app.lineHeight + (row - first) + 5;
}

int TableViewScreen::Paint() {
    // Without an engine nothing is drawn.
    if (ctx_.engine == nullptr) return kStay;
    Store& st = ctx_.store;
    Engine& eng = *ctx_.engine;
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    dc.SetTextColor(Qt::white);

    // A paint that was asked to only redraw still computes when the computing paint before it
    // was dropped (a command validated the window first).
    if (viewAction == kComputeAndDraw || !computed_) {
        view_ = ComputeTableView(st, eng);
        computed_ = true;
    }
    if (logging) AppendLog(st, TableLogText(st, eng, view_));

    // Only columns that both the view shows and the engine knows are drawn.
    const int columns = std::min(view_.shownColumns, eng.columns);
    const int lastColumn = std::min(firstColumn + columnsPerPage, columns);
    DrawHeaders(firstColumn, lastColumn);
    const int lastRow = std::min(firstRow + textRows(), view_.rowTotal);
    for (int r = firstRow; r < lastRow; ++r) DrawRow(r, firstColumn, lastColumn);

    if (logging && view_.symbolView) {
        // The log went through every symbol row: the last of them stays selected, as it does
        // after drawing them all.
        const int last = view_.rowTotal - kStatisticsRows - 1;
        if (last >= 0) SelectSymbol(st, SelectMode::kNameOnly, RowSymbol(last) + 1);
    }
    // A later paint with no command before it recomputes, and each log request writes one log.
    logging = false;
    viewAction = kComputeAndDraw;
    return kStay;
}

int TableViewScreen::RowSymbol(int row) const {
    // The row is clamped into rowOrder, which maps a display row to a symbol index.
    return view_.rowOrder[static_cast<std::size_t>(std::clamp(row, 0, kRowLength - 1))];
}

std::string_view TableViewScreen::ColumnName(int column) const {
    const Store& st = ctx_.store;
    const std::size_t at =
        static_cast<std::size_t>(st.currentTable) * static_cast<std::size_t>(st.maxColumns) +
        static_cast<std::size_t>(column);
    // A negative table or an index past the definitions gives an empty name.
    if (st.currentTable < 0 || at >= st.columns.size()) return {};
    const char* name = st.columns[at].colName;
    // The name ends at its first NUL or after 27 characters.
    return std::string_view(name, strnlen(name, kTableNameLength));
}

void TableViewScreen::DrawHeaders(int first, int last) {
    Dc& dc = ctx_.win.dc();
    const int lh = ctx_.app.lineHeight;
    dc.TextOut(1, 2 * lh + 3, view_.symbolView ? " #   SYMBOL " : "DAY   DATE  ");
    dc.TextOut(1, 3 * lh + 4, "---- -------");
    for (int line = 0; line < kHeaderLines; ++line) {
        for (int j = first; j < last; ++j) {
            const int x = ColumnX(j, first);
            dc.TextOut(
                x, line * lh + line + 1,
                Fixed(HeaderWords(ColumnName(j))[static_cast<std::size_t>(line)], kCellChars));
            // The rule under each column is drawn together with the last header line.
            if (line == kHeaderLines - 1) dc.TextOut(x, 3 * lh + 4, "---------");
        }
    }
}

void TableViewScreen::DrawRow(int row, int first, int last) {
    Store& st = ctx_.store;
    Dc& dc = ctx_.win.dc();
    const int y = RowY(row, firstRow);
    // The last three rows are statistics. With rowTotal 53, rows 50, 51 and 52 are AVG, MIN and
    // MAX; every other row gives a negative value.
    const int statistic = row - (view_.rowTotal - kStatisticsRows);
    char label[32];
    if (statistic >= 0) {
        static constexpr const char* kNames[] = {"AVG", "MIN", "MAX"};
        const int x = (view_.symbolView ? 5 : 9) * ctx_.app.charWidth;
        dc.TextOut(x, y, kNames[statistic]);
    } else if (view_.symbolView) {
        // After the last symbol comes the index: symbol numbers above stockCount select it.
        SelectSymbol(st, SelectMode::kNameOnly, RowSymbol(row) + 1);
        std::snprintf(label, sizeof label, "%4.4d %.7s", row, std::string(SearchKey(st)).c_str());
        // Cut to 10 characters: a four-digit row number, a blank and at most five key characters.
        dc.TextOut(1, y, std::string_view(label, std::min<std::size_t>(std::strlen(label), 10)));
    } else {
        const DayLabel d = DayRowLabel(st, row);
        std::snprintf(label, sizeof label, "%3.3d %2.2d/%2.2d/%2.2d", d.number, d.month, d.day,
                      d.year);
        dc.TextOut(1, y, std::string_view(label, std::min<std::size_t>(std::strlen(label), 12)));
    }
    const Engine& eng = *ctx_.engine;
    for (int j = first; j < last; ++j) {
        const int kind = view_.kinds[static_cast<std::size_t>(j)];
        // Columns whose kind is 0 stay blank.
        if (kind != 0)
            dc.TextOut(ColumnX(j, first), y, FormatCell(CellOf(st, eng, view_, j, row), kind));
    }
}

int TableViewScreen::Key(int vk) {
    switch (vk) {
        case VK_HOME:
            return Command(kTop);
        case VK_END:
            return Command(kBottom);
        case VK_PRIOR:
            return Command(kPageUp);
        case VK_NEXT:
            return Command(kPageDown);
        case VK_UP:
            return Command(kUp);
        case VK_DOWN:
            return Command(kDown);
        case VK_LEFT:
            return Command(kLeft);
        case VK_RIGHT:
            return Command(kRight);
        default:
            return kStay;
    }
}

int TableViewScreen::Char(int ch) {
    switch (ch) {
        case 'T':
        case 't':
            return Command(kTop);
        case 'B':
        case 'b':
            return Command(kBottom);
        case 'P':
        case 'p':
            return Command(kPageUp);
        case 'N':
        case 'n':
            return Command(kPageDown);
        case 'U':
        case 'u':
            return Command(kUp);
        case 'D':
        case 'd':
            return Command(kDown);
        case 'L':
        case 'l':
            return Command(kLeft);
        case 'R':
        case 'r':
            return Command(kRight);
        case 'X':
        case 'x':
            return Command(kExit);
        default:
            return kStay;
    }
}

void TableViewScreen::MoveRows(int id) {
    const int rows = textRows();
    // bottom is the first row of the last full page. rowTotal 53 with 20 rows gives 33, so PAGE
    // DOWN from 20 stops at 33.
    const int bottom = view_.rowTotal - rows;
    switch (id) {
        case kTop:
            firstRow = 0;
            break;
        case kBottom:
            firstRow = bottom;
            break;
        case kPageUp:
            firstRow -= rows;
            break;
        case kPageDown:
            firstRow = std::min(firstRow + rows, bottom);
            break;
        case kUp:
            firstRow -= 1;
            break;
        case kDown:
            firstRow = std::min(firstRow + 1, bottom);
            break;
        default:
            break;
    }
    // PAGE UP, UP and a table shorter than a page can all go below 0, and each then ends at row 0.
    firstRow = std::max(firstRow, 0);
    viewAction = kDrawAfterRowMove;
}

// The groups of a symbol table: symbolRows symbols each. Past either end the screen is left.
int TableViewScreen::StepGroup(int direction) {
    Store& st = ctx_.store;
    firstRow = 0;
    firstColumn = 0;
    viewAction = kComputeAndDraw;
    // When stockCount is below symbolRows, the group does not change.
    if (st.symbolRows - 1 >= st.stockCount) return kStay;
    if (direction > 0) {
        // Example: symbolRows 50 and stockCount 120 give groups starting at 0, 50 and 100. A step
        // forward from 100 (150 > 120) leaves the screen, and so does a step back from 0.
        if (st.groupFirst + st.symbolRows > st.stockCount) return Leave();
        st.groupFirst += st.symbolRows;
    } else {
        if (st.groupFirst < st.symbolRows) return Leave();
        st.groupFirst -= st.symbolRows;
    }
    return kStay;
}

int TableViewScreen::Command(int id) {
    Store& st = ctx_.store;
    switch (id) {
        case kTop:
        case kBottom:
        case kPageUp:
        case kPageDown:
        case kUp:
        case kDown:
            MoveRows(id);
            break;
        case kLeft:
            firstColumn = std::max(firstColumn - 1, 0);
            viewAction = kDrawAfterColumnMove;
            break;
        case kRight:
            // Moving right stops at shownColumns.
            firstColumn = std::min(firstColumn + 1, view_.shownColumns);
            viewAction = kDrawAfterColumnMove;
            break;
        case kNextSymbol:
        case kPrevSymbol:
            // SelectSymbol wraps at the next paint: after the last symbol comes the index.
            st.currentSymbol += id == kNextSymbol ? 1 : -1;
            viewAction = kComputeAndDraw;
            break;
        case kNextGroup:
        case kPrevGroup:
            // Only a step past either end leaves the screen; otherwise the new group is computed
            // at the repaint.
            if (StepGroup(id == kNextGroup ? 1 : -1) == kEnterNewScreen) return kEnterNewScreen;
            break;
        case kLogTable:
            logging = true;
            viewAction = kDrawAndLog;
            break;
        case kExit:
            return Leave();
        default:
            return kStay;
    }
    // Validating first drops any pending paint, so the invalidate produces one full repaint that
    // sees the new viewAction.
    ctx_.win.Validate();
    ctx_.win.Invalidate(true);
    return kStay;
}

int TableViewScreen::Leave() {
    // Resets the view so the next entry starts at the top left and recomputes.
    firstRow = 0;
    firstColumn = 0;
    viewAction = kComputeAndDraw;
    logging = false;
    computed_ = false;
    ctx_.win.SetBackground(kGrayBrush);
    ctx_.app.screenId = ScreenAnalysis;
    return kEnterNewScreen;
}

}  // namespace zem
