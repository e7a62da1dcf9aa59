// The table view's text: header words, cell formats, row labels, the symbol-row sort and the
// log text of a whole table.
#include "tables/tablelog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/kinds.h"
#include "store/access.h"
#include "store/calendar.h"

namespace zem {
namespace {

using Words = std::array<std::string, 3>;

// A column name becomes at most three words of nine characters. A longer run is cut and continues
// in the next word ("COMMODITYCHANNEL" becomes "COMMODITY", "CHANNEL"). Text beyond 27 characters
// has no slot, and the 27-letter input fills exactly three.
TEST(HeaderWords, SplitAtBlanksNineCharactersEach) {
    EXPECT_EQ(HeaderWords("STOCK PRICE"), (Words{"STOCK", "PRICE", ""}));
    EXPECT_EQ(HeaderWords("RELATIVE STRENGTH"), (Words{"RELATIVE", "STRENGTH", ""}));
    EXPECT_EQ(HeaderWords("ON BALANCE VOLUME"), (Words{"ON", "BALANCE", "VOLUME"}));
    EXPECT_EQ(HeaderWords("COMMODITYCHANNEL INDEX"), (Words{"COMMODITY", "CHANNEL", "INDEX"}));
    EXPECT_EQ(HeaderWords("ABCDEFGHIJKLMNOPQRSTUVWXYZA"),
              (Words{"ABCDEFGHI", "JKLMNOPQR", "STUVWXYZA"}));
    // Two blanks still give two words, with no empty word between them.
    EXPECT_EQ(HeaderWords("A  B"), (Words{"A", "B", ""}));  // one blank is skipped twice
    EXPECT_EQ(HeaderWords(""), (Words{"", "", ""}));
}

// Price-like kinds hold hundredths and print as a sign, a five-wide whole part, a point and two
// digits: 9999899 gives 99998.99, but 9999900 reaches 99999 and prints stars with its sign kept.
// Volume kinds print the magnitude right-aligned in nine characters, so -1500 shows as 1500, and
// kNoData shows as "No Data". Wilder RSI uses the price form: 5 gives 0.05.
TEST(FormatCell, NineCharacters) {
    EXPECT_EQ(FormatCell(-1234, kStockPrice), "-   12.34");
    EXPECT_EQ(FormatCell(12345678, kStockPrice), " *****.**");
    EXPECT_EQ(FormatCell(-9999900, kStockPrice), "-*****.**");
    EXPECT_EQ(FormatCell(9999899, kStockPrice), " 99998.99");
    EXPECT_EQ(FormatCell(kNoData, kStockVolume), "  No Data");
    EXPECT_EQ(FormatCell(1500, kStockVolume), "     1500");
    EXPECT_EQ(FormatCell(-1500, kTruncatedVolume), "     1500");
    EXPECT_EQ(FormatCell(5, kWilderRsi), "     0.05");
    EXPECT_EQ(FormatCell(-999999999, kStockPrice), "-*****.**");
}

// The cells are written without printf; they read as its formats write them, for any value.
TEST(FormatCell, ReadsAsPrintfWritesIt) {
    // Fixed values sit on both sides of the star threshold and at the int32 limits, including
    // INT32_MIN, whose magnitude does not fit in int32.
    std::vector<std::int32_t> values = {
        0,       1,        -1,       9,         10,         99,        100,           9999899,
        9999900, -9999899, -9999900, 999999999, 1000000000, INT32_MAX, INT32_MIN + 1, INT32_MIN};
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<std::int32_t>(random()) >> (i % 31));
    for (const std::int32_t v : values) {
        // kNoData is skipped because it prints "No Data" rather than a number.
        if (v == kNoData) continue;
        // Taking the magnitude in long long keeps llabs defined for INT32_MIN.
        const long long m = std::llabs(static_cast<long long>(v));
        char volume[32], price[32];
        std::snprintf(volume, sizeof volume, "%9lld", m);
        // Stars appear from a whole part of 99999 upward, the same threshold as the
        // 9999899/9999900 pair above.
        if (m / 100 < 99999)
            std::snprintf(price, sizeof price, "%c%5lld.%2.2lld", v < 0 ? '-' : ' ', m / 100,
                          m % 100);
        else
            std::snprintf(price, sizeof price, "%c*****.**", v < 0 ? '-' : ' ');
        EXPECT_EQ(FormatCell(v, kStockVolume), volume) << v;
        EXPECT_EQ(FormatCell(v, kStockPrice), price) << v;
    }
}

class TableLogTest : public ::testing::Test {
  protected:
    // Builds four symbols that all fit in a five-record cache, then allocates the store before any
    // record or column is filled. The system day is day 100 of 94 at position 100, and year starts
    // are completed so row dates can be computed. Table 0 is named and given options "2000"; the
    // tests below change options[1] to choose the sort.
    void SetUp() override {
        st.stockCount = 4;
        st.cacheSize = 5;
        st.maxColumns = 10;
        st.maxTables = 2;
        st.namesSize = 5;
        ASSERT_TRUE(AllocateStore(st, nullptr));
        st.sysYear = 94;
        st.sysDay = 100;
        st.lastPos = 100;
        st.symbolRows = 10;
        CompleteYearStarts(st);
        const char* symbols[] = {"AAA", "BBB", "CCC", "DDD"};
        for (int s = 1; s <= 4; ++s) {
            SetSymbolEntry(st, s, symbols[s - 1]);
            BlankRecord(st, s);
        }
        std::memcpy(st.indexRecord.symbol, "INDEX  ", 8);
        std::memcpy(st.tables[0].name, "MY TABLE                   ", 28);
        std::memcpy(st.tables[0].options, "2000", 4);
    }
    // Resets the column, puts the kind code in params[0] and any listed pairs at their indexes,
    // and pads the name with blanks to 27 characters.
    void SetColumn(int c, int code, const char* name,
                   std::initializer_list<std::pair<int, int>> p = {}) {
        ColumnDef& def = st.columns[static_cast<std::size_t>(c)];
        def = ColumnDef{};
        def.params[0] = static_cast<std::int16_t>(code);
        for (auto [i, v] : p) def.params[i] = static_cast<std::int16_t>(v);
        std::snprintf(def.colName, sizeof def.colName, "%-27s", name);
    }
    // Writes into cache slot symbol − 1, which assumes the cache holds symbols from 1 onward; with
    // four symbols and five slots, all of them fit.
    void SetDayOf(int symbol, int day, int close, int volume) {
        SetDay(st.cache[static_cast<std::size_t>(symbol - 1)], day, close, volume);
    }

