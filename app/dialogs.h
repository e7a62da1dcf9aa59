#pragma once
// The 38 dialog resources and ZEMDLG, the one dialog procedure behind all of them. A caller
// fills the DialogRequest (mode, parameters, value, texts), opens a dialog by name and reads
// the results from the same block afterwards.
//
// Modes: below 100 a radio-button chooser (6: two radio groups); 100-199 a scroll-bar picker
// (105, 109, 131 plain numbers, 129 a constant in hundredths, 107 and 127 a colour with its
// swatch, 177 a graph colour with swatch and NEXT, 196 a table, 197 a symbol); 200 and above
// text entry (251-254 with a second edit; 252 and 254 with a label and the "<" and ">" steps).
// Every dialog closes with mode 0, except NEXT in mode 177, which leaves mode 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"

namespace zem {

struct Context;
class DialogBox;

inline constexpr int kIdNext = 6;
inline constexpr int kIdStepBack = 111;     // "<"
inline constexpr int kIdStepForward = 333;  // ">"

const std::vector<DialogResource>& DialogResources();
// Looks a dialog up without regard to case; nullptr when there is none.
const DialogResource* FindDialog(std::string_view name);

bool ZEMDLG(Context& ctx, DialogBox& dlg, int msg, std::uint32_t wParam, std::int64_t lParam);

// Opens the named dialog modally over the main window with the request as it stands. Returns
// IDCANCEL when the user left it with Escape or the window's close, else 1 (0: no such dialog).
int RunDialog(Context& ctx, std::string_view name);

// Callers' helpers: fill the request for one family and run the dialog; return the value.
int RunChooser(Context& ctx, std::string_view name, int mode, int first, int last, int initial);
// A chooser whose Escape (or window close) means "not now": nothing when the user cancelled.
std::optional<int> RunChooserUnlessCancelled(Context& ctx, std::string_view name, int mode,
                                             int first, int last, int initial);
int RunScrollPicker(Context& ctx, std::string_view name, int mode, int minimum, int maximum,
                    int page, int initial, int textId = 13);
// One or two edits (edit 15 and 16) with the given capacities; texts in and out through
// textBuf and textBuf2.
void RunTextEntry(Context& ctx, std::string_view name, int mode, int capacity1, int capacity2 = 0);

}  // namespace zem
