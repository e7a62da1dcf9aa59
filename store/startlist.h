#pragma once
// The start list: names every file of the workspace and sets sizes and modes by numbered keys
// ("#" two digits "=" value). Grammar: docs/formats/startlist.md.

#include <string_view>

#include "store/store.h"

namespace zem {

// Applies one start-list line to the store (ignored unless it is a setting).
void ApplyStartListLine(Store& st, std::string_view line);

// Applies every line of a start list's text.
void ApplyStartList(Store& st, std::string_view text);

// Reads the start list named in file slot 9 (a host path, as given on the command line).
// Returns 0, or 4 when it cannot be opened.
[[nodiscard]] int ReadStartList(Store& st);

// The cache size for a requested value: the largest of 5, 13, 26, 52, 65, 130, 260, 520 not
// above it (5 below 13).
int CacheSizeFor(int requested);

}  // namespace zem
