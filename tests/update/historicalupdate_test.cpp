// Historical runs: symbol records, the span of days each symbol gets, the carry marker, and the
// paths that used to book days to the wrong symbol.
#include <gtest/gtest.h>

#include "update_fixture.h"

namespace zem::update_test {
namespace {

using P = std::pair<int, int>;
// Pairs close and volume so that one EXPECT_EQ checks both values of a day.
P Day(const StockRecord& rec, int d) { return {CloseOf(rec, d), VolumeOf(rec, d)}; }

// Every day of symbol n holds close 50.00 and volume 1.
void FillOld(Workspace& ws, int n) {
    std::vector<std::tuple<int, int, int>> days;
    for (int d = 0; d < kDays; ++d) days.emplace_back(d, 5000, 1);
    ws.SetDays(n, days);
}

// Puts the date at column 0, the close at column 30 and the volume at column 41, the Dow Jones
// historical layout. An empty volume leaves that column blank.
std::string DayLine(Workspace& ws, int t, const char* close, const char* volume) {
    return Cols({{0, ws.Date(t)}, {30, close}, {41, volume}});
}

TEST(DowJonesHistorical, ReplacesTheSpanBetweenFirstAndLastQuotedDay) {
    Workspace ws({"IBM", "GM", "XON"});
    FillOld(ws, 1);
    FillOld(ws, 2);
    ws.Quotes({
        "DOW JONES HISTORICAL QUOTES", "STOCK IBM", DayLine(ws, 90, "10", "100"),
        DayLine(ws, 91, "11 1/2", "110"), DayLine(ws, 95, "15", "150"),
        DayLine(ws, 91, "99", "990"),  // a second quote of a day: the first wins
        "STOCK GM", Cols({{0, ws.Date(88)}, {20, "NOT TRADED"}}),  // carry on the span's first day
        DayLine(ws, 89, "0.01", "5"),                              // a real close of 0.01 stays one
        Cols({{0, ws.Date(90)}, {50, "NOT"}}),                     // carry after it
    });
    ws.Run(kHistoricalUpdate, kDowJones);

    const StockRecord ibm = ws.OnDisk(1);
    EXPECT_EQ(Day(ibm, 89), P(5000, 1));
    EXPECT_EQ(Day(ibm, 90), P(1000, 100));
    EXPECT_EQ(Day(ibm, 91), P(1150, 110));
    // IBM was quoted on 90, 91 and 95, so every day from 90 to 95 is replaced. Unquoted 92..94
    // become 0/0, while 89 and 96 keep the old 50.00/1.
    for (int d = 92; d <= 94; ++d) EXPECT_EQ(Day(ibm, d), P(0, 0)) << d;
    EXPECT_EQ(Day(ibm, 95), P(1500, 150));
    EXPECT_EQ(Day(ibm, 96), P(5000, 1));
    EXPECT_EQ(Day(ibm, 519), P(5000, 1));

    const StockRecord gm = ws.OnDisk(2);
    EXPECT_EQ(Day(gm, 87), P(5000, 1));
    EXPECT_EQ(Day(gm, 88), P(5000, 0));  // the old close of the day before the span
    // GM's span is 88..90. Its 0.01 is stored as close 1, and the NOT on day 90 carries that close
    // with volume 0.
    EXPECT_EQ(Day(gm, 89), P(1, 5));
    EXPECT_EQ(Day(gm, 90), P(1, 0));
    EXPECT_FALSE(ws.HasFile(3));

    const auto& r = ws.reporter;
    EXPECT_TRUE(r.Has(">>> Update Type = HISTORICAL QUOTES"));
    // Reported days are one-based, so day 91 shows as 092, and 11 1/2 shows as 11.50.
    EXPECT_TRUE(r.Has(">>> DAY=092  VOLUME=110  CLOSE=11.50"));
    // The carry on day 88 is reported with zero close and volume, although the file holds close
    // 50.00 for it.
    EXPECT_TRUE(r.Has(">>> DAY=089  VOLUME=0  CLOSE=0.00"));
    EXPECT_EQ(r.Count(">>> End Of Data For Symbol"), 2);
    // The 3 is GM's days 88..90. The total of 6 adds IBM's 90, 91 and 95, with the repeated 91
    // counted once.
    EXPECT_TRUE(r.Has(">>> Days Updated = 3"));
    EXPECT_TRUE(r.Has(">>> Total Days Updated = 6"));
    // Two of the three listed symbols received quotes; XON has no file.
    EXPECT_TRUE(r.Has(">>> Stocks Updated     = 2/3"));
    EXPECT_EQ(r.fields[1], "Days Updated     = 3   ");
    EXPECT_EQ(ws.st.dataChanged, 0);
}

TEST(DowJonesHistorical, ErrorsAreCountedPerSymbolAndInTotal) {
    Workspace ws({"IBM", "GM"});
    ws.Quotes({
        "STOCK IBM",
        DayLine(ws, 90, "1x", "100"),
        DayLine(ws, 91, "10", ""),
        DayLine(ws, 92, "10", "100"),
        "STOCK GM",
        DayLine(ws, 92, "10", "100"),
    });
    ws.Run(kHistoricalUpdate, kGenie);  // GEnie's history comes in the Dow Jones columns
    // A historical GEnie run is mapped to the Dow Jones historical source, and the report names
    // that source.
    EXPECT_EQ(ws.u.quoteSource, kDowJonesHistorical);
    EXPECT_TRUE(ws.reporter.Has(">>> Data Source = DOW JONES NEWS RETRIEVAL"));
    EXPECT_TRUE(ws.reporter.Has(">>> Input Field Is Blank"));
    // IBM's two errors, the 1x close and the blank volume, are counted once each. GM reports 0,
    // and the total sums both symbols.
    EXPECT_TRUE(ws.reporter.Has(">>> Errors       = 2"));
    EXPECT_TRUE(ws.reporter.Has(">>> Errors       = 0"));
    EXPECT_TRUE(ws.reporter.Has(">>> Total Errors       = 2"));
    EXPECT_EQ(Day(ws.OnDisk(1), 92), P(1000, 100));
}

TEST(DowJonesHistorical, ALineThatIsNoSymbolHeaderEndsTheRecord) {
    Workspace ws({"IBM", "SPLIT"});
    ws.Quotes({
        "STOCK IBM",
        DayLine(ws, 90, "10", "100"),
        "SPLIT RATIO S",  // "S", blank at 5, "S" at 12: no header, yet no data of IBM either
        DayLine(ws, 91, "11", "110"),
    });
    ws.Run(kHistoricalUpdate, kDowJones);
    const StockRecord ibm = ws.OnDisk(1);
    EXPECT_EQ(Day(ibm, 90), P(1000, 100));
    // The day after the non-header line is booked to no symbol, and SPLIT gets no file.
    EXPECT_EQ(Day(ibm, 91), P(0, 0));
    EXPECT_FALSE(ws.HasFile(2));
}

TEST(DowJonesHistorical, ASymbolComingBackAfterAnotherKeepsItsOwnDays) {
    Workspace ws({"IBM", "GM"});
    ws.Quotes({
        "STOCK IBM",
        DayLine(ws, 90, "10", "100"),
        "STOCK GM",  // no data follows
        "STOCK IBM",
        DayLine(ws, 92, "12", "120"),
    });
    ws.Run(kHistoricalUpdate, kDowJones);
    // Both IBM days survive although GM's header came between them, and GM without data gets no
    // file.
    EXPECT_EQ(Day(ws.OnDisk(1), 90), P(1000, 100));
    EXPECT_EQ(Day(ws.OnDisk(1), 92), P(1200, 120));
    EXPECT_FALSE(ws.HasFile(2));
}

TEST(DowJonesHistorical, SymbolsOutOfListOrderAndBeyondTheSymbolTable) {
    std::vector<std::string> symbols;
    for (int i = 1; i <= 12; ++i) symbols.push_back("S" + std::to_string(i));
    Workspace ws(symbols, 5, 100, false, 5);  // windows of 5; the SymbolTable holds 1..5
    ws.Quotes({
        "STOCK S12",
        DayLine(ws, 90, "12", "12"),
        "STOCK NOSUCH",
        DayLine(ws, 90, "99", "99"),
        "STOCK S1",
        DayLine(ws, 90, "1", "1"),
        "STOCK S7",
        DayLine(ws, 90, "7", "7"),
    });
    ws.Run(kHistoricalUpdate, kDowJones);
    // S12 and S7 lie outside the first window of 5 and outside the SymbolTable's 1..5, yet they
    // are found. NOSUCH is skipped and does not count toward the 3 of 3/12.
    EXPECT_EQ(Day(ws.OnDisk(12), 90), P(1200, 12));
    EXPECT_EQ(Day(ws.OnDisk(1), 90), P(100, 1));
    EXPECT_EQ(Day(ws.OnDisk(7), 90), P(700, 7));
    EXPECT_TRUE(ws.reporter.Has(">>> Stocks Updated     = 3/12"));
}

TEST(CompuServeHistorical, ColumnsHAndWholeShares) {
    Workspace ws({"IBM"});
    FillOld(ws, 1);
    ws.Quotes({
        "Issue: IBM", Cols({{0, ws.Date(90)}, {9, "12,300"}, {48, "10 1/4"}}),
        Cols({{0, ws.Date(91)}, {9, "0"}, {48, "H"}}),
        Cols({{0, ws.Date(92)}, {9, "55"}, {48, "11"}}),
        Cols({{6, ws.Date(93)}, {9, "55"}, {48, "11"}}),  // date column above 5
    });
    ws.Run(kHistoricalUpdate, kCompuServe);
    EXPECT_EQ(ws.u.quoteSource, kCompuServeHistorical);
    EXPECT_EQ(ws.u.quoteVariant, 1);
    const StockRecord ibm = ws.OnDisk(1);
    // Whole shares are stored in hundreds: 12,300 becomes 123 and 55 becomes 0. The close 10 1/4
    // becomes 1025.
    EXPECT_EQ(Day(ibm, 90), P(1025, 123));
    // H marks no trade and zeroes the day.
    EXPECT_EQ(Day(ibm, 91), P(0, 0));
    EXPECT_EQ(Day(ibm, 92), P(1100, 0));
    // A date starting in column 6 is not recognized, so day 93 keeps its old values.
    EXPECT_EQ(Day(ibm, 93), P(5000, 1));
}

TEST(DowJonesHistorical, UpperHalfAndTheWholeRing) {
    // lastPos 300 (sysDay 40 of 94 in the upper half): last year lives in 0..259.
    Workspace ws({"IBM"}, 52, 40, true);
    // The first quote's date is replaced by its first eight characters from year 93, giving index
    // 250 in last year's half.
    ws.Quotes({
        "STOCK IBM",
        DayLine(ws, 250, "25", "25").replace(0, 8, ws.Date(250, 93)),
        DayLine(ws, 40, "40", "40"),
    });
    ws.Run(kHistoricalUpdate, kDowJones);
    const StockRecord ibm = ws.OnDisk(1);
    EXPECT_EQ(Day(ibm, 250), P(2500, 25));
    // Day 40 of 94 sits at 40 + 260 = 300. A historical run spans the whole ring, from 301 around
    // to 300.
    EXPECT_EQ(Day(ibm, 300), P(4000, 40));
    EXPECT_EQ(ws.u.updateFirst, 301);
    EXPECT_EQ(ws.u.updateLast, 300);
}

}  // namespace
}  // namespace zem::update_test
