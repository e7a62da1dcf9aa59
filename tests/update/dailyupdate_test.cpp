// Daily and holiday runs: the quote layouts of the four services, the quote table, what each
// symbol's update day becomes, the status lines and the log file.
#include <gtest/gtest.h>

#include "update/quotereader.h"
#include "update_fixture.h"

namespace zem::update_test {
namespace {

std::pair<int, int> Day(const StockRecord& rec, int d) {
    return {CloseOf(rec, d), VolumeOf(rec, d)};
}
using P = std::pair<int, int>;

TEST(DowJonesDaily, QuotesShortFormVolumeErrorsAndTheBanner) {
    Workspace ws({"IBM", "GM", "XON", "DOW", "F"});
    ws.SetDays(5, {{100, 777, 7}});  // an old value of the update day is replaced by "no data"
    ws.Quotes({
        "DOW JONES NEWS/RETRIEVAL" + std::string(24, ' ') + "COPYRIGHT",
        "NEWS ALERT: IBM RAISES DIVIDEND", "Enter Query",
        Cols({{0, "IBM"}, {48, "105 1/4"}, {60, "12,345"}}),
        Cols({{0, "IBM"}, {48, "99"}, {60, "1"}}),    // a second quote: the first wins
        Cols({{0, "GM"}, {8, "45.50"}}),              // close only, in the short columns
        Cols({{0, "XON"}, {48, "60"}, {58, "1a"}}),   // volume error: close kept, volume 0
        Cols({{0, "XYZ"}, {48, "12"}, {58, "100"}}),  // not in the stock list
        Cols({{0, "F"}, {48, "12"}, {58, "100"}, {70, ws.Date(99)}}),  // dated earlier
    });
    ws.Run(kDailyUpdate, kDowJones);

    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(10525, 12345));
    EXPECT_EQ(Day(ws.OnDisk(2), 100), P(4550, 0));
    EXPECT_EQ(Day(ws.OnDisk(3), 100), P(6000, 0));
    EXPECT_EQ(Day(ws.OnDisk(4), 100), P(0, 0));
    EXPECT_EQ(Day(ws.OnDisk(5), 100), P(0, 0));
    EXPECT_EQ(ws.u.stocksUpdated, 2);
    EXPECT_EQ(ws.u.totalErrors, 1);  // the banner's failed field is no error
    EXPECT_EQ(ws.st.dataChanged, 1);

    const auto& r = ws.reporter;
    EXPECT_TRUE(r.Has(">>> CLOSE=105.25 VOLUME=12345 SYMBOL=IBM"));
    EXPECT_TRUE(r.Has(">>> CLOSE=45.50 VOLUME=0 SYMBOL=GM"));
    EXPECT_TRUE(r.Has("*** Error 2 In Preceding Record"));
    EXPECT_TRUE(r.Has(">>> Non-Numeric Character In Input Field Value"));
    EXPECT_TRUE(r.Has(">>> End Of File:  Updates = 2/5,  Errors = 1"));
    EXPECT_TRUE(r.Has(">** Symbol=DOW     Not Updated"));
    EXPECT_TRUE(r.Has(">** Symbol=F       Not Updated"));
    EXPECT_EQ(r.lines.back(), ">>> End of Update");
    EXPECT_EQ(r.fields[0], "Stocks Updated   = 2   ");
    EXPECT_EQ(r.fields[2], "Total Errors     = 1   ");
    EXPECT_EQ(r.fields[3], "Total Stocks     = 5   ");

