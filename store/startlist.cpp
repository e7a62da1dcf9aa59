/*
 * Reads the start list into the Store, one line at a time. A line of the form "#NN=value" either
 * sets a file-name slot (the keys mapped by SlotOfKey) or sets a size or mode; any other line is
 * ignored. Lines apply in order, so a later line wins for the same key. Key 24 resets symbolRows
 * and, in mode M, caps namesSize using the mode in force at that point, so key 20 and key 31 only
 * affect it when they come earlier or later respectively.
 */
#include "store/startlist.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "store/filesystem.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

namespace {

// Column 4 counts from 0, so the value starts right after "#NN=".
constexpr std::size_t kValueColumn = 4;

// The file-name slot a key sets, or -1.
int SlotOfKey(int key) {
    switch (key) {
        case 1: return kStockList;
        case 2: return kDataDir;
        case 3: return kParmsFile;
        case 4: return kTableFile;
        case 5: return kLogFile;
        case 6: return kEpsFile;
        case 7: return kNotesDir;
        case 11: return kColorFile16;
        case 12: return kColorFile256;
        case 14: return kQuoteFile;
        case 15: return kScript1;
        case 16: return kScript2;
        case 17: return kScript3;
        case 18: return kScriptOut;
        case 19: return kPaletteFile;
        default: return -1;
    }
}

int DigitValue(char c) { return c - '0'; }

// "Up to 3 digits": the digit in column 4, then those of columns 5 and 6 unless the column
// holds a blank (or the line has ended). No other checking, as the old reader did.
int UpTo3Digits(std::string_view line) {
    // For "#24=52 ", columns 4 and 5 give 5 and 2, and the blank in column 6 stops the loop,
    // giving 52.
    int value = DigitValue(CharAt(line, kValueColumn));
    for (std::size_t i = kValueColumn + 1; i < kValueColumn + 3; ++i) {
        if (i >= line.size() || line[i] == ' ') break;
        value = value * 10 + DigitValue(line[i]);
    }
    return value;
}

// "Exactly 2 digits": columns 4 and 5, whatever they hold (a missing column reads as NUL).
int TwoDigits(std::string_view line) {
    // For "#27=15", this gives 1 * 10 + 5 = 15; the caller then clamps the result.
    const char second = kValueColumn + 1 < line.size() ? line[kValueColumn + 1] : '\0';
    return DigitValue(CharAt(line, kValueColumn)) * 10 + DigitValue(second);
}

void SetDataMode(Store& st, char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'R': st.dataMode = kModeR; break;
        case 'P': st.dataMode = kModeP; break;
        case 'T': st.dataMode = kModeT; break;
        case 'M': st.dataMode = kModeM; break;
        default: break;
    }
}

void SetCacheSize(Store& st, int requested) {
    st.cacheSize = CacheSizeFor(requested);
    // Resetting symbolRows here overrides any key 31 line that came before this one.
    st.symbolRows = st.cacheSize;
    // In mode M the stock list carries the records, so the two windows must coincide.
    if (st.dataMode == kModeM && st.namesSize > st.cacheSize) st.namesSize = st.cacheSize;
}

}  // namespace

int CacheSizeFor(int requested) {
    // The largest size not above the request wins: 100 gives 65, 600 gives 520, and anything below
    // 13 (even 0 or a negative value) gives 5.
    constexpr std::array<int, 8> kSizes = {5, 13, 26, 52, 65, 130, 260, 520};
    int size = kSizes[0];
    for (int s : kSizes) {
        if (s <= requested) size = s;
    }
    return size;
}

void ApplyStartListLine(Store& st, std::string_view line) {
    // Checking the length first keeps line[3] in range; the value itself may be empty.
    if (line.size() < kValueColumn || line[0] != '#' || line[3] != '=' ||
        !std::isdigit(static_cast<unsigned char>(line[1])) ||
        !std::isdigit(static_cast<unsigned char>(line[2])))
        return;
    const int key = DigitValue(line[1]) * 10 + DigitValue(line[2]);
    const std::string_view value = line.substr(kValueColumn);
    // A file-name key returns here and never reaches the switch; its name is cut at the first
    // blank and kept to at most 30 characters.
    if (const int slot = SlotOfKey(key); slot >= 0) {
        st.fileNames[static_cast<std::size_t>(slot)] = CutName(value);
        return;
    }
    const char first = CharAt(line, kValueColumn);
    switch (key) {
        case 20: SetDataMode(st, first); break;
        case 23: {
            const int colors = UpTo3Digits(line);
            // Only 64 or 256 select 256 colours; every other value, including 0, selects 16.
            st.maxColors = colors == 64 || colors == 256 ? 256 : 16;
            break;
        }
        case 24: SetCacheSize(st, UpTo3Digits(line)); break;
        case 25: st.waitCursorOff = first == '1' ? 1 : 0; break;
        case 26: st.maxTables = std::clamp(UpTo3Digits(line), 10, 100); break;
        case 27: st.maxColumns = std::clamp(TwoDigits(line), 10, 28); break;
        case 28: st.indexCount = UpTo3Digits(line); break;
        case 29: st.rankCount = UpTo3Digits(line); break;
        case 30:
            if (first == 'Y' || first == 'y') st.dateFirst = 1;
            break;
        // The value is capped at 520, the number of days in a record.
        case 31: st.symbolRows = std::min(UpTo3Digits(line), 520); break;
        case 32:
            if (first == '2' || first == '3' || first == '4') st.penWidth = DigitValue(first);
            break;
        default: break;  // 00, 08, 09, 10, 13, 21, 22 and keys above 32 mean nothing
    }
}

void ApplyStartList(Store& st, std::string_view text) {
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) ApplyStartListLine(st, line);
}

int ReadStartList(Store& st) {
    // An injected file system takes precedence; without one, the real disk is used.
    FileSystem& fs = st.fs != nullptr ? *st.fs : DefaultFileSystem();
    const std::string& path = st.fileNames[kStartList];
    // An empty start-list name is treated like a file that cannot be opened, so it gives status 4
    // and applies no lines.
    const auto text = path.empty() ? std::nullopt : fs.ReadFile(path, file_limit::kSmallText);
    if (!text) {
        st.status = 4;
        return 4;
    }
    ApplyStartList(st, *text);
    st.status = 0;
    return 0;
}

}  // namespace zem
