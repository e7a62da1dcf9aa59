#include "store/textlines.h"

#include <algorithm>
#include <cstring>

namespace zem {

namespace {
// One test for the three ends: a byte above '\r' is never one.
bool IsLineEnd(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= '\r' && ((1u << u) & ((1u << '\n') | (1u << '\r') | 1u)) != 0;
}
}  // namespace

TextLines::TextLines(std::string_view bytes, std::size_t maxLength, bool keepTail)
    : bytes_(bytes), maxLength_(maxLength == 0 ? 1 : maxLength), keepTail_(keepTail) {}

bool TextLines::Next(std::string_view& line) {
    const std::size_t start = pos_;
    // The first line end within the limit, each kind searched at memchr's speed (and only up to
    // the nearest end found so far).
    std::size_t length = std::min(bytes_.size() - start, maxLength_);
    const char* from = bytes_.data() + start;
    for (const char c : {'\n', '\r', '\0'}) {
        if (length == 0) break;
        if (const void* at = std::memchr(from, c, length))
            length = static_cast<std::size_t>(static_cast<const char*>(at) - from);
    }
    const std::size_t end = start + length;
    if (end == bytes_.size()) {
        pos_ = end;
        if (!keepTail_ || end == start) return false;
        line = bytes_.substr(start, end - start);
        return true;
    }
    line = bytes_.substr(start, end - start);
    pos_ = end;
    // A piece cut at the limit that is followed directly by its line end takes that end, so an
    // exactly full line does not yield an empty line after it.
    if (!IsLineEnd(bytes_[pos_])) return true;
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    return true;
}

std::vector<std::string_view> SplitTextLines(std::string_view bytes, std::size_t maxLength,
                                             bool keepTail) {
    std::vector<std::string_view> lines;
    TextLines reader(bytes, maxLength, keepTail);
    std::string_view line;
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

std::string Columns(std::string_view line, std::size_t from, std::size_t count) {
    std::string out(count, ' ');
    for (std::size_t i = 0; i < count; ++i) out[i] = CharAt(line, from + i);
    return out;
}

}  // namespace zem
