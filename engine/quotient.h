#pragma once
// Truncating division of 64-bit values that usually fit in 32 bits. The indicator loops divide
// once or more per row, and a 32-bit division is several times faster than a 64-bit one on the
// machines this runs on; the quotient is the same either way.

#include <cstdint>

namespace zem {

// a / b truncated toward zero; b must not be 0.
inline std::int64_t Quotient(std::int64_t a, std::int64_t b) {
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    if ((ua | ub) <= 0xFFFFFFFFu)
        return static_cast<std::uint32_t>(ua) / static_cast<std::uint32_t>(ub);
    if (a == static_cast<std::int32_t>(a) && b == static_cast<std::int32_t>(b) && b != -1)
        return static_cast<std::int32_t>(a) / static_cast<std::int32_t>(b);
    return a / b;
}

}  // namespace zem
