#pragma once
// Numbers and dates of the foreign data files (data modes P, T and M). Every decoder works on
// the stored bytes, bit by bit, so that results are exact and alike on every machine.
// Layouts: docs/formats/foreign.md.

#include <cstdint>

namespace zem {

// The largest value a decoder returns, in hundredths; larger magnitudes saturate to it.
inline constexpr std::int64_t kDecodedLimit = 1'000'000'000'000'000;  // 10^13 units

// Microsoft Binary Format single precision (bytes 0-2 mantissa, sign in bit 7 of byte 2,
// byte 3 exponent biased by 129; exponent 0 is zero): the value in hundredths, truncated
// toward zero, signed. Every exponent decodes; values below 0.01 give 0.
std::int64_t MbfHundredths(const std::uint8_t bytes[4]);

// IEEE 754 single precision, little-endian: the value in hundredths, truncated toward zero,
// signed. Zero, denormals, infinities and NaNs give 0.
std::int64_t IeeeHundredths(const std::uint8_t bytes[4]);

// A calendar date from a foreign file; month 1-12 and day 1-31 whenever valid is set.
struct ForeignDate {
    bool valid = false;
    int year = 0;  // two-digit
    int month = 0;
    int day = 0;
};

// Modes T and M: the MBF number YYMMDD or, from 2000 on, 1YYMMDD. A number whose month is not
// 1-12 or whose day is not 1-31 (the header record of a data file decodes so) is no date.
ForeignDate MbfDate(const std::uint8_t bytes[4]);

// Mode P: a 16-bit day number; only 2557..6939 are dates.
ForeignDate DayNumberDate(std::uint16_t dayNumber);

}  // namespace zem
