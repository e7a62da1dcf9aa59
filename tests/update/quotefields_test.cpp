// The quote reader's pieces: line reading, price, volume and symbol fields, dates.
#include <gtest/gtest.h>

#include "update/quotereader.h"
#include "update_fixture.h"

namespace zem::update_test {
namespace {

UpdateState LineState(std::string_view text, int source = kDowJonesDaily) {
    UpdateState u;
    u.quoteSource = source;
    u.quoteBytes = std::string(text) + "\n";
    EXPECT_TRUE(ReadQuoteLine(u));
    return u;
}

TEST(QuoteLine, LongLinesSplitAt90AndControlCharactersCount) {
    UpdateState u;
    u.quoteBytes = std::string(200, 'A') + "\n" + "ab\tc{|}~\x80" + "\r\n" + "x";
    std::vector<int> lengths;
    while (ReadQuoteLine(u)) lengths.push_back(u.lineLength);
    // The 1-character tail at the end of the file is no line.
    EXPECT_EQ(lengths, (std::vector<int>{90, 90, 20, 3}));
    EXPECT_EQ(u.lineNumber, 4);
}

TEST(QuoteLine, LastLineWithoutLineFeedCountsFromTwoCharacters) {
    UpdateState u;
    u.quoteBytes = "first\nab";
    ASSERT_TRUE(ReadQuoteLine(u));
    ASSERT_TRUE(ReadQuoteLine(u));
    EXPECT_EQ(std::string(u.quoteLine.data(), 2), "ab");
    EXPECT_FALSE(ReadQuoteLine(u));
}

struct PriceCase {
    const char* field;
    int close;
    int error;
};

TEST(QuoteFields, Prices) {
    const PriceCase cases[] = {
        {"12.5", 1250, 0},     {"12.50", 1250, 0},
        {"12 3/8", 1237, 0},   {"3/8", 37, 0},
        {"105 1/4", 10525, 0}, {"1234.567", 123456, 0},
        {"12/32", 37, 0},      {"12 500", 0, 2},  // one blank: a fraction is expected
        {"12  500", 1200, 0},                     // two blanks end the field
        {"12x", 0, 2},         {"1.x", 0, 2},
        {"10000", 0, 3},       {"9999.99", 999999, 0},
        {"9999 99/1", 0, 3},  // above 9999.99 once the fraction is added
        {"5 1/0", 0, 2},      // zero denominator
        {"5 1/x", 0, 2},       {"", 0, 1},
    };
    for (const PriceCase& c : cases) {
        const UpdateState u = LineState(Cols({{0, "X"}, {20, c.field}, {40, "Z"}}));
        const PriceField f = ParsePrice(u, 20);
        EXPECT_EQ(f.close, c.close) << c.field;
        EXPECT_EQ(f.error, c.error) << c.field;
    }
}

TEST(QuoteFields, PriceLooksElevenColumnsFarAndNotPastTheLine) {
    EXPECT_EQ(ParsePrice(LineState(Cols({{0, "X"}, {30, "7"}})), 20).close, 700);
    EXPECT_EQ(ParsePrice(LineState(Cols({{0, "X"}, {31, "7"}})), 20).error, 1);
}

TEST(QuoteFields, CompuServeHistoricalH) {
    const PriceField f =
        ParsePrice(LineState(Cols({{0, "X"}, {48, "H"}}), kCompuServeHistorical), 48);
    EXPECT_TRUE(f.noTrade);
    EXPECT_EQ(f.error, 0);
    EXPECT_TRUE(ParsePrice(LineState(Cols({{0, "X"}, {48, "H"}})), 48).error == 2);
}

TEST(QuoteFields, Volumes) {
    const struct {
        const char* field;
        int volume;
        int error;
    } cases[] = {{"12,345", 12345, 0}, {"123456789", 9999999, 0},
                 {"5/8", 0, 0},        {"1a", -1, 2},
                 {"", -1, 1},          {"0", 0, 0}};
    for (const auto& c : cases) {
        const VolumeField f = ParseVolume(LineState(Cols({{0, "X"}, {20, c.field}})), 20);
        EXPECT_EQ(f.volume, c.volume) << c.field;
        EXPECT_EQ(f.error, c.error) << c.field;
    }
}

TEST(QuoteFields, SymbolSkipsLeadingBlanksAndStopsAtSeven) {
    char key[7];
    EXPECT_EQ(ParseSymbol(LineState("  ibm rest"), 0, key), 3);
    EXPECT_EQ(std::string(key, 7), "IBM    ");
    EXPECT_EQ(ParseSymbol(LineState("ABCDEFGHIJ"), 0, key), 1);
    EXPECT_EQ(std::string(key, 7), "ABCDEFG");
    EXPECT_EQ(ParseSymbol(LineState(Cols({{0, "X"}, {30, "Y"}})), 1, key), 0);
}

class QuoteDates : public ::testing::Test {
  protected:
    Workspace ws{{"IBM"}};
    QuoteDate Dated(const std::string& line, int source = kDowJonesDaily) {
        UpdateState u = LineState(line, source);
        return RecognizeDate(ws.st, u);
    }
};

TEST_F(QuoteDates, WindowOfTheSystemDate) {
    // sysYear 94, sysDay 100, lastPos 100: the current year in the lower half.
    const QuoteDate today = Dated("IBM " + ws.Date(100) + " rest");
    ASSERT_TRUE(today.dated);
    EXPECT_EQ(today.column, 6);
    EXPECT_EQ(today.dayIndex, 100);
    EXPECT_FALSE(Dated("IBM 12/31/94 x").dated);  // after the update day
    const QuoteDate lastYear = Dated("IBM " + ws.Date(30, 93) + " x");
    ASSERT_TRUE(lastYear.dated);
    EXPECT_EQ(lastYear.dayIndex, 260 + 30);
    const QuoteDate twoAgo = Dated("IBM 12/30/92 x");  // late in 92: after sysDay
    ASSERT_TRUE(twoAgo.dated);
    EXPECT_LT(twoAgo.dayIndex, 260);
    EXPECT_GT(twoAgo.dayIndex, 100);
    EXPECT_FALSE(Dated("IBM " + ws.Date(50, 92) + " x").dated);
    EXPECT_FALSE(Dated("IBM 05/05/90 x").dated);
}

TEST_F(QuoteDates, Forms) {
    EXPECT_EQ(Dated(ws.Compact(100) + " 12.5").dayIndex, 100);  // yymmdd, Dow Jones
    EXPECT_FALSE(Dated(ws.Compact(100) + " 12.5", kCompuServeDaily).dated);
    EXPECT_FALSE(Dated("0123456789" + ws.Compact(100)).dated);  // past column 9
    const std::string md = ws.Date(100).substr(0, 5);
    EXPECT_TRUE(Dated("X " + md + " 1", kGenieDaily).dated);  // mm/dd this year
    EXPECT_FALSE(Dated("X " + md + " 1", kDowJonesDaily).dated);
    EXPECT_FALSE(Dated("5/17/94 x").dated);  // the month would begin before column 0
    EXPECT_TRUE(Dated(" 5/17/94 x").dated);  // a blank month tens counts as 0
    EXPECT_FALSE(Dated("X 13/01/94 x").dated);
    EXPECT_FALSE(Dated("X 05/32/94 x").dated);
    EXPECT_FALSE(Dated("X " + ws.Date(100) + "7").dated);  // no blank after yy
}

TEST_F(QuoteDates, GenieLaterThanUpdateDayStopsTheScan) {
    const QuoteDate later = Dated("X " + ws.Date(101) + " " + ws.Date(100) + " 1", kGenieDaily);
    EXPECT_TRUE(later.later);
    EXPECT_FALSE(later.dated);
}

TEST_F(QuoteDates, WeekendAfterWeek52IsNoDate) {
    // Trading year 93 began on Monday 4 January 1993; 1 and 2 January 1994 are the Saturday and
    // Sunday after its week 52 (x = 362, 363 give trading days 260 and 261).
    ws.st.sysDay = 259;
    EXPECT_FALSE(Dated("X 01/02/94 x").dated);
    EXPECT_TRUE(Dated("X 12/31/93 x").dated);
}

}  // namespace
}  // namespace zem::update_test
