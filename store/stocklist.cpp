#include "store/stocklist.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "store/access.h"
#include "store/filesystem.h"
#include "store/paths.h"
#include "store/stockcache.h"
#include "store/stockfiles.h"
#include "store/textlines.h"

namespace zem {
namespace {

// Mode M columns, counted from 0.
constexpr std::size_t kNameColumns = 16;
constexpr std::size_t kSymbolColumn = 17;
constexpr std::size_t kFieldsColumn = 32;
constexpr std::size_t kFileColumn = 33;
constexpr std::size_t kLastColumn = 36;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Lines ended by LF or CR (and NUL in the fixed-column form), at most 80 characters; an
// unterminated last line counts.
std::vector<std::string_view> ListLines(std::string_view text) {
    return SplitTextLines(text, kListLineMax, true);
}

// "NAME DAT ..." (mode R) or "NAME PRO ..." (mode P) of a directory listing.
bool ListingSymbol(std::string_view line, std::string_view marker, StockListEntry& entry) {
    const std::string collapsed = CollapseBlanks(line);
    const std::size_t blank = collapsed.find(' ');
    if (blank == std::string::npos || blank == 0 || blank > kSymbolLength) return false;
    if (collapsed.compare(blank + 1, marker.size(), marker) != 0) return false;
    if (collapsed.size() <= blank + 1 + marker.size() ||
        collapsed[blank + 1 + marker.size()] != ' ')
        return false;
    if (IsDigit(collapsed[0])) return false;
    entry.symbol = collapsed.substr(0, blank);
    return true;
}

bool FixedColumnSymbol(std::string_view line, StockListEntry& entry) {
    if (line.size() <= kLastColumn) return false;
    entry.name = std::string(line.substr(0, kNameColumns));
    entry.symbol = std::string(line.substr(kSymbolColumn, kSymbolLength));
    entry.fields = line[kFieldsColumn] - '0';
    entry.fileNumber = 0;
    for (std::size_t c = kFileColumn; c <= kLastColumn; ++c)
        if (IsDigit(line[c])) entry.fileNumber = entry.fileNumber * 10 + (line[c] - '0');
    return true;
}

}  // namespace

std::string CollapseBlanks(std::string_view line) {
    std::string out;
    for (const char c : line) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    return out;
}

std::vector<StockListEntry> ParseStockList(std::string_view text, int dataMode) {
    std::vector<StockListEntry> entries;
    bool firstSeen = false;  // mode T: the first non-empty line is a title
    for (const std::string_view line : ListLines(text)) {
        if (entries.size() == static_cast<std::size_t>(kMaxListSymbols)) break;
        StockListEntry entry;
        bool yields = false;
        if (dataMode == kModeM) {
            yields = FixedColumnSymbol(line, entry);
        } else if (dataMode == kModeT) {
            std::string collapsed = CollapseBlanks(line);
            if (collapsed.empty()) continue;
            if (!firstSeen) {
                firstSeen = true;
                continue;
            }
            if (IsDigit(collapsed[0])) continue;
            entry.symbol = collapsed.substr(0, kSymbolLength);
            yields = true;
        } else {
            yields = ListingSymbol(line, dataMode == kModeP ? "PRO" : "DAT", entry);
        }
        if (yields) entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// Mode M: the record of a listed symbol carries its data file number, field count and name.
void PrepareForeignRecord(Store& st, int symbol, const StockListEntry& entry) {
    StockRecord& rec = st.workRecord;
    rec.quarterEps[0] = static_cast<std::int16_t>(entry.fileNumber);
    rec.quarterEps[1] = static_cast<std::int16_t>(entry.fields);
    for (std::size_t i = 0; i < kNameColumns && i < entry.name.size(); ++i)
        rec.name[i] = entry.name[i];
    (void)StoreRecord(st, symbol);
}

}  // namespace

int ReadStockList(Store& st, bool blankCacheWindow) {
    const auto text = FilesOf(st).ReadFile(SlotPath(st, kStockList), file_limit::kStockList);
    if (!text) return st.status = 4;
    int symbol = 0;
    for (const StockListEntry& entry : ParseStockList(*text, st.dataMode)) {
        ++symbol;
        st.stockCount = std::max(st.stockCount, symbol);
        if (InNamesWindow(st, symbol)) {
            SetSymbolEntry(st, symbol, entry.symbol);
            // A slot is only blanked for a symbol of the cache window: another symbol sharing
            // the slot would overwrite a record in use.
            if (blankCacheWindow && InCacheWindow(st, symbol) && BlankRecord(st, symbol) > 0 &&
                st.dataMode == kModeM)
                PrepareForeignRecord(st, symbol, entry);
        }
        if (st.cacheLoadedOnce && symbol >= st.namesFirst + st.namesSize - 1) break;
    }
    return st.status = 0;
}

}  // namespace zem
