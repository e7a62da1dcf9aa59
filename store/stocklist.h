#pragma once
// The stock list: which symbols exist and their numbers (1, 2, ... in list order). Four forms,
// one per data mode; grammar: docs/formats/stocklist.md.

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace zem {

inline constexpr std::size_t kListLineMax = 80;
inline constexpr int kMaxListSymbols = 32767;  // symbol numbers are 16-bit

struct StockListEntry {
    std::string symbol;  // 1..7 characters
    std::string name;    // mode M: the 16 name columns; otherwise empty
    int fields = 0;      // mode M: fields per data record (5 or 7)
    int fileNumber = 0;  // mode M: the data file is "F" + fileNumber + ".DAT"
};

// The symbols a list yields in data mode dataMode, in order (at most kMaxListSymbols).
std::vector<StockListEntry> ParseStockList(std::string_view text, int dataMode);

// Runs of blanks become one blank; leading blanks go.
std::string CollapseBlanks(std::string_view line);

}  // namespace zem
