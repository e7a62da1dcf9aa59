/*
 * Loads quarterly earnings from the EPS text file into the cached stock records of the current
 * cache window. A line starting with a dash opens a block, and the next line names the symbol,
 * which is looked up in the cache. After the next dash line come four value lines whose four
 * fields fill the record's sixteen quarterEps entries row by row, and the record is stored after
 * the fourth. A symbol not in the cache is skipped up to the next dash line.
 */
#include "store/earnings.h"

#include <algorithm>
#include <cstring>

#include "store/access.h"
#include "store/filesystem.h"
#include "store/log.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

namespace {

// Columns of the symbol line and the value lines.
constexpr std::size_t kSymbolColumns = 7;
constexpr std::size_t kNameColumn = 42;
constexpr std::size_t kFieldWidth = 7;
constexpr std::size_t kSignColumn = 7;
constexpr std::size_t kAnnualFirstPoint = 36;
constexpr std::size_t kAnnualLastPoint = 39;

// A digit of a value field; a blank or other character counts 0.
int DigitAt(std::string_view line, std::size_t i) {
    const char c = CharAt(line, i);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

int AnnualFigure(std::string_view line) {
    for (std::size_t p = kAnnualFirstPoint; p <= kAnnualLastPoint; ++p) {
        if (CharAt(line, p) != '.') continue;
        // A minus two or three columns before the point makes the annual figure 0.
        if (CharAt(line, p - 3) == '-' || CharAt(line, p - 2) == '-') return 0;
        return DigitAt(line, p - 2) * 1000 + DigitAt(line, p - 1) * 100 +
               DigitAt(line, p + 1) * 10 + DigitAt(line, p + 2);
    }
    return 0;
}

bool NameIsBlank(const StockRecord& rec) {
    for (int i = 0; i < kNameLength; ++i) {
        if (rec.name[i] != ' ' && rec.name[i] != '\0') return false;
    }
    return true;
}

enum class State { kBetween, kSymbolLine, kHeaderEnd, kValues, kSkipping };

}  // namespace

std::array<std::int16_t, 4> ParseEarningsValues(std::string_view line) {
    std::array<std::int16_t, 4> q{};
    bool allZero = true;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t at = kSignColumn + kFieldWidth * k;
        // Field k starts at column 7 + 7k with its sign, and the digits come from the next, third
        // and fourth columns, so "-1.23" gives -123.
        int v = DigitAt(line, at + 1) * 100 + DigitAt(line, at + 3) * 10 + DigitAt(line, at + 4);
        if (CharAt(line, at) == '-') v = -v;
        q[k] = static_cast<std::int16_t>(v);
        allZero = allZero && v == 0;
    }
    if (!allZero) return q;
    // When all four quarters read 0 the annual figure is spread over them, rising by 2% of the
    // year per quarter: 12.34 gives 1234 and quarters 284, 308, 308, 332.
    const int v = AnnualFigure(line);
    q = {static_cast<std::int16_t>(v / 4 - 2 * v / 100), static_cast<std::int16_t>(v / 4),
         static_cast<std::int16_t>(v / 4), static_cast<std::int16_t>(v / 4 + 2 * v / 100)};
    return q;
}

std::int16_t ParseEpsDate(std::string_view line) {
    // Month from columns 0-1 and year from 3-4: "06/95" gives 695.
    const int month = DigitAt(line, 0) * 10 + DigitAt(line, 1);
    const int year = DigitAt(line, 3) * 10 + DigitAt(line, 4);
    return static_cast<std::int16_t>(month * 100 + year);
}

void LoadEarnings(Store& st) {
    // Nothing is read again while the cache window starts where it did at the last load.
    if (st.earningsWindow == st.cacheFirst) return;
    const int remembered = st.currentSymbol;
    FileSystem& fs = st.fs != nullptr ? *st.fs : DefaultFileSystem();
    const std::string path = SlotPath(st, kEpsFile);
    const auto text = path.empty() ? std::nullopt : fs.ReadFile(path, file_limit::kEarnings);
    if (!text) {
        AppendLog(st, "\nOpen Failed For EPS File : " + SlotName(st, kEpsFile));
        return;
    }
    State state = State::kBetween;
    int found = 0;  // the symbol whose block is being read
    int valueLine = 0;
    TextLines lines(*text, kEarningsLineMax);
    std::string_view line;
    while (lines.Next(line)) {
        const bool dash = CharAt(line, 0) == '-';
        switch (state) {
            case State::kBetween:
                if (dash) state = State::kSymbolLine;
                break;
            case State::kSymbolLine: {
                SetSearchKey(st, Columns(line, 0, kSymbolColumns));
                const int slot = FindCached(st);
                if (slot < 0) {
                    state = State::kSkipping;
                    break;
                }
                // Slot 1 stands for the record at cacheFirst.
                found = st.cacheFirst + slot - 1;
                // A name already in the record is kept; the file supplies one only when it is
                // blank.
                if (NameIsBlank(st.workRecord)) {
                    const std::string name = Columns(line, kNameColumn, kNameLength);
                    std::memcpy(st.workRecord.name, name.data(), kNameLength);
                    st.workRecord.name[kNameLength] = '\0';
                }
                state = State::kHeaderEnd;
                break;
            }
            case State::kHeaderEnd:
                if (dash) {
                    state = State::kValues;
                    valueLine = 0;
                }
                break;
            case State::kValues: {
                // Only the first value line carries the earnings date.
                if (valueLine == 0) st.workRecord.epsDate = ParseEpsDate(line);
                const auto q = ParseEarningsValues(line);
                std::copy(q.begin(), q.end(), st.workRecord.quarterEps + 4 * valueLine);
                if (++valueLine == 4) {
                    StoreRecord(st, found);
                    state = State::kBetween;
                }
                break;
            }
            case State::kSkipping:
                if (dash) state = State::kBetween;
                break;
        }
    }
    st.earningsWindow = st.cacheFirst;
    // The symbol selected before loading is selected again, since the lookups above changed the
    // search key.
    SelectSymbol(st, SelectMode::kLoad, remembered);
}

}  // namespace zem