    Store st;
    Engine eng;
};

TEST_F(TableLogTest, DayTableLogsEveryRowFromTheOldestDay) {
    SetColumn(0, kStockPrice, "STOCK PRICE", {{6, 260}, {7, 260}});
    SetColumn(1, kStockVolume, "VOLUME", {{6, 260}, {7, 260}});
    // 2000 − 1234 = 766 hundredths, which prints as 7.66.
    SetDayOf(2, 101, -1234 + 2000, 1500);  // the oldest day: 7.66
    SetDayOf(2, 100, 12345, 42);           // the newest day
    st.currentSymbol = 2;
    const TableView view = ComputeTableView(st, eng);
    EXPECT_FALSE(view.symbolView);
    // 520 day rows plus the AVG, MIN and MAX rows make 523.
    EXPECT_EQ(view.rowTotal, 523);
    EXPECT_EQ(view.shownColumns, 2);
    const std::string text = TableLogText(st, eng, view);

    const std::string head =
        "\n\n TABLE  0001 : MY TABLE                   \n"
        " SYMBOL 0002 : BBB    \n"
        "\n                 STOCK       VOLUME     "
        "\n                 PRICE                  "
        "\n DAY    DATE                            "
        "\n ---  --------  ----------  ----------  ";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // Row 0 is the oldest day and row 519 is the newest; each label carries its own day number and
    // date.
    const DayLabel first = DayRowLabel(st, 0);
    EXPECT_EQ(first.number, 102);
    EXPECT_EQ(DayRowLabel(st, 519).number, 101);
    char row0[64];
    std::snprintf(row0, sizeof row0, "\n 102  %2.2d/%2.2d/%2.2d       7.66        1500   ",
                  first.month, first.day, first.year);
    EXPECT_EQ(text.substr(head.size(), std::strlen(row0)), row0);
    // Only the two days that hold data enter the statistics. The average close (766 + 12345) / 2 =
    // 6555 truncates to 65.55, and the average volume (1500 + 42) / 2 = 771.
    const std::string tail =
        "\n           AVG  "
        "    65.55   "
        "      771   "
        "\n           MIN  "
        "     7.66   "
        "       42   "
        "\n           MAX  "
        "   123.45   "
        "     1500   ";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // 3 header and 2 table lines, 5 header lines, 520 days and 3 statistics.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 2 + 4 + 520 + 3);
}

TEST_F(TableLogTest, TheDateOfARowIsItsTradingDay) {
    // Row 519 is the SystemDate day: trading day 100 of 94.
    const DayLabel last = DayRowLabel(st, 519);
    // DateOf gives the calendar date of trading day 100 of year 94, which row 519 must show.
    const CalendarDate date = DateOf(st, 0, 100, 94);
    EXPECT_EQ(last.month, date.month);
    EXPECT_EQ(last.day, date.day);
    EXPECT_EQ(last.year, 94);
}

TEST_F(TableLogTest, SymbolRowsSortByTheOptionAndEndWithTheIndex) {
    SetColumn(0, kPriceComparison, "PRICE",
              {{2, 2}, {3, 260}, {4, 260}, {5, 2}, {6, 260}, {7, 260}});
    // The closes are 3.00, 1.00, no data and 2.00. Rows 0 to 3 are the symbols and row 4 is the
    // index, so the descending order puts 2 and 4 first (no data), then 0, 3 and 1.
    SetDayOf(1, 100, 300, 1);
    SetDayOf(2, 100, 100, 1);
    SetDayOf(3, 100, 0, 0);  // no data
    SetDayOf(4, 100, 200, 1);
    st.currentSymbol = 1;
    st.tables[0].options[1] = ':';  // descending by column 0
    TableView view = ComputeTableView(st, eng);
    ASSERT_TRUE(view.symbolView);
    EXPECT_EQ(view.rowTotal, 8);  // four symbols, the index, three statistics
    // Rows without data first (the index row sorts with the symbols), then 3.00, 2.00, 1.00.
    EXPECT_EQ(std::vector<int>(view.rowOrder.begin(), view.rowOrder.begin() + 5),
              (std::vector<int>{2, 4, 0, 3, 1}));
    const std::string text = TableLogText(st, eng, view);
    EXPECT_NE(text.find("\n  #    SYMBOL   "), std::string::npos);
    EXPECT_NE(text.find("\n 0000  CCC         No Data   \n 0001  INDEX       No Data   "
                        "\n 0002  AAA            3.00   "),
              std::string::npos);
    EXPECT_NE(text.find("\n 0004  BBB            1.00   \n       AVG            2.00   "),
              std::string::npos);
    EXPECT_EQ(st.currentSymbol, 2);  // the last row drawn selected its symbol by name

    // With '0' the same closes sort ascending, and the rows without data go last: BBB, DDD, AAA,
    // then CCC and the index.
    st.tables[0].options[1] = '0';
    st.currentSymbol = 1;
    view = ComputeTableView(st, eng);
    EXPECT_EQ(std::vector<int>(view.rowOrder.begin(), view.rowOrder.begin() + 5),
              (std::vector<int>{1, 3, 0, 2, 4}));
}

TEST_F(TableLogTest, AnOptionNamingNoColumnKeepsSymbolOrder) {
    SetColumn(0, kPriceComparison, "PRICE",
              {{5, 2}, {6, 260}, {7, 260}, {2, 2}, {3, 260}, {4, 260}});
    SetDayOf(1, 100, 300, 1);
    SetDayOf(2, 100, 100, 1);
    // '/' lies one below '0', so it names no column: AAA stays ahead of BBB even though their
    // closes would order them.
    st.tables[0].options[1] = '/';  // -1
    st.currentSymbol = 1;
    const TableView view = ComputeTableView(st, eng);
    EXPECT_EQ(view.rowOrder[0], 0);
    EXPECT_EQ(view.rowOrder[1], 1);
}

}  // namespace
}  // namespace zem
