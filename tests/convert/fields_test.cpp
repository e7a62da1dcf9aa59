// The shared line reader and field splitter, on lines built in memory.

#include "convert/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/inputline.h"
#include "convert/quoteconv.h"

namespace zem {
namespace {

// Reads with a do-while, so the read that reaches end of file still adds its line. Input ending in
// a line break therefore yields a final empty string. Each string takes only the first count bytes
// of the buffer, so blanks or NULs past the line never show.
std::vector<std::string> ReadAllLines(std::string bytes) {
    ByteReader in(std::move(bytes));
    std::vector<std::string> lines;
    InputLine line;
    do {
        ReadInputLine(in, line);
        lines.emplace_back(line.buffer.data(), line.count);
    } while (!line.endOfFile);
    return lines;
}

TEST(ReadInputLine, EndsLinesAtLineFeedCarriageReturnNulAndTheHundredthCharacter) {
    // Carriage return and line feed each end a line on their own, so "a\r\nb" gives "a", an empty
    // line, then "b". The unterminated "d" comes from the end-of-file read.
    EXPECT_EQ(ReadAllLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "", "b", "c", "d"}));
    // The length 4 is needed because a plain literal would stop at the NUL, which here ends a line
    // like a line feed.
    EXPECT_EQ(ReadAllLines(std::string("x\0y\n", 4)), (std::vector<std::string>{"x", "y", ""}));
    // Tab and the 0x1a byte are kept as ordinary characters; only the final line feed ends the
    // line.
    EXPECT_EQ(ReadAllLines("tab\there\x1a\n"), (std::vector<std::string>{"tab\there\x1a", ""}));
    // 230 characters plus a line feed read as pieces of 100, 100 and 30, then the empty line after
    // the line feed.
    std::string longLine(230, 'L');
    EXPECT_EQ(ReadAllLines(longLine + "\n"),
              (std::vector<std::string>{std::string(100, 'L'), std::string(100, 'L'),
                                        std::string(30, 'L'), ""}));
}

TEST(ReadInputLine, LeavesTheBufferBlankAfterTheLineAndNothingPastItsEnd) {
    ByteReader in(std::string("AB\n") + std::string(100, 'Z'));
    InputLine line;
    ReadInputLine(in, line);
    // After "AB" the buffer holds a NUL at index 2 and a blank at index 3; only four bytes are
    // compared.
    EXPECT_EQ(std::string(line.buffer.data(), 4), std::string("AB\0 ", 4));
    ReadInputLine(in, line);
    EXPECT_EQ(line.count, 100);
    EXPECT_EQ(line.At(99), 'Z');
    EXPECT_EQ(line.At(100), '\0');  // the buffer's end ends the line
    line.Put(100, 'X');             // and is never written
    EXPECT_EQ(line.At(100), '\0');
}

// Only the first line of text is read; the rest is ignored.
InputLine LineOf(const std::string& text) {
    ByteReader in(text);
    InputLine line;
    ReadInputLine(in, line);
    return line;
}

// The first four fields, trailing blanks dropped.
std::vector<std::string> Split(const std::string& text, BlankRule rule,
                               const Positions& positions = {}) {
    Fields fields = SplitFields(LineOf(text), positions, rule);
    std::vector<std::string> out;
    for (int f = 0; f < 4; ++f) {
        // Fields come padded with blanks to ten characters (see fields[7] below), so trailing
        // blanks are cut before comparing.
        out.push_back(fields[f].substr(0, fields[f].find_last_not_of(' ') + 1));
    }
    return out;
}

struct SplitCase {
    std::string line;
    std::vector<std::string> keepShortBlank;   // quoteconv, idxconv
    std::vector<std::string> endAtEveryBlank;  // quoteconv2
};