    // The log holds the ">" and "**" lines, each line whose price was read, and no noise.
    const std::string log = ws.Log();
    EXPECT_NE(log.find("Start ZEM/2 V2.2 for Windows"), std::string::npos);  // appended to
    EXPECT_NE(log.find("\r\n>>> ZEM/2 Automated Stock File Update"), std::string::npos);
    const std::string xon = Cols({{0, "XON"}, {48, "60"}, {58, "1a"}});
    const auto xonAt = log.find("\r\n" + xon + "  \r\n*** Error 2 In Preceding Record ");
    EXPECT_NE(xonAt, std::string::npos);
    EXPECT_EQ(log.find("NEWS ALERT"), log.rfind("NEWS ALERT"));  // once: the window reaches the end
    EXPECT_EQ(log.find("Enter Query"), std::string::npos);
}

TEST(DowJonesDaily, SymbolLineAndCloseZeroCopiesThePreviousTradingDay) {
    Workspace ws({"IBM", "GM"});
    ws.SetDays(1, {{98, 1250, 300}});  // day 99 has no data
    ws.SetDays(2, {{99, 4000, 10}});
    ws.Quotes({
        "Issue: IBM" + std::string(38, ' ') + "0" + std::string(9, ' ') + "5",
        Cols({{0, "GM"}, {48, "0"}, {58, "0"}}),
    });
    ws.Run(kDailyUpdate, kDowJones);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(1250, 300));
    EXPECT_EQ(Day(ws.OnDisk(1), 98), P(1250, 300));
    EXPECT_EQ(Day(ws.OnDisk(2), 100), P(4000, 10));
}

TEST(DowJonesDaily, OtherDividesWholeSharesAndNoQuoteWritesNoNotUpdatedLines) {
    Workspace ws({"IBM", "GM"});
    ws.Quotes({Cols({{0, "IBM"}, {48, "10"}, {58, "12345"}})});
    ws.Run(kDailyUpdate, kOther);
    EXPECT_EQ(ws.u.quoteVariant, 1);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(1000, 123));

    Workspace none({"IBM", "GM"});
    none.Quotes({"nothing but noise", "Quote not available"});
    none.Run(kDailyUpdate, kDowJones);
    EXPECT_EQ(Day(none.OnDisk(1), 100), P(0, 0));
    EXPECT_EQ(none.reporter.Count(">**"), 0);
}

TEST(DowJonesDaily, OnePassPerCacheWindowStartingWithSymbolOne) {
    std::vector<std::string> symbols;
    for (int i = 1; i <= 60; ++i) symbols.push_back("S" + std::to_string(i));
    Workspace ws(symbols, 52);
    ws.st.cacheFirst = 53;  // a run that starts elsewhere still begins with symbol 1
    LoadCache(ws.st);
    ws.Quotes({Cols({{0, "S1"}, {48, "1"}, {58, "1"}}), Cols({{0, "S60"}, {48, "60"}, {58, "6"}})});
    ws.Run(kDailyUpdate, kDowJones);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(100, 1));
    EXPECT_EQ(Day(ws.OnDisk(60), 100), P(6000, 6));
    EXPECT_TRUE(ws.reporter.Has(">>> End Of File:  Updates = 1/52,  Errors = 0"));
    EXPECT_TRUE(ws.reporter.Has(">>> End Of File:  Updates = 2/60,  Errors = 0"));
    EXPECT_EQ(ws.reporter.Count("IBM"), 0);
    EXPECT_EQ(ws.st.cacheFirst, 105);
}

TEST(DowJonesDaily, LinesBeforeTheFirstSymbolOfAPassBelongToNoSymbol) {
    // GEnie: a line dated after the update day names a symbol for the next line. At the end of
    // the file that symbol must not carry into the next pass, where another window is loaded.
    std::vector<std::string> symbols;
    for (int i = 1; i <= 10; ++i) symbols.push_back("S" + std::to_string(i));
    Workspace ws(symbols, 5);
    ws.Quotes({
        Cols({{20, ws.Date(100)}, {61, "7"}, {70, "7"}}),  // no symbol before it in the pass
        Cols({{0, "S2"}, {20, ws.Date(101)}}),             // names S2 for a next line
    });
    ws.Run(kDailyUpdate, kGenie);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Day(ws.OnDisk(n), 100), P(0, 0)) << n;
}

