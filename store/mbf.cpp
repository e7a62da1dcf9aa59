/*
 * Decodes the foreign files' four-byte floats and dates using integer arithmetic only. Both float
 * decoders build a 24-bit mantissa with its implicit top bit set. They pass it, with a shift taken
 * from the exponent, to ScaledHundredths, which multiplies by 100 before shifting so that no
 * fraction is lost before truncation. MbfDate reads a decoded MBF number as decimal digits.
 * DayNumberDate counts days through fixed four-year blocks.
 */
#include "store/mbf.h"

#include <array>

namespace zem {
namespace {

// value = mantissa * 2^shift, mantissa < 2^24: the magnitude in hundredths, truncated.
std::int64_t ScaledHundredths(std::uint32_t mantissa, int shift) {
    const std::int64_t scaled = static_cast<std::int64_t>(mantissa) * 100;  // < 2^31
    if (shift >= 0) {
        // scaled stays below 2^31, so a left shift of up to 31 stays below 2^62 and fits the
        // 64-bit value.
        if (shift > 31) return kDecodedLimit;  // 2^31 * 2^31 still fits; beyond saturates
        const std::int64_t v = scaled << shift;
        return v > kDecodedLimit ? kDecodedLimit : v;
    }
    if (shift <= -32) return 0;  // below 2^-8 of a unit: nothing left in hundredths
    return scaled >> (-shift);
}

int MonthOfTwoDigits(std::int64_t whole) { return static_cast<int>(whole / 100 % 100); }

}  // namespace

std::int64_t MbfHundredths(const std::uint8_t bytes[4]) {
    // Example: 1.0 is exponent byte 129 with zero mantissa bytes. That gives mantissa 2^23 and
    // shift -23, so 2^23 * 100 >> 23 = 100 hundredths.
    const int exponent = bytes[3];
    if (exponent == 0) return 0;
    const std::uint32_t mantissa = 0x800000u | (static_cast<std::uint32_t>(bytes[2] & 0x7F) << 16) |
                                   (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[0];
    // 0.1mmm... (binary) * 2^(exponent - 128) = mantissa * 2^(exponent - 152)
    const std::int64_t magnitude = ScaledHundredths(mantissa, exponent - 152);
    return (bytes[2] & 0x80) != 0 ? -magnitude : magnitude;
}

std::int64_t IeeeHundredths(const std::uint8_t bytes[4]) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    if (exponent == 0 || exponent == 0xFF) return 0;
    const std::uint32_t mantissa = 0x800000u | (bits & 0x7FFFFFu);
    // 1.mmm... (binary) * 2^(exponent - 127) = mantissa * 2^(exponent - 150)
    const std::int64_t magnitude = ScaledHundredths(mantissa, exponent - 150);
    return (bits & 0x80000000u) != 0 ? -magnitude : magnitude;
}

ForeignDate MbfDate(const std::uint8_t bytes[4]) {
    const std::int64_t hundredths = MbfHundredths(bytes);
    if (hundredths <= 0) return {};
    // Example: 1050315 gives day 15, month 3 and year 5; the leading 1 of a 1YYMMDD number drops
    // out through % 100.
    const std::int64_t whole = hundredths / 100;
    ForeignDate date;
    date.day = static_cast<int>(whole % 100);
    date.month = MonthOfTwoDigits(whole);
    date.year = static_cast<int>(whole / 10000 % 100);
    date.valid = date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
    return date;
}

ForeignDate DayNumberDate(std::uint16_t dayNumber) {
    int d = dayNumber;
    if (d < 2557 || d > 6939) return {};
    int year = 90;
    // Day numbers from 5479 move back two blocks of 1461 days, and those from 4018 move back one,
    // so count is 1 on the first day of each block.
    if (d >= 5479) {
        year = 98;
        d -= 2922;
    } else if (d >= 4018) {
        year = 94;
        d -= 1461;
    }
    // A four-year block whose first year has 366 days.
    int count = d - 2556;
    for (int step = 0; step < 3; ++step) {
        const int length = step == 0 ? 366 : 365;
        if (count <= length) break;
        count -= length;
        ++year;
    }
    std::array<int, 11> monthDays{31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
    int month = 1;
    for (const int length : monthDays) {
        if (count <= length) break;
        count -= length;
        ++month;
    }
    ForeignDate date;
    date.year = year % 100;
    date.month = month;
    date.day = count;
    date.valid = count >= 1 && count <= 31;  // the 366th day of a 28-day-February year is none
    return date;
}

}  // namespace zem
