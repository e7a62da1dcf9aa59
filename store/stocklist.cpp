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

// "NAME DAT ..." (mode R) or "NAME PRO ..." (mode P) of a directory listing.
// Read in place, as the line with its runs of blanks collapsed: the first word (at most
// kSymbolLength, not starting with a digit), then the marker followed by a blank.
bool ListingSymbol(std::string_view line, std::string_view marker, StockListEntry& entry) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const std::size_t blank = line.find(' ', first);
    if (blank == std::string_view::npos || blank - first > kSymbolLength) return false;
    const std::size_t at = line.find_first_not_of(' ', blank);
    if (at == std::string_view::npos || line.substr(at, marker.size()) != marker) return false;
    const std::size_t after = at + marker.size();
    if (after >= line.size() || line[after] != ' ') return false;
    if (IsDigit(line[first])) return false;
    entry.symbol = std::string(line.substr(first, blank - first));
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

StockListReader::StockListReader(std::string_view text, int dataMode)
    : lines_(text, kListLineMax, /*keepTail=*/true), dataMode_(dataMode) {}

bool StockListReader::Next(StockListEntry& entry) {
    if (count_ == kMaxListSymbols) return false;
    std::string_view line;
    while (lines_.Next(line)) {
        entry = StockListEntry{};
        if (Yields(line, entry)) {
            ++count_;
            return true;
        }
    }
    return false;
}

void StockListReader::ResumeAt(int count, std::size_t position, bool titleSeen) {
    count_ = count;
    lines_.ResumeAt(position);
    titleSeen_ = titleSeen;
}

bool StockListReader::Yields(std::string_view line, StockListEntry& entry) {
    if (dataMode_ == kModeM) return FixedColumnSymbol(line, entry);
    if (dataMode_ == kModeT) {
        std::string collapsed = CollapseBlanks(line);
        if (collapsed.empty()) return false;
        if (!titleSeen_) {  // the first non-empty line is a title
            titleSeen_ = true;
            return false;
        }
        if (IsDigit(collapsed[0])) return false;
        entry.symbol = collapsed.substr(0, kSymbolLength);
        return true;
    }
    return ListingSymbol(line, dataMode_ == kModeP ? "PRO" : "DAT", entry);
}

std::vector<StockListEntry> ParseStockList(std::string_view text, int dataMode) {
    std::vector<StockListEntry> entries;
    StockListReader reader(text, dataMode);
    StockListEntry entry;
    while (reader.Next(entry)) entries.push_back(std::move(entry));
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

namespace {

// The marks of the list: kept while its file is the one marked before (the same settled stamp)
// or its text is, else started anew. Nothing when the changed file cannot be read.
Store::StockListMarks* MarksFor(Store& st, const std::string& path) {
    Store::StockListMarks& marks = st.stockListMarks;
    const bool sameLayout = marks.dataMode == st.dataMode && marks.namesSize == st.namesSize;
    // Taken before the read: a change during the read then shows as a new stamp next time.
    const std::optional<FileStamp> stamp = FilesOf(st).Stamp(path);
    if (sameLayout && stamp && marks.stamp == stamp) return &marks;
    auto text = FilesOf(st).ReadFile(path, file_limit::kStockList);
    if (!text) return nullptr;
    if (!sameLayout || marks.text != *text) {
        marks = {};
        marks.text = std::move(*text);
        marks.dataMode = st.dataMode;
        marks.namesSize = st.namesSize;
    }
    marks.stamp = stamp;
    return &marks;
}

// Notes where window k begins when the reader stands at its first symbol for the first time.
void MarkWindow(Store::StockListMarks& marks, const StockListReader& reader) {
    if (marks.namesSize < 1 || reader.count() % marks.namesSize != 0) return;
    const auto window = static_cast<std::size_t>(reader.count() / marks.namesSize);
    if (window != marks.windowAt.size()) return;
    marks.windowAt.push_back(reader.position());
    marks.titleSeenAt.push_back(reader.titleSeen());
}

}  // namespace

int ReadStockList(Store& st, bool blankCacheWindow) {
    // The file is read whole unless its stamp tells that it is the one read before.
    Store::StockListMarks* const current = MarksFor(st, SlotPath(st, kStockList));
    if (current == nullptr) return st.status = 4;
    Store::StockListMarks& marks = *current;
    // Read up to the end of the names window, once the first load has counted the list: the
    // symbols after it are not looked at. An unchanged list is read from the names window's
    // first symbol on, as the symbols before it only count towards stockCount, which the
    // first load has counted. So a list of thousands costs a window what one of hundreds does.
    StockListReader reader(marks.text, st.dataMode);
    int symbol = 0;
    if (st.cacheLoadedOnce && st.namesSize > 0 && st.namesFirst >= 1) {
        const auto window = static_cast<std::size_t>((st.namesFirst - 1) / st.namesSize);
        if (window < marks.windowAt.size()) {
            symbol = static_cast<int>(window) * st.namesSize;
            reader.ResumeAt(symbol, marks.windowAt[window], marks.titleSeenAt[window]);
            st.stockCount = std::max(st.stockCount, symbol);
        }
    }
    StockListEntry entry;
    for (MarkWindow(marks, reader); reader.Next(entry); MarkWindow(marks, reader)) {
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
