#pragma once
// The parameter file (file slot 0): the SystemDate, the calendar offsets, the window size and a
// few graph and update settings, in two records of offset-32 characters ("x" and "y").
// Grammar: docs/formats/parmfile.md.

#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

// Applies a parameter file's text. Returns true when a line other than an "x" record was met
// (the drawing height and lastPos were then set, and the configuration is to be echoed).
bool ApplyParameterFile(Store& st, std::string_view text);

// The bytes WriteParameterFile writes: the "x" and "y" records, each ended by CR LF.
std::string EncodeParameterFile(const Store& st);

// The configuration echo as the log receives it (twelve lines, each beginning with "\n").
std::string ConfigurationEcho(const Store& st);

// True when the SystemDate read from a parameter file can be used: sysDay a trading day
// (0..259) and lastPos a position of the day ring (0..519). Anything else is a damaged file.
bool ParameterFrameInRange(const Store& st);

// Reads the parameter file and, when logEnabled, appends the configuration echo to the log.
// Returns 0, or 4 when the file cannot be opened or holds a SystemDate out of range.
[[nodiscard]] int ReadParameterFile(Store& st);

// Rewrites the parameter file atomically and clears parmsChanged. Returns 0, or 4 when it cannot
// be written (the old file is then left as it was).
[[nodiscard]] int WriteParameterFile(Store& st);

}  // namespace zem
