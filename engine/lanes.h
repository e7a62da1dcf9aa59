#pragma once
// Four rows at a time, for the row loops whose divisions are the column's cost: a double
// division of four lanes takes about half the time of four single ones, where the compiler does
// not find that by itself (a loop that mixes 32-bit cells, doubles and masks stays scalar and
// branchy). The
// types are the compiler's generic vectors, so the same body builds in the generic copy (two
// 128-bit halves) and in the AVX2 copy (one 256-bit register).
//
// The helpers are always inlined into a copy, so no vector crosses a call and the ABI warning
// about 256-bit vectors without AVX does not apply; it stays off for the rest of a file that
// includes this, whose loop bodies use them the same way.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/vectorpath.h"

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace zem::lanes {

inline constexpr int kLanes = 4;

using Doubles = double __attribute__((vector_size(32)));
using Cells = std::int32_t __attribute__((vector_size(16)));  // also a mask of 32-bit lanes
using Masks = std::int64_t __attribute__((vector_size(32)));  // a mask of double lanes

ZEM_LOOP_BODY Cells LoadCells(const std::int32_t* p) {
    Cells v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

ZEM_LOOP_BODY void StoreCells(std::int32_t* p, Cells v) { std::memcpy(p, &v, sizeof v); }

// The conversions are written lane by lane: GCC 12 lowers __builtin_convertvector between these
// sizes in halves, with a shuffle to join them, where this form becomes one instruction.
ZEM_LOOP_BODY Doubles ToDoubles(Cells v) {
    return Doubles{static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]),
                   static_cast<double>(v[3])};
}

// Truncates toward zero; every lane must lie strictly between -2^31 - 1 and 2^31.
ZEM_LOOP_BODY Cells TruncateToCells(Doubles v) {
    return Cells{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                 static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3])};
}

// A mask of 32-bit lanes as a mask of double lanes. (The way back moves lanes across the
// register's halves, so selects are made in double lanes instead.)
ZEM_LOOP_BODY Masks Widen(Cells mask) { return Masks{mask[0], mask[1], mask[2], mask[3]}; }

ZEM_LOOP_BODY Doubles Splat(double x) { return Doubles{x, x, x, x}; }
ZEM_LOOP_BODY Cells SplatCells(std::int32_t x) { return Cells{x, x, x, x}; }

// mask ? a : b, lane by lane.
ZEM_LOOP_BODY Doubles Select(Masks mask, Doubles a, Doubles b) { return mask ? a : b; }
ZEM_LOOP_BODY Cells SelectCells(Cells mask, Cells a, Cells b) { return mask ? a : b; }

ZEM_LOOP_BODY Doubles Abs(Doubles v) { return v < 0.0 ? -v : v; }
ZEM_LOOP_BODY Doubles Min(Doubles a, Doubles b) { return a < b ? a : b; }
ZEM_LOOP_BODY Doubles Max(Doubles a, Doubles b) { return a > b ? a : b; }

// a / b of whole doubles with |a| < 2^52 and 0 < |b| < 2^52, clamped to lo .. hi (whole bounds
// within 32 bits): truncated, it is the integer quotient clamped, since the correctly rounded
// quotient truncates to the integer one (see quotient.h) and clamping to whole bounds commutes
// with truncating. (Finding the quotient in single precision and correcting it by its remainder
// was tried: with the corrections it took longer than the division.)
ZEM_LOOP_BODY Doubles ClampedQuotient(Doubles a, Doubles b, double lo, double hi) {
    return Max(Min(a / b, Splat(hi)), Splat(lo));
}

using Longs = Masks;  // also four 64-bit integers

ZEM_LOOP_BODY Longs LoadLongs(const std::int64_t* p) {
    Longs v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The integers of four lanes below 2^51 in magnitude as doubles, exactly: added to the bits of
// 1.5 x 2^52 they fill its mantissa without a carry into the exponent, which reads as the double
// 1.5 x 2^52 + v.
ZEM_LOOP_BODY Doubles ExactDoubles(Longs v) {
    const Longs biased = v + std::int64_t{0x4338000000000000};
    Doubles d;
    std::memcpy(&d, &biased, sizeof d);
    return d - Splat(0x1.8p52);
}

// A divisor 2 <= d < 2^20 whose integer quotients are taken by a multiply: s x r truncates to
// s / d for every integer s with |s / d| < 2^31 when r is 1 / d rounded up (here one ulp above
// the nearest double, so 1 / d <= r <= (1 + 1.5 x 2^-52) / d).
//
// Proof, for s >= 0 (the product and the truncation are symmetric in the sign): write
// s = k d + j, 0 <= j < d. Then p = s r lies in [s / d, s / d + 1.5 x 2^-52 x 2^31], so its
// rounded value is at least the representable k; and p <= k + 1 - 1 / d + 1.5 x 2^-21, whose
// rounding adds at most half an ulp of 2^31, 2^-22: below k + 1 - 1 / d + 2^-20 < k + 1.
inline double ReciprocalAbove(double d) { return std::nextafter(1.0 / d, 2.0); }
constexpr std::int64_t kReciprocalDivisors = std::int64_t{1} << 20;

}  // namespace zem::lanes
