#pragma once
// How a typed price becomes hundredths: at most 9 characters are read, a point is skipped, a
// blank counts as the digit 0. The point only separates visually: "00012.34" gives 1234 and
// "12.5" gives 125 (1.25).

#include <cstdint>
#include <optional>
#include <string_view>

namespace zem {

inline constexpr int kDigitStringMax = 9;

// The reading as the rule stands: any other character counts as its value minus '0'.
std::int32_t ReadDigitString(std::string_view text);

// The same reading for texts the user must get right: nothing when the text holds anything
// but digits, blanks and one point, or when the value exceeds maximum.
std::optional<std::int32_t> ReadPrice(std::string_view text, std::int32_t maximum);

// A typed volume: at most 9 characters of digits and blanks (a blank counts as 0); nothing when
// the text holds anything else.
std::optional<std::int32_t> ReadVolume(std::string_view text);

// A split's share count: the first two characters as two digits (a blank counts as 0), a single
// digit alone as that digit. Nothing for other characters, more than two, or 0.
std::optional<int> ReadShares(std::string_view text);

}  // namespace zem