TEST(GenieDaily, CarriedSymbolsNotMarkerAndTheName) {
    Workspace ws({"IBM", "GM", "XON", "F"});
    ws.SetDays(2, {{99, 4000, 10}});
    ws.Quotes({
        Cols({{0, "IBM"}, {20, ws.Date(101)}}),  // later than the update day: names IBM
        Cols({{15, "ABCD"}, {20, ws.Date(100)}, {61, "101"}, {70, "500"}}),  // no symbol: IBM's
        Cols({{0, "GM"}, {20, ws.Date(100)}, {45, "NOT TRADED"}}),
        Cols({{0, "XON EXXON CORP"}, {20, ws.Date(100)}, {61, "60 1/2"}, {70, "100"}}),
        "Issue: F",
        "Issue: ZZZ",  // unknown: F is no longer carried
        Cols({{20, ws.Date(100)}, {61, "9"}, {70, "9"}}),
    });
    ws.Run(kDailyUpdate, kGenie);
    EXPECT_EQ(ws.u.quoteSource, kGenieDaily);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(10100, 500));
    // The name goes into the quoted symbol's own record.
    EXPECT_EQ(std::string(ws.OnDisk(1).name, 19), "               ABCD");
    EXPECT_EQ(std::string(ws.OnDisk(1).symbol, 7), "IBM    ");
    EXPECT_EQ(Day(ws.OnDisk(2), 100), P(4000, 10));
    EXPECT_EQ(Day(ws.OnDisk(3), 100), P(6050, 100));
    EXPECT_EQ(std::string(ws.OnDisk(3).name, 19), "XON EXXON CORP     ");
    EXPECT_EQ(Day(ws.OnDisk(4), 100), P(0, 0));
}

TEST(GenieDaily, ASymbolLineWithoutItsColonKeepsTheCarriedSymbol) {
    // The colon of "Issue:" lies past column 9: the line names nobody and is ignored, so IBM,
    // named by the later-dated line before it, still goes to the next line without a symbol.
    Workspace ws({"IBM", "GM"});
    ws.Quotes({
        Cols({{0, "IBM"}, {20, ws.Date(101)}}),
        Cols({{6, "Issue: GM"}}),
        Cols({{20, ws.Date(100)}, {61, "12"}, {70, "300"}}),
    });
    ws.Run(kDailyUpdate, kGenie);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(1200, 300));
    EXPECT_EQ(Day(ws.OnDisk(2), 100), P(0, 0));
}

TEST(CompuServeDaily, RecordsOpenedBySymbolLines) {
    Workspace ws({"IBM", "GM", "XON"});
    ws.Quotes({
        Cols({{0, "ORPHAN"}, {25, "9"}, {40, ws.Date(100)}, {54, "9"}}),  // before any symbol
        "Issue: IBM",
        Cols({{0, "INTL BUS MACH"}, {25, "12,345"}, {40, ws.Date(100)}, {54, "105 1/4"}}),
        "Issue: GM",
        Cols({{0, "GENERAL MOTORS"}, {25, "300"}, {50, ":"}, {54, "20"}}),  // undated, ":" at 50
        "Issue: XON",
        Cols({{0, "EXXON"}, {25, "300"}, {40, ws.Date(99)}, {54, "20"}}),  // dated earlier
    });
    ws.Run(kDailyUpdate, kCompuServe);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(10525, 12345));
    EXPECT_EQ(std::string(ws.OnDisk(1).name, 19), "INTL BUS MACH      ");
    EXPECT_EQ(Day(ws.OnDisk(2), 100), P(2000, 300));
    EXPECT_EQ(Day(ws.OnDisk(3), 100), P(0, 0));
    EXPECT_TRUE(ws.reporter.Has(">>> Data Source = COMPUSERVE"));
}

// A quote dated after the update day (a later day of the year, or the next year) is refused in
// every layout that would otherwise take it: the symbol keeps its day, the error is counted.
TEST(DailyUpdate, QuotesDatedAfterTheUpdateDayAreRefusedAndTheDayKept) {
    struct Case {
        const char* name;
        int source;
        std::vector<std::string> lines;
    };
    Workspace dates({"IBM"});
    const std::string later = dates.Date(101), nextYear = "03/01/95";
    const Case cases[] = {
        {"Dow Jones", kDowJones, {Cols({{0, "IBM"}, {9, later}, {48, "10"}, {60, "1"}}),
                                  Cols({{0, "GM"}, {9, nextYear}, {48, "10"}, {60, "1"}})}},
        {"CompuServe",
         kCompuServe,
         {"Issue: IBM", Cols({{0, "I"}, {25, "1"}, {40, later}, {54, "10"}}), "Issue: GM",
          Cols({{0, "G"}, {25, "1"}, {40, nextYear}, {50, ":"}, {54, "10"}})}},
    };
    for (const Case& c : cases) {
        Workspace ws({"IBM", "GM", "XON"});
        ws.SetDays(1, {{100, 500, 5}});
        ws.SetDays(2, {{100, 700, 7}});
        ws.SetDays(3, {{100, 900, 9}});
        ws.Quotes(c.lines);
        ws.Run(kDailyUpdate, c.source);
        EXPECT_EQ(Day(ws.OnDisk(1), 100), P(500, 5)) << c.name;
        EXPECT_EQ(Day(ws.OnDisk(2), 100), P(700, 7)) << c.name;
        EXPECT_EQ(Day(ws.OnDisk(3), 100), P(0, 0)) << c.name;  // not quoted at all
        EXPECT_EQ(ws.u.laterQuotes, 2) << c.name;
        EXPECT_EQ(ws.u.totalErrors, 2) << c.name;
        EXPECT_TRUE(ws.reporter.Has(
            "*** Symbol=IBM     Quoted After Update Day : Step The Date First"))
            << c.name;
    }
}

