#pragma once
// Truncating division of 64-bit values for the indicator loops, which divide once or more per
// row: the quotient is always that of the integer division.

#include <cstdint>

namespace zem {

// a / b truncated toward zero; b must not be 0.
//
// Below 2^52 in magnitude both operands are exact doubles, and the correctly rounded quotient
// truncates to a / b: an integral quotient is exact; otherwise a / b lies at least 1 / |b| from
// the next integer n + 1 away from zero, while rounding moves it by at most half an ulp of
// n + 1, that is (n + 1) x 2^-53 < (|a| + |b|) / |b| x 2^-53 < 1 / |b|. A double division is
// pipelined and needs no branch on the operands' width, so loops of data-dependent sizes run
// without mispredictions.
inline std::int64_t Quotient(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kExact = std::int64_t{1} << 52;
    if (a > -kExact && a < kExact && b > -kExact && b < kExact)
        return static_cast<std::int64_t>(static_cast<double>(a) / static_cast<double>(b));
    return a / b;
}

// a / b truncated toward zero where the caller has bounded both operands below 2^52 in magnitude
// (a cell times 10000, a sum of at most 520 cells, ...) and b is not 0: the first case of
// Quotient without its check, which is a handful of compares per division in the row loops.
inline std::int64_t BoundedQuotient(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<double>(a) / static_cast<double>(b));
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

    // a / d for 0 <= a with a x d < 2^64 (a sum of at most 520 non-negative cells, say): the
    // multiply alone, without the sign and the range check.
    std::int64_t DivideNonNegative(std::int64_t a) const {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(
            (static_cast<unsigned __int128>(static_cast<std::uint64_t>(a)) * magic_) >> 64));
    }

  private:
    std::int64_t d_;
    std::uint64_t limit_;
    std::uint64_t magic_;
};

}  // namespace zem
