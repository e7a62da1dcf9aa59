#include "store/textlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/offset32.h"

namespace zem {
namespace {

std::vector<std::string> Lines(std::string_view bytes, std::size_t max = kTextLineMax,
                               bool keepTail = false) {
    std::vector<std::string> out;
    for (auto l : SplitTextLines(bytes, max, keepTail)) out.emplace_back(l);
    return out;
}

using V = std::vector<std::string>;

TEST(TextLines, EveryLineEndEndsOneLine) {
    struct Case {
        std::string bytes;
        V lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},                 // CR LF is one end, not two
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {std::string("a\0b\n", 4), {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},         // a real empty line stays
        {"a\n\rb\n", {"a", "", "b"}},               // LF CR is two ends
        {"a\r\nunterminated", {"a"}},               // text after the last end is ignored
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
}

TEST(TextLines, LongLinesAreCutIntoPiecesOfTheLimit) {
    EXPECT_EQ(Lines("abcdefg\r\n", 3), (V{"abc", "def", "g"}));
    // A piece that fills the limit exactly takes its own line end.
    EXPECT_EQ(Lines("abcdef\r\nx\n", 3), (V{"abc", "def", "x"}));
    EXPECT_EQ(Lines(std::string(1000, 'x') + "\n").size(), 3u);
}

TEST(TextLines, KeepTailReadsAnUnterminatedLastLine) {
    EXPECT_EQ(Lines("a\nb", kTextLineMax, true), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\n", kTextLineMax, true), (V{"a"}));
}

TEST(Offset32, DigitsRoundTripAndReadAsSignedBytes) {
    std::string s;
    PutPair32(s, 9999);
    PutPair32(s, 0);
    PutPair32(s, 1234);
    EXPECT_EQ(s, std::string("\x83\x83  ,B"));
    EXPECT_EQ(Pair32(s, 0), 9999);
    EXPECT_EQ(Pair32(s, 2), 0);
    EXPECT_EQ(Pair32(s, 4), 1234);
    EXPECT_EQ(Pair32(s, 100), 0);       // beyond the line: blanks
    EXPECT_EQ(Value32(Digit32(127)), 127);
    EXPECT_EQ(Value32(Digit32(128)), -128);  // only 0..127 come back unchanged
    EXPECT_EQ(Value32('\x14'), -12);
}

}  // namespace
}  // namespace zem
