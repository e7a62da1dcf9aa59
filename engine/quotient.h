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

// Truncating division by a divisor fixed for a whole series (d >= 2) through one multiply:
// floor(|a| x M / 2^64) with M = floor((2^64 - 1) / d) + 1 is exact while |a| x d < 2^64,
// so the quotient equals a / d; beyond that the plain division is taken.
class FixedDivisor {
  public:
    explicit FixedDivisor(std::int64_t d)
        : d_(d), limit_(~0ULL / static_cast<std::uint64_t>(d)), magic_(limit_ + 1) {}

    std::int64_t Divide(std::int64_t a) const {
        const std::uint64_t m =
            a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
        if (m > limit_) return a / d_;
        const auto q = static_cast<std::int64_t>(
            static_cast<std::uint64_t>((static_cast<unsigned __int128>(m) * magic_) >> 64));
        return a < 0 ? -q : q;
    }

  private:
    std::int64_t d_;
    std::uint64_t limit_;
    std::uint64_t magic_;
};

}  // namespace zem
