// Reading what the entry dialogs return: volumes and split share counts.

#include <gtest/gtest.h>

#include <optional>

#include "screens/digitstring.h"

namespace zem {
namespace {

// ReadVolume takes up to nine digits, with leading zeros and blanks; an empty text reads as 0. The
// cases expect "  12 " to read as 120. A decimal point, a sign, a letter or a tenth digit gives no
// value.
TEST(EntryText, Volumes) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"000005600", 5600}, {"  12 ", 120}, {"", 0},     {"999999999", 999999999},
        {"1.5", {}},         {"-7", {}},     {"12a", {}}, {"1234567890", {}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ReadVolume(text), want) << text;
}

// ReadShares takes one or two digits, with a leading blank or zero. Zero, blank or empty text, a
// letter and a third digit give no value.
TEST(EntryText, SplitShares) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"02", 2}, {"2", 2}, {"10", 10}, {" 3", 3},  {"99", 99},
        {"0", {}}, {"", {}}, {"  ", {}}, {"2x", {}}, {"123", {}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ReadShares(text), want) << text;
}

}  // namespace
}  // namespace zem
