/*
 * Turns fixed-width typed fields into numbers. ReadDigitString never fails: it stops at a NUL,
 * skips points and counts blanks as 0, so "1 .5" gives 105. ReadPrice and ReadVolume reject
 * anything except digits and blanks, plus one point in a price. ReadShares reads at most two
 * leading digits.
 */
#include "screens/digitstring.h"

#include <algorithm>

namespace zem {

std::int32_t ReadDigitString(std::string_view text) {
    std::int64_t v = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), kDigitStringMax);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\0') break;
        if (c == '.') continue;
        const int digit = c == ' ' ? 0 : c - '0';
        // Wraps at 32 bits, as the 16-bit design's long arithmetic did.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v * 10 + digit));
    }
    return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> ReadPrice(std::string_view text, std::int32_t maximum) {
    // Characters past the ninth are never looked at, so a long price is cut short rather than
    // refused.
    const std::size_t n = std::min<std::size_t>(text.size(), kDigitStringMax);
    int points = 0;
    std::int64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (++points > 1) return std::nullopt;
            continue;
        }
        if (c != ' ' && (c < '0' || c > '9')) return std::nullopt;
        // Nine digits at most, 999999999, fit easily in 64 bits before the comparison with
        // maximum.
        v = v * 10 + (c == ' ' ? 0 : c - '0');
    }
    if (v > maximum) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> ReadVolume(std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), kDigitStringMax);
    std::int32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != ' ' && (c < '0' || c > '9')) return std::nullopt;
        v = v * 10 + (c == ' ' ? 0 : c - '0');
    }
    // Unlike ReadPrice, characters after the ninth must all be blanks.
    for (std::size_t i = n; i < text.size(); ++i)
        if (text[i] != ' ') return std::nullopt;
    return v;
}

std::optional<int> ReadShares(std::string_view text) {
    auto digit = [](char c) { return c == ' ' ? 0 : c - '0'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool allowed = c == ' ' || (c >= '0' && c <= '9');
        if (!allowed || (i >= 2 && c != ' ')) return std::nullopt;
    }
    int v = 0;
    // "5" gives 5, "5 " gives 50 and " 5" gives 5. An empty text or "00" leaves 0 and is refused.
    if (text.size() == 1)
        v = digit(text[0]);
    else if (text.size() >= 2)
        v = digit(text[0]) * 10 + digit(text[1]);
    if (v <= 0) return std::nullopt;
    return v;
}

}  // namespace zem
