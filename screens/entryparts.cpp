/*
 * Draws the pieces the entry screens share and routes a list's keys to its screen. The key router
 * takes the six moving keys, and one optional extra key, before the list sees them and passes them
 * to a callback; screens then feed the key to RowAfterKey to pick the new row. The drawing helpers
 * paint into the item's device context in item-local coordinates with the fixed system font.
 * WriteSymbolFile and Formatted serve the screens' file writes and their messages.
 */
#include "screens/entryparts.h"

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "platform/dc.h"
#include "platform/keys.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "store/stockcache.h"
#include "store/stockfiles.h"
#include "store/store.h"

namespace zem {

namespace {

// The six keys the router always takes from a list, whatever extra key it was given.
bool ListMovingKey(int key) {
    return key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END || key == VK_UP ||
           key == VK_DOWN;
}

// PgUp and PgDn move by this fixed count, not by the number of rows the list shows.
constexpr int kPageRows = 10;

}  // namespace

ListKeyRouter::ListKeyRouter(std::function<void(int)> listKey, int extraKey)
    : listKey_(std::move(listKey)), extraKey_(extraKey) {}

bool ListKeyRouter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
    // The extra key matches only a key that maps to a non-zero virtual key, so an extraKey_ of 0
    // never takes a key the mapping left at 0.
    if (!ListMovingKey(key) && (key == 0 || key != extraKey_)) return false;
    // Returning true after the callback keeps the key from ever reaching the list.
    listKey_(key);
    return true;
}

int RowAfterKey(int row, int virtualKey, int endRow, int first, int last) {
    switch (virtualKey) {
        case VK_PRIOR:
            row -= kPageRows;
            break;
        case VK_NEXT:
            row += kPageRows;
            break;
        case VK_UP:
            row -= 1;
            break;
        case VK_DOWN:
            row += 1;
            break;
        case VK_HOME:
            row = first;
            break;
        case VK_END:
            row = endRow;
            break;
        default:
            break;
    }
    // Keys other than the six still pass through the clamp, so an out-of-range row comes back
    // inside first ... last. Example: row 5 with PgUp gives -5, clamped to first 0. With first 3
    // and last 2 the upper bound is raised to 3, since std::clamp needs its low bound not above
    // its high one.
    return std::clamp(row, first, std::max(first, last));
}

void DrawEntryBox(Context& ctx, int left, int top, int right, int bottom, QColor inner,
                  const std::string& line1, int n1, const std::string& line2, int n2) {
    Dc& dc = ctx.win.dc();
    const int cw = ctx.app.charWidth, lh = ctx.app.lineHeight;
    dc.FillRect(left, top, right, bottom, Qt::black);
    dc.FillRect(left + 5, top + 5, right - 5, bottom - 5, inner);
    // t splits the height left after the two lines into three equal gaps: above the first line,
    // between the lines, below the second. Example: a box 60 high with 16-pixel lines gives t =
    // (60 - 32 + 2) / 3 = 10.
    const int t = (bottom - top - 2 * lh + 2) / 3;
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    auto line = [](const std::string& s, int n) {
        // A negative count draws nothing, and a count longer than the string draws the whole
        // string.
        return std::string_view(s).substr(0, static_cast<std::size_t>(std::max(n, 0)));
    };
    dc.TextOut(left + (right - left - n1 * cw + 1) / 2, top + t, line(line1, n1));
    dc.TextOut(left + (right - left - n2 * cw + 1) / 2, bottom - t - lh, line(line2, n2));
}

void DrawEntryButton(Context& ctx, const DrawItem& item, QColor fill, const char* label) {
    Dc& dc = *item.dc;
    const int width = item.right - item.left, height = item.bottom - item.top;
    const int cw = ctx.app.charWidth, lh = ctx.app.lineHeight;
    // Coordinates are relative to the item, not the window, so the rectangles start at 0,0.
    dc.FillRect(0, 0, width, height, fill);
    dc.FrameRect(0, 0, width, height, Qt::white);
    const int n = static_cast<int>(std::strlen(label));
    // The label is centred as if it were one character longer; a label wider than the button
    // starts at the left edge.
    const int x = std::max(0, (width - (n + 1) * cw) / 2);
    const int y = std::max(0, (height - lh) / 2);
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, label);
    // The focus rectangle reaches half a line above and below the text and stays half the left
    // margin in from each side.
    if (item.focused) dc.DrawFocusRect(x / 2, y - lh / 2, width - x / 2, y + 3 * lh / 2);
}

void DrawEntryRow(Context& ctx, const DrawItem& item, QColor fill, const std::string& text) {
    Dc& dc = *item.dc;
    const int width = item.right - item.left, height = item.bottom - item.top;
    dc.FillRect(0, 0, width, height, fill);
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(ctx.app.charWidth, 0, text);
    // The current row stays marked while the focus is on a button: a plain frame then, the
    // focus rectangle while the list has the focus.
    if (item.focused)
        dc.DrawFocusRect(0, 0, width, height);
    else if (item.selected)
        dc.FrameRect(0, 0, width, height, Qt::white);
}

std::string PriceEntryText(std::int32_t close) {
    // Closes are in hundredths, so 100000000 is a close of 1,000,000. Example: 12345 gives
    // "000123.45"; 123456789 gives "123456789".
    if (close >= 100000000) return Formatted("%9.9ld", static_cast<long>(close));
    return Formatted("%6.6ld.%2.2ld", static_cast<long>(close / 100),
                     static_cast<long>(close % 100));
}

void BlankLeadingZeros(std::string& line, std::size_t from, std::size_t count) {
    // Stops at the first non-zero character, at the end of the string, or after count characters,
    // whichever comes first.
    for (std::size_t i = from; i < line.size() && i < from + count && line[i] == '0'; ++i)
        line[i] = ' ';
}

bool WriteSymbolFile(Context& ctx, int symbol) {
    Store& st = ctx.store;
    // WriteStockFile is given only the store, so the symbol goes in through currentSymbol, and the
    // old value is put back whether or not the write succeeded.
    const int current = st.currentSymbol;
    st.currentSymbol = symbol;
    const bool ok = WriteStockFile(st) == 0;
    st.currentSymbol = current;
    if (!ok) {
        const std::string name =
            symbol == 0 ? std::string("INDEX.DAT") : StockFileName(st, *st.curRecord);
        ctx.ui.MessageBox(&ctx.win, Formatted("Write Failed For Stock File : %s", name.c_str()),
                          kCaption, MB_OK | MB_ICONHAND);
    }
    return ok;
}

std::string Formatted(const char* format, ...) {
    // vsnprintf cuts any output longer than 255 characters.
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

}  // namespace zem
