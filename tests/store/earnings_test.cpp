/*
 * Tests the earnings merge. ParseEarningsValues reads four quarterly values from fixed fields or
 * spreads one annual figure over them. LoadEarnings merges blocks of the EPS file into the cached
 * records once per cache window and logs a file it cannot open. Notes files are read by symbol.
 * The fixture allocates a cache of 5 over 7 symbols and gives symbol 2 a name the merge must keep.
 */
#include "store/earnings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store/access.h"
#include "store/notes.h"
#include "store/paths.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::TempDir;

// A value line: the anchor date, then four values of the form " d.dd" in fields of 7.
std::string ValueLine(std::string_view date, std::initializer_list<const char*> values) {
    // The date fills the first 7 columns, then each value takes its own 7.
    std::string s = std::string(date);
    s.resize(7, ' ');
    for (const char* v : values) {
        std::string field = v;  // sign, digit, point, two digits
        field.resize(7, ' ');
        s += field;
    }
    return s;
}

TEST(Earnings, QuarterlyValuesAndTheAnnualFigure) {
    EXPECT_EQ(ParseEarningsValues(ValueLine("03/26", {" 1.25", "-0.40", " 0.05", " 2.00"})),
              (std::array<std::int16_t, 4>{125, -40, 5, 200}));
    std::string annual(40, ' ');
    annual.replace(36, 4, "1.20");  // the point in column 37
    // The four parts add up to the annual figure's 120 hundredths.
    EXPECT_EQ(ParseEarningsValues(annual), (std::array<std::int16_t, 4>{28, 30, 30, 32}));
    std::string tens(42, ' ');
    tens.replace(35, 5, "12.00");  // point in column 37: tens in 35
    EXPECT_EQ(ParseEarningsValues(tens)[1], 300);
    std::string negative(42, ' ');
    negative.replace(34, 5, "-1.20");
    // A negative annual figure leaves all four quarters at zero.
    EXPECT_EQ(ParseEarningsValues(negative), (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(ParseEpsDate("03/26 ..."), 326);
}

class EarningsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("ZEM2W/START.ZEM", "");
        SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
        st.cacheSize = 5;
        ASSERT_TRUE(AllocateStore(st, nullptr));
        st.stockCount = 7;
        const char* symbols[] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"};
        for (int s = 1; s <= 7; ++s) SetSymbolEntry(st, s, symbols[s - 1]);
        // Records 1 to 5 are blanked, and symbol 2 then gets a name that a later merge must not
        // overwrite.
        for (int s = 1; s <= 5; ++s) BlankRecord(st, s);
        LoadRecord(st, 2);
        std::memcpy(st.workRecord.name, "KEEP THIS NAME     ", 19);
        StoreRecord(st, 2);
    }
    // Each block is a dash line, the symbol line with the name from column 42, another dash line
    // and four value lines, of which only the first carries the date.
    std::string Block(std::string_view sym, std::string_view name, std::string_view date) {
        std::string symLine = std::string(sym);
        symLine.resize(42, ' ');
        symLine += name;
        return "-----\r\n" + symLine + "\r\n-----\r\n" +
               ValueLine(date, {" 1.00", " 1.01", " 1.02", " 1.03"}) + "\r\n" +
               ValueLine("", {" 2.00", " 2.01", " 2.02", " 2.03"}) + "\r\n" +
               ValueLine("", {" 3.00", " 3.01", " 3.02", " 3.03"}) + "\r\n" +
               ValueLine("", {" 4.00", " 4.01", " 4.02", " 4.03"}) + "\r\n";
    }
    TempDir dir;
    Store st;
};

TEST_F(EarningsFile, MergesTheCachedSymbolsOnce) {
    dir.Write("ZEM2W/EPS.ZEM", Block("GGG", "NOT CACHED", "01/25") +
                                   Block("BBB", "OTHER NAME", "06/25") +
                                   Block("CCC", "CEE CORP", "09/25"));
    st.currentSymbol = 3;
    LoadEarnings(st);
    LoadRecord(st, 3);
    EXPECT_EQ(st.workRecord.epsDate, 925);
    // Sixteen quarters run from 1.00 in the first value line to 4.03 in the last.
    EXPECT_EQ(st.workRecord.quarterEps[0], 100);
    EXPECT_EQ(st.workRecord.quarterEps[15], 403);
    EXPECT_EQ(std::string(st.workRecord.name, 8), "CEE CORP");
    LoadRecord(st, 2);
    // A record that already has a name keeps it; only CCC's blank name was filled.
    EXPECT_EQ(std::string(st.workRecord.name, 14), "KEEP THIS NAME");
    EXPECT_EQ(st.workRecord.quarterEps[4], 200);
    EXPECT_EQ(st.currentSymbol, 3);
    EXPECT_EQ(st.earningsWindow, 1);

    // A second call in the same window reads nothing; after the window was reloaded it merges
    // again.
    LoadRecord(st, 3);
    st.workRecord.quarterEps[0] = 0;
    StoreRecord(st, 3);
    LoadEarnings(st);
    LoadRecord(st, 3);
    // The zero stored in the same window survives the second load.
    EXPECT_EQ(st.workRecord.quarterEps[0], 0);
    ForgetEarningsWindow(st);
    LoadEarnings(st);
    LoadRecord(st, 3);
    // Forgetting the window lets the next load merge the file again.
    EXPECT_EQ(st.workRecord.quarterEps[0], 100);
}

TEST_F(EarningsFile, MissingFileIsLoggedOnly) {
    LoadEarnings(st);
    const std::string log = dir.Read("ZEM2W/LOG.ZEM");
    // The log entry starts with CR LF and names the file in backslash form.
    EXPECT_EQ(log, "\r\nOpen Failed For EPS File : \\ZEM2W\\EPS.ZEM");
    st.logEnabled = 0;
    LoadEarnings(st);
    // With logging off, nothing more is appended.
    EXPECT_EQ(dir.Read("ZEM2W/LOG.ZEM"), log);
}

TEST_F(EarningsFile, NotesFiles) {
    dir.Write("ZEM2W/NOTES/AAA.NOT", "first line\r\n" + std::string(100, 'x') + "\nlast");
    const Notes notes = ReadNotes(st, "AAA    ");
    ASSERT_TRUE(notes.found);
    EXPECT_EQ(notes.name, "\\ZEM2W\\NOTES\\AAA.NOT");
    ASSERT_EQ(notes.lines.size(), 3u);
    // Lines longer than 80 characters are cut, and a lone LF also ends a line.
    EXPECT_EQ(notes.lines[1].size(), 80u);
    EXPECT_EQ(notes.lines[2], "last");
    EXPECT_FALSE(ReadNotes(st, "BBB").found);
    EXPECT_EQ(ReadNotes(st, "BBB").name, "\\ZEM2W\\NOTES\\BBB.NOT");
    // A symbol of .. gives no notes name, and a symbol holding a path separator finds nothing.
    EXPECT_EQ(NotesName(st, ".."), "");
    EXPECT_FALSE(ReadNotes(st, "../X").found);
}

}  // namespace
}  // namespace zem
