// The indicator loops' divisions against the plain integer division: operands on both sides of
// the bound where the double quotient is used, of every sign, and quotients just below and at
// an integer, where a rounding fault would show.
#include "engine/quotient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace zem {
namespace {

constexpr std::int64_t kBound = std::int64_t{1} << 52;

std::vector<std::int64_t> Operands() {
    std::vector<std::int64_t> v = {1,
                                   2,
                                   3,
                                   7,
                                   10,
                                   10000,
                                   999999999,
                                   kBound - 1,
                                   kBound,
                                   kBound + 1,
                                   kBound / 3,
                                   1LL << 53,
                                   (1LL << 53) + 1,
                                   std::numeric_limits<std::int64_t>::max()};
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    v.push_back(0);
    v.push_back(std::numeric_limits<std::int64_t>::min());
    return v;
}

TEST(Quotient, EqualsIntegerDivisionAtTheEdges) {
    for (std::int64_t a : Operands()) {
        for (std::int64_t b : Operands()) {
            if (b == 0 || (a == std::numeric_limits<std::int64_t>::min() && b == -1)) continue;
            EXPECT_EQ(Quotient(a, b), a / b) << a << " / " << b;
            if (b >= 2) {
                EXPECT_EQ(FixedDivisor(b).Divide(a), a / b) << a << " / " << b;
            }
        }
    }
}

TEST(Quotient, EqualsIntegerDivisionNextToIntegers) {
    std::mt19937_64 gen(20261213);
    for (int i = 0; i < 200000; ++i) {
        // b x q + r for remainders 0, 1 and b - 1: quotients at, just above and just below
        // an integer, with |a| up to the bound.
        const int bits = 1 + static_cast<int>(gen() % 51);
        const std::int64_t b = 1 + static_cast<std::int64_t>(gen() % (std::uint64_t{1} << bits));
        const std::int64_t qMax = (kBound - 1) / b - 1;
        if (qMax < 1) continue;
        const std::int64_t q = static_cast<std::int64_t>(gen() % static_cast<std::uint64_t>(qMax));
        for (std::int64_t r : {std::int64_t{0}, std::int64_t{1}, b - 1}) {
            const std::int64_t a = b * q + r;
            for (std::int64_t sa : {a, -a}) {
                for (std::int64_t sb : {b, -b}) {
                    ASSERT_EQ(Quotient(sa, sb), sa / sb) << sa << " / " << sb;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zem
