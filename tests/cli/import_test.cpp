// zem import: daily bars from CSV files of several shapes, the rows it skips and the files it
// refuses, and a two-year import into the demo seen through zem table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store/log.h"
#include "store/small_workspace.h"
#include "zem_runner.h"

namespace zem {
namespace {

using testing_support::RunZem;
using testing_support::TempDir;

// The small workspace's update day is 05/25/26 (a Monday); S<i> closes at 1000 i + 100 cents.
std::string Import(const std::string& start, const std::string& extra) {
    return "import --start " + start + " " + extra;
}

TEST(ZemImport, ProviderCsvReplacesTheQuotedDaysAndReportsBadRows) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    dir.Write("S2.csv",
              "\xEF\xBB\xBF"
              "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
              "2019-01-02,1,1,1,5.00,5.00,100\r\n"  // years before the window: ignored
              "2026-05-20,1,1,1,30.004,29.5,1234567\r\n"
              "2026-05-21,1,1,1,abc,29.5,100\r\n"
              "2026-02-30,1,1,1,31,31,100\r\n"
              "\r\n"
              "2026-05-22,1,1,1,31.255,31,99\r\n" +
                  std::string(100000, '9') + "\r\n" +  // no row of daily bars
                  "2026-05-25 00:00:00,1,1,1,32.5,32,\r\n");
    const std::string before = dir.Read("ZEM2W/DATA/S2.DAT");
    const auto run =
        RunZem(Import(start, "--csv " + dir.Path("S2.csv") + " --symbol s2"), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = dir.Path("S2.csv");
    EXPECT_EQ(run.err,
              "zem import: " + csv +
                  " line 4: close \"abc\" is not a price from 0.01 to 9999.99; row skipped\n"
                  "zem import: " +
                  csv + " line 5: date \"2026-02-30\" is not a date; row skipped\n" +
                  "zem import: " + csv + " line 8: line too long; row skipped\n");
    // The quote file's status line is cut at the status-line width, like every status line.
    const std::string quoteLine = (">>> Quote File  = " + csv).substr(0, kLogLineWidth);
    EXPECT_EQ(run.out.substr(0, run.out.find(">>> DAY")),
              ">>> ZEM/2 Automated Stock File Update\n"
              ">>> Update Type = HISTORICAL QUOTES\n"
              ">>> Data Source = CSV FILE\n" +
                  quoteLine + "\n>>> Stock List  = \\ZEM2W\\BASENAME\n");
    // Volumes are kept in hundreds of shares; the closes are rounded to cents.
    EXPECT_NE(run.out.find(">>> DAY=098  VOLUME=12345  CLOSE=30.00\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(">>> DAY=100  VOLUME=0  CLOSE=31.26\n"), std::string::npos);
    EXPECT_NE(run.out.find(">>> DAY=101  VOLUME=0  CLOSE=32.50\n"), std::string::npos);
    EXPECT_NE(run.out.find(">>> Total Days Updated = 3\n"), std::string::npos);
    EXPECT_NE(run.out.find(">>> Stocks Updated     = 1/3\n"), std::string::npos);
    EXPECT_NE(dir.Read("ZEM2W/LOG.ZEM").find(">>> Total Days Updated = 3"), std::string::npos);
    EXPECT_NE(dir.Read("ZEM2W/DATA/S2.DAT"), before);

    const auto info = RunZem("info --start " + start, dir.Path());
    EXPECT_NE(info.out.find("   2 S2      COMPANY 2              32.50         0"),
              std::string::npos)
        << info.out;
    // The other symbols keep their data.
    EXPECT_NE(info.out.find("   1 S1      COMPANY 1              11.00      1001"),
              std::string::npos);
}

struct CsvShape {
    const char* name;
    std::string options;
    std::string csv;
};

void PrintTo(const CsvShape& c, std::ostream* os) { *os << c.name; }

class ZemImportShapes : public ::testing::TestWithParam<CsvShape> {};

// Every shape holds the same two days: 05/22/26 at 40.00 and 05/25/26 at 41.50, 2000 shares.
TEST_P(ZemImportShapes, ReadTheSameTwoDays) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    dir.Write("p.csv", GetParam().csv);
    const auto run =
        RunZem(Import(start, "--csv " + dir.Path("p.csv") + " --symbol 1 " + GetParam().options),
               dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(">>> DAY=100  VOLUME=20  CLOSE=40.00\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(">>> DAY=101  VOLUME=20  CLOSE=41.50\n"), std::string::npos);
    EXPECT_NE(RunZem("info --start " + start, dir.Path())
                  .out.find("   1 S1      COMPANY 1              41.50        20"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ZemImportShapes,
    ::testing::Values(
        CsvShape{"UsDatesLowerCaseNames", "",
                 "date,close,volume\n05/22/2026,40,2000\n5/25/2026,41.5,2000\n"},
        CsvShape{"UsDatesAsked", "--date-format us",
                 "Volume,Date,Close\n2000,05/22/2026,40\n2000,05/25/2026,41.50\n"},
        CsvShape{"QuotedCellsAndSemicolons", "",
                 "\"Date\";\"Close\";\"Volume\"\n\"2026-05-22\";\"40.00\";\"2000\"\n"
                 "\"2026-05-25\";\"41.50\";\"2000\"\n"},
        CsvShape{"EuropeanDates", "--date-format eu",
                 "Date,Close,Volume\n22.05.2026,40,2000\n25/05/2026,41.5,2000.4\n"},
        CsvShape{"CarriageReturnsAndTime", "--date-format iso",
                 "Date,Close,Volume\r\n2026-05-22T00:00:00Z,40,2000\r\n2026-05-25,41.5,2000\r\n"}),
    [](const auto& shape) { return std::string(shape.param.name); });

TEST(ZemImport, RefusedFilesAndSymbolsWriteNothing) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    dir.Write("noclose.csv", "Date,Open,Adj Close,Volume\n2026-05-25,1,41.5,2000\n");
    dir.Write("nodate.csv", "Day,Close,Volume\n2026-05-25,41.5,2000\n");
    dir.Write("old.csv", "Date,Close,Volume\n2023-05-25,41.5,2000\n2026-06-01,42,100\n");
    dir.Write("bad.csv", "Date,Close,Volume\nyesterday,41.5,2000\n2026-05-25,n/a,2000\n");
    dir.Write("good.csv", "Date,Close,Volume\n2026-05-25,41.5,2000\n");
    const std::string s1 = dir.Read("ZEM2W/DATA/S1.DAT");
    struct Refusal {
        std::string args;
        int status;
        std::string err;
    };
    const std::vector<Refusal> refusals = {
        {"--csv " + dir.Path("noclose.csv") + " --symbol S1", 1,
         "zem import: " + dir.Path("noclose.csv") +
             ": no Close column in the header row; nothing written\n"},
        {"--csv " + dir.Path("nodate.csv") + " --symbol S1", 1,
         "zem import: " + dir.Path("nodate.csv") +
             ": no Date column in the header row; nothing written\n"},
        {"--csv " + dir.Path("old.csv") + " --symbol S1", 1,
         "zem import: no row of " + dir.Path("old.csv") +
             " falls in the two years up to 05/25/26; nothing written\n"},
        {"--csv " + dir.Path("bad.csv") + " --symbol S1", 1,
         "zem import: " + dir.Path("bad.csv") +
             " line 2: date \"yesterday\" is not a date; row "
             "skipped\nzem import: " +
             dir.Path("bad.csv") +
             " line 3: close \"n/a\" is not a price "
             "from 0.01 to 9999.99; row skipped\nzem import: no row of " +
             dir.Path("bad.csv") + " could be read; nothing written\n"},
        {"--csv " + dir.Path("good.csv") + " --symbol XYZ", 1,
         "zem import: symbol XYZ is not in the stock list \\ZEM2W\\BASENAME\n"},
        {"--csv " + dir.Path("good.csv") + " --symbol 0", 1,
         "zem import: the index average (symbol 0) is computed from the stock list, not "
         "imported\n"},
        {"--csv " + dir.Path("missing.csv") + " --symbol S1", 1,
         "zem import: cannot read " + dir.Path("missing.csv") + "\n"},
        {"--csv " + dir.Path() + " --symbol S1", 1, "zem import: cannot read " + dir.Path() + "\n"},
    };
    for (const Refusal& r : refusals) {
        const auto run = RunZem(Import(start, r.args), dir.Path());
        EXPECT_EQ(run.status, r.status) << r.args;
        EXPECT_EQ(run.err, r.err) << r.args;
        EXPECT_EQ(dir.Read("ZEM2W/DATA/S1.DAT"), s1) << r.args;
    }
    for (const std::string& args :
         std::vector<std::string>{"--symbol S1", "--csv " + dir.Path("good.csv"),
                                  "--csv " + dir.Path("good.csv") + " --symbol S1 --date-format x",
                                  "--csv " + dir.Path("good.csv") + " --symbol S1 --sym S1"}) {
        const auto run = RunZem(Import(start, args), dir.Path());
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("\nTry 'zem import --help'\n"), std::string::npos) << run.err;
    }
    EXPECT_EQ(dir.Read("ZEM2W/DATA/S1.DAT"), s1);
}

// Two years of weekdays up to the demo's last update, into a copy of the demo.
TEST(ZemImport, TwoYearsIntoTheDemoShowInTheTable) {
    const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
    if (!std::filesystem::exists(demo / "ZEM2W" / "START.ZEM")) GTEST_SKIP() << "no demo";
    TempDir dir;
    std::filesystem::copy(demo, dir.Path(), std::filesystem::copy_options::recursive);
    const std::string start = dir.Path("ZEM2W/START.ZEM");
    // 12/11/26 is a Friday; count weekdays back from it, newest last.
    std::string csv = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    std::vector<std::string> rows;
    int y = 2026, m = 12, d = 11, weekday = 5;  // 1 Monday .. 7 Sunday
    auto daysIn = [](int yy, int mm) {
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return mm == 2 && yy % 4 == 0 ? 29 : kDays[mm - 1];
    };
    for (int n = 0; rows.size() < 530; ++n) {
        if (weekday <= 5) {
            char row[96];
            const int close = 2000 + static_cast<int>(rows.size());
            std::snprintf(row, sizeof row, "%04d-%02d-%02d,0,0,0,%d.%02d,0,%d\n", y, m, d,
                          close / 100, close % 100, 100000 + static_cast<int>(rows.size()) * 100);
            rows.insert(rows.begin(), row);
        }
        weekday = weekday == 1 ? 7 : weekday - 1;
        if (--d == 0) {
            if (--m == 0) m = 12, --y;
            d = daysIn(y, m);
        }
    }
    for (const std::string& r : rows) csv += r;
    dir.Write("ALVT.csv", csv);
    const auto run =
        RunZem(Import(start, "--csv " + dir.Path("ALVT.csv") + " --symbol ALVT"), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(">>> Total Days Updated = 520\n"), std::string::npos) << run.out;
    const auto table =
        RunZem("table --start " + start + " --table 1 --symbol ALVT --format csv", dir.Path());
    ASSERT_EQ(table.status, 0) << table.err;
    // The newest row of the file is the table's last day; the CSV's volume is in shares.
    EXPECT_NE(table.out.find(",12/11/26,20.00,"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find(",12/10/26,20.01,"), std::string::npos);
}

}  // namespace
}  // namespace zem
