#pragma once
// The stock list: which symbols exist and their numbers (1, 2, ... in list order). Four forms,
// one per data mode; grammar: docs/formats/stocklist.md.

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "store/textlines.h"

namespace zem {

inline constexpr std::size_t kListLineMax = 80;
inline constexpr int kMaxListSymbols = 32767;  // symbol numbers are 16-bit

struct StockListEntry {
    std::string symbol;  // 1..7 characters
    std::string name;    // mode M: the 16 name columns; otherwise empty
    int fields = 0;      // mode M: fields per data record (5 or 7)
    int fileNumber = 0;  // mode M: the data file is "F" + fileNumber + ".DAT"
};

// The symbols a list yields in data mode dataMode, one at a time in order (at most
// kMaxListSymbols), so that a reader can stop at the symbols it needs.
class StockListReader {
  public:
    // text must outlive the reader.
    StockListReader(std::string_view text, int dataMode);
    // The next symbol, or false at the end of the list.
    bool Next(StockListEntry& entry);
    // Where the reader stands: the symbols read so far, the next line's byte, the title seen.
    int count() const { return count_; }
    std::size_t position() const { return lines_.position(); }
    bool titleSeen() const { return titleSeen_; }
    // Continues as a reader of the same text that stood at these would.
    void ResumeAt(int count, std::size_t position, bool titleSeen);

  private:
    bool Yields(std::string_view line, StockListEntry& entry);

    TextLines lines_;
    int dataMode_;
    int count_ = 0;
    bool titleSeen_ = false;  // mode T
};

// The symbols a list yields in data mode dataMode, in order (at most kMaxListSymbols).
std::vector<StockListEntry> ParseStockList(std::string_view text, int dataMode);

// Runs of blanks become one blank; leading blanks go.
std::string CollapseBlanks(std::string_view line);

}  // namespace zem
