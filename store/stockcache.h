#pragma once
// Helpers shared by the loaders of the cache window (own stock files, foreign data files) and
// the index average.

#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

class FileSystem;

// The file seam of a store: Store::fs, or the real disk when none was injected.
FileSystem& FilesOf(Store& st);

// Shows a progress line (a printf format with one %d) while the startup box is showing.
void ShowProgress(Store& st, const char* format, int number);

// The symbol part of a record's file name, or empty when the symbol must not become part of a
// path; the symbol is then logged as skipped ("***").
std::string SymbolStemOrSkip(Store& st, const StockRecord& rec);

// The DOS name of the own stock file of a record: data directory + symbol + ".DAT" (empty
// when the symbol is unfit).
std::string StockFileName(Store& st, const StockRecord& rec);

// The DOS name of the index file, in the start list's directory in every mode.
inline constexpr std::string_view kIndexFileName = "INDEX.DAT";

}  // namespace zem