TEST(ProdigyDaily, ColumnsAndWholeShares) {
    Workspace ws({"IBM", "GM", "XON"});
    ws.Quotes({
        "-----------------------------",
        "Stock    Last",
        Cols({{0, "IBM"}, {10, "105.25"}, {65, "12,345"}}),
        Cols({{0, "GM"}, {31, "45"}, {65, "700"}}),  // close in the second column: volume 0
        Cols({{0, "XON"}, {10, "abc"}, {65, "700"}}),
    });
    ws.Run(kDailyUpdate, kProdigy);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(10525, 123));
    EXPECT_EQ(Day(ws.OnDisk(2), 100), P(4500, 0));
    EXPECT_EQ(Day(ws.OnDisk(3), 100), P(0, 0));
    EXPECT_EQ(ws.u.totalErrors, 1);
    EXPECT_TRUE(ws.reporter.Has(">>> Data Source = PRODIGY"));
}

TEST(DailyUpdate, MissingQuoteFileChangesNothing) {
    Workspace ws({"IBM"});
    ws.SetDays(1, {{100, 500, 5}});
    ws.Run(kDailyUpdate, kDowJones);
    EXPECT_TRUE(ws.reporter.Has(">>> Open Failed For Quote File: QUOTES.LOG"));
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(500, 5));
    EXPECT_FALSE(ws.reporter.Has(">>> End of Update"));
}

TEST(DailyUpdate, AStockFileThatCannotBeWrittenIsReportedAndKept) {
    Workspace ws({"IBM"});
    ws.SetDays(1, {{100, 500, 5}});
    struct NoWrites : DiskFileSystem {
        bool WriteFileAtomic(const std::string&, std::string_view) override { return false; }
    } failing;
    ws.st.fs = &failing;
    ws.Quotes({Cols({{0, "IBM"}, {48, "10"}, {58, "1"}})});
    ws.Run(kDailyUpdate, kDowJones);
    EXPECT_TRUE(ws.reporter.Has("*** Write Failed For Stock File Of Symbol IBM"));
    EXPECT_NE(ws.Log().find("\r\n*** Write Failed For Stock File Of Symbol IBM"),
              std::string::npos);
    EXPECT_EQ(Day(ws.OnDisk(1), 100), P(500, 5));
}

TEST(HolidayUpdate, EveryUpdateDayBecomesADayWithoutData) {
    Workspace ws({"IBM", "GM", "XON"});
    for (int n = 1; n <= 3; ++n) ws.SetDays(n, {{100, 1000 * n, n}, {99, 500, 5}});
    ws.Run(kHolidayUpdate, 0);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Day(ws.OnDisk(n), 100), P(0, 0));
        EXPECT_EQ(Day(ws.OnDisk(n), 99), P(500, 5));
    }
    const std::vector<std::string> expected = {
        ">>> ZEM/2 Automated Stock File Update",
        ">>> Update Type = DAILY QUOTES",
        ">>> Update Day  = 94.101",
        ">>> Data Source = OTHER",
        ">>> Quote File  = QUOTES.LOG",
        ">>> Stock List  = BASENAME",
        ">>> Holiday Stock File Update In Progress",
        "... Setting Price and Volume To Zero For Symbol 3",
        ">>> End of Holiday Update",
    };
    EXPECT_EQ(ws.reporter.lines, expected);
}

}  // namespace
}  // namespace zem::update_test
