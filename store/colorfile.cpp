/*
 * Keeps the Store's 32 colour slots in a text file whose file slot depends on the colour count.
 * ApplyColorFile decodes text into st.colorSlots, EncodeColorFile builds the text back, and the
 * read and write functions pass it through the store's file system, setting st.status to 0 or to 4
 * on failure.
 */
#include "store/colorfile.h"

#include <algorithm>

#include "store/filesystem.h"
#include "store/offset32.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

namespace {

FileSystem& FsOf(Store& st) { return st.fs != nullptr ? *st.fs : DefaultFileSystem(); }

// A maxColors below 1 is treated as 1, so every number then clamps to 0.
int ClampColor(const Store& st, int n) { return std::clamp(n, 0, std::max(st.maxColors, 1) - 1); }

}  // namespace

int ColorFileSlot(const Store& st) { return st.maxColors == 16 ? kColorFile16 : kColorFile256; }

void ApplyColorFile(Store& st, std::string_view text) {
    const bool wide = st.maxColors > 16;
    const std::size_t width = wide ? 2 : 1;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        for (std::size_t slot = 0; slot < kColorSlots; ++slot) {
            // With more than 16 colours each slot takes two characters, so slot 3 starts at column
            // 7; each line is decoded in turn, so a later line overrides an earlier one.
            const std::size_t at = 1 + slot * width;
            if (at + width > line.size()) break;
            int n = Value32(line[at]);
            if (wide) n = std::clamp(n, 0, 15) * 16 + std::clamp(Value32(line[at + 1]), 0, 15);
            st.colorSlots[slot] = static_cast<std::int16_t>(ClampColor(st, n));
        }
    }
}

std::string EncodeColorFile(const Store& st) {
    std::string out = "a";
    for (std::int16_t slot : st.colorSlots) {
        const int n = ClampColor(st, slot);
        if (st.maxColors > 16) {
            out.push_back(Digit32(n / 16));
            out.push_back(Digit32(n % 16));
        } else {
            out.push_back(Digit32(n));
        }
    }
    out += "\r\nb";
    return out;
}

int ReadColorFile(Store& st) {
    const std::string path = SlotPath(st, ColorFileSlot(st));
    const auto text = path.empty() ? std::nullopt : FsOf(st).ReadFile(path, file_limit::kSmallText);
    if (!text) {
        st.status = 4;
        return 4;
    }
    ApplyColorFile(st, *text);
    st.status = 0;
    return 0;
}

int WriteColorFile(Store& st) {
    const std::string path = SlotPath(st, ColorFileSlot(st));
    if (path.empty() || !FsOf(st).WriteFileAtomic(path, EncodeColorFile(st))) {
        st.status = 4;
        return 4;
    }
    st.colorsChanged = 0;
    st.status = 0;
    return 0;
}

}  // namespace zem
