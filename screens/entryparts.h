#pragma once
// Parts shared by the data-entry screens (daily entry and history): the boxes of their heading,
// their owner-drawn buttons and rows, the routing of a list's moving keys to the screen, and
// the write of one symbol's stock file with the program's failure message.

#include <QColor>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

namespace zem {

struct Context;
struct DrawItem;
class Dc;

// Hands a list's moving keys (PgUp, PgDn, Home, End, Up, Down) to the screen instead of the
// list, which would page by the rows it shows and walk anywhere. Installed on the list before
// the screen's CHPROC filter, so that filter still sees every key first.
class ListKeyRouter : public QObject {
  public:
    // extraKey: one more key the screen takes from the list (0 for none).
    ListKeyRouter(std::function<void(int virtualKey)> listKey, int extraKey = 0);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(int)> listKey_;
    int extraKey_ = 0;
};

// The row after a moving key: PgUp and PgDn 10 rows, Up and Down 1, Home the first row, End
// the given end row; the result stays within first ... last.
int RowAfterKey(int row, int virtualKey, int endRow, int first, int last);

// A heading box: black, the colour inset by 5 pixels, two white lines each centred for its
// given number of characters (the gap as the entry screens lay it out).
void DrawEntryBox(Context& ctx, int left, int top, int right, int bottom, QColor inner,
                  const std::string& line1, int n1, const std::string& line2, int n2);

// A button of the entry screens: filled, white frame, centred white label, focus rectangle.
void DrawEntryButton(Context& ctx, const DrawItem& item, QColor fill, const char* label);

// A list row: filled, the text in white from one character in, a focus rectangle when focused,
// a white frame when it is the selected row of a list without the focus.
void DrawEntryRow(Context& ctx, const DrawItem& item, QColor fill, const std::string& text);

// The price as the value dialogs offer it, "%6.6ld.%2.2ld". A close of a million or more (a
// nine-digit entry) would not fit the nine characters the dialog gives back: it is offered as
// its nine digits without the point, which read back as the same close.
std::string PriceEntryText(std::int32_t close);

// Turns up to count leading zeros from position from into blanks.
void BlankLeadingZeros(std::string& line, std::size_t from, std::size_t count);

// Writes curRecord as the stock file of symbol (currentSymbol is restored afterwards); on a
// failure shows "Write Failed For Stock File : %s" and returns false.
bool WriteSymbolFile(Context& ctx, int symbol);

// printf into a std::string.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zem