TEST(SplitFields, BlankRulesOfBothVariants) {
    // The cases show that KeepShortBlank keeps a single blank after "ABCD" but ends the field
    // after "ABCDE", and that two blanks always end a field. A comma ends a field under both
    // rules, so ",," leaves an empty field. "ABCDEFGHIJKLMNOP" is cut to ten characters, and the
    // rest up to the next blank is dropped. A tab never separates fields.
    const SplitCase cases[] = {
        {"IBM  45.25  1200", {"IBM", "45.25", "1200", ""}, {"IBM", "45.25", "1200", ""}},
        {"IBM  45 1/4  1200", {"IBM", "45 1/4", "1200", ""}, {"IBM", "45", "1/4", "1200"}},
        {"IBM 45.25 1200", {"IBM 45.25", "1200", "", ""}, {"IBM", "45.25", "1200", ""}},
        {"IBM,45.25,,1200", {"IBM", "45.25", "", "1200"}, {"IBM", "45.25", "", "1200"}},
        {",X", {"", "X", "", ""}, {"", "X", "", ""}},
        {"  ABCDEFGHIJKLMNOP Q", {"ABCDEFGHIJ", "Q", "", ""}, {"ABCDEFGHIJ", "Q", "", ""}},
        {"ABCD E F", {"ABCD E", "F", "", ""}, {"ABCD", "E", "F", ""}},
        {"ABCDE F", {"ABCDE", "F", "", ""}, {"ABCDE", "F", "", ""}},
        {"AB \tC", {"AB \tC", "", "", ""}, {"AB", "\tC", "", ""}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Split(c.line, BlankRule::KeepShortBlank), c.keepShortBlank) << c.line;
        EXPECT_EQ(Split(c.line, BlankRule::EndAtEveryBlank), c.endAtEveryBlank) << c.line;
    }
}

TEST(SplitFields, StopsAfterEightFieldsAndNeverFillsTheNinth) {
    // Ten tokens, but only eight fields are filled. The ninth exists and stays all blanks.
    Fields fields = SplitFields(LineOf("1 2 3 4 5 6 7 8 9 10"), {}, BlankRule::EndAtEveryBlank);
    EXPECT_EQ(fields[7], "8         ");
    EXPECT_EQ(fields[8], std::string(10, ' '));
}

TEST(SplitFields, ColumnModeStartsFieldsAtTheirColumns) {
    Positions positions;
    positions.columnMode = true;
    // Columns are zero-based: 2 lands on "I", 10 on "4" and 20 on "1" in the line below.
    positions.column = {2, 10, 20};
    //                        0123456789012345678901234
    Fields fields =
        SplitFields(LineOf("xxIBM,yyyy45.5 zzzzz1200,77"), positions, BlankRule::KeepShortBlank);
    EXPECT_EQ(fields[0], "IBM       ");
    // The field stops at ten characters, not at the blank, so " zzzzz" is included. The comma
    // after "1200" ends the third field.
    EXPECT_EQ(fields[1], "45.5 zzzzz");
    EXPECT_EQ(fields[2], "1200      ");
    EXPECT_EQ(fields[3], "1200      ");  // later fields start at the volume's column again
}

TEST(HalfRule, AddsTheMissingZeroOfAHalf) {
    // A close ending in ".5" gets a zero written into the next blank. "1234567.5 " is left as it
    // is, because its ".5" ends in the ninth and tenth positions. In "12.5 1/4" the zero replaces
    // the blank before "1/4". The return value reports whether anything changed.
    const std::pair<std::string, std::string> cases[] = {
        {"12.5      ", "12.50     "}, {"1234.5    ", "1234.50   "}, {".5        ", ".50       "},
        {"12.55     ", "12.55     "}, {"123456.5  ", "123456.50 "}, {"1234567.5 ", "1234567.5 "},
        {"12.5 1/4  ", "12.501/4  "},
    };
    for (auto [field, expected] : cases) {
        std::string close = field;
        bool applied = ApplyHalfRule(close);
        EXPECT_EQ(close, expected);
        EXPECT_EQ(applied, expected != field) << field;
    }
}

TEST(DateRewrite, YymmddAndMmddyyOfTheNinetiesBecomeMmDdYy) {
    // "930105" is read as yymmdd and "010593" as mmddyy, and both give "01/05/93". "050102" and
    // the seven-digit "9301051" are left unchanged. A date that already has slashes keeps them.
    const std::pair<std::string, std::string> cases[] = {
        {"930105    ", "01/05/93  "}, {"010593    ", "01/05/93  "}, {"01/05/93  ", "01/05/93  "},
        {"1/5/93    ", "1//5//93  "}, {"050102    ", "050102    "}, {"9301051   ", "9301051   "},
    };
    for (auto [field, expected] : cases) {
        std::string date = field;
        RewriteDate(date);
        EXPECT_EQ(date, expected) << field;
    }
}

}  // namespace
}  // namespace zem
