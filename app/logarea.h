#pragma once
// The scrolling status area of the automated update: one line at a time, each exactly 76
// characters, drawn at the next text row with a marker line below it; after textRows - 6 rows
// the area starts again from the top. Progress (">") and error ("**") lines are also copied
// to the log file.

#include <string_view>

namespace zem {

struct Context;

inline constexpr int kMarkerLength = 75;

// Shows logLine (cut at its first NUL or at 76 characters, padded with blanks) at row
// App::logRow in the window's current text colours, and copies it to the log file when it
// is a line the log keeps.
void ShowLogLine(Context& ctx, std::string_view logLine);

// Draws an already normalised status line (or any row text) at text row `row`, starting one
// character width in, in the window's current text colours.
void DrawLogRow(Context& ctx, int row, std::string_view text);

}  // namespace zem
