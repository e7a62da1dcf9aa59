// zem import: daily bars from CSV files of several shapes, the rows it skips and the files it
// refuses, and a two-year import into the demo seen through zem table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "store/log.h"
#include "store/records.h"
#include "store/small_workspace.h"
#include "store/stockfile.h"
#include "zem_runner.h"
#include "support/demoworkspace.h"

namespace zem {
namespace {

using testing_support::RunZem;
using testing_support::TempDir;

// The small workspace's update day is 05/25/26 (a Monday); S<i> closes at 1000 i + 100 cents.
std::string Import(const std::string& start, const std::string& extra) {
    // Every test calls zem through this, so --start always comes before the test's own options;
    // the extra options follow one space even when they are empty.
    return "import --start " + start + " " + extra;
}

// The small workspace's update day 05/25/26 is DAY=101, so 05/22 is DAY=100 and 05/20 is DAY=098;
// only the Close column is stored, never Adj Close (30.004 is stored, not 29.5).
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
    // Taken before the run so the test can show the stock file was rewritten.
    const std::string before = dir.Read("ZEM2W/DATA/S2.DAT");
    // The lower-case symbol s2 is matched to S2 of the stock list.
    const auto run =
        RunZem(Import(start, "--csv " + dir.Path("S2.csv") + " --symbol s2"), dir.Path());
    // Skipped rows are reported on stderr but do not fail the import while some rows are stored.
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
    // Everything before the first ">>> DAY" line is the header block, and the stock list is named
    // by its backslash path inside the workspace.
    EXPECT_EQ(run.out.substr(0, run.out.find(">>> DAY")),
              ">>> ZEM/2 Automated Stock File Update\n"
              ">>> Update Type = HISTORICAL QUOTES\n"
              ">>> Data Source = CSV FILE\n" +
                  quoteLine + "\n>>> Stock List  = \\ZEM2W\\BASENAME\n");
    // Volumes are kept in hundreds of shares; the closes are rounded to cents.
    EXPECT_NE(run.out.find(">>> DAY=098  VOLUME=12345  CLOSE=30.00\n"), std::string::npos)
        << run.out;
    // 31.255 rounds up to 31.26, and 99 shares is less than one hundred, so it is stored as 0.
    EXPECT_NE(run.out.find(">>> DAY=100  VOLUME=0  CLOSE=31.26\n"), std::string::npos);
    // The date "2026-05-25 00:00:00" is read by its date part, and the empty volume becomes 0
    // without skipping the row.
    EXPECT_NE(run.out.find(">>> DAY=101  VOLUME=0  CLOSE=32.50\n"), std::string::npos);
    EXPECT_NE(run.out.find(">>> Total Days Updated = 3\n"), std::string::npos);
    // Only S2 of the three symbols was imported.
    EXPECT_NE(run.out.find(">>> Stocks Updated     = 1/3\n"), std::string::npos);
    // The same totals also go to the workspace log.
    EXPECT_NE(dir.Read("ZEM2W/LOG.ZEM").find(">>> Total Days Updated = 3"), std::string::npos);
    EXPECT_NE(dir.Read("ZEM2W/DATA/S2.DAT"), before);

    // S2's newest day is now 05/25 at 32.50 with volume 0, so info reflects the import.
    const auto info = RunZem("info --start " + start, dir.Path());
    EXPECT_NE(info.out.find("   2 S2      COMPANY 2              32.50         0"),
              std::string::npos)
        << info.out;
    // The other symbols keep their data.
    EXPECT_NE(info.out.find("   1 S1      COMPANY 1              11.00      1001"),
              std::string::npos);
    // The closing per-symbol line counts the three reported rows separately from the 2019 row
    // outside the window and from the 05/25 row without a volume.
    EXPECT_NE(
        run.out.find("\nS2: 3 days stored, 3 rows skipped, 1 outside the two years, 1 without a "
                     "volume (stored as 0)\n"),
        std::string::npos)
        << run.out;
}

// Each case is a CSV file plus the extra options it needs, all with the same two days.
struct CsvShape {
    const char* name;
    std::string options;
    std::string csv;
};

// Lets gtest print a failing parameter by its name instead of dumping the CSV text.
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
    // 2000 shares are stored as 20 hundreds, and 05/22 lands on DAY=100.
    EXPECT_NE(run.out.find(">>> DAY=100  VOLUME=20  CLOSE=40.00\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(">>> DAY=101  VOLUME=20  CLOSE=41.50\n"), std::string::npos);
    // The last close and volume shown by info must come from the 05/25 row.
    EXPECT_NE(RunZem("info --start " + start, dir.Path())
                  .out.find("   1 S1      COMPANY 1              41.50        20"),
              std::string::npos);
}

// The cases are: lower-case headers with unpadded 5/25, columns in another order, quoted cells
// split by semicolons, European day-first dates with dots or slashes and a fractional volume
// (2000.4 → 20), and ISO dates with a time and Z under CRLF line ends; the last lambda turns each
// name into the test's name.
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
    // Adj Close is present, but it is not taken as the Close column.
    dir.Write("noclose.csv", "Date,Open,Adj Close,Volume\n2026-05-25,1,41.5,2000\n");
    dir.Write("nodate.csv", "Day,Close,Volume\n2026-05-25,41.5,2000\n");
    // 2023 is before the two-year window and 06/01/26 is after the update day 05/25/26, so no row
    // qualifies.
    dir.Write("old.csv", "Date,Close,Volume\n2023-05-25,41.5,2000\n2026-06-01,42,100\n");
    // Both rows fail to parse, so the file is refused as a whole after each row is reported.
    dir.Write("bad.csv", "Date,Close,Volume\nyesterday,41.5,2000\n2026-05-25,n/a,2000\n");
    dir.Write("good.csv", "Date,Close,Volume\n2026-05-25,41.5,2000\n");
    // A header with no data rows gets its own refusal message.
    dir.Write("header.csv", "Date,Close,Volume\r\n");
    // A directory given to --csv is searched for .csv files, and this one has none.
    std::filesystem::create_directories(dir.Path("empty"));
    // Every refusal below is checked against this copy, so none may touch S1's file.
    const std::string s1 = dir.Read("ZEM2W/DATA/S1.DAT");
    struct Refusal {
        std::string args;
        int status;
        std::string err;
    };
    // Symbol 0 is the index average, which zem computes and never imports; with no --symbol and no
    // Symbol column, the file's base name must be a symbol of the list.
    const std::vector<Refusal> refusals = {
        {"--csv " + dir.Path("noclose.csv") + " --symbol S1", 1,
         "zem import: " + dir.Path("noclose.csv") +
             ": no Close column in the header row (--close-column names another); nothing "
             "written\n"},
        {"--csv " + dir.Path("nodate.csv") + " --symbol S1", 1,
         "zem import: " + dir.Path("nodate.csv") +
             ": no Date column in the header row (--date-column names another); nothing "
             "written\n"},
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
        {"--csv " + dir.Path("good.csv"), 1,
         "zem import: " + dir.Path("good.csv") +
             ": no Symbol column, and the file's name good is not a symbol of the stock list; "
             "nothing written\n"},
        {"--csv " + dir.Path("header.csv") + " --symbol S1", 1,
         "zem import: no row of " + dir.Path("header.csv") +
             " could be imported; nothing "
             "written\n"},
        {"--csv " + dir.Path("missing.csv") + " --symbol S1", 1,
         "zem import: cannot read " + dir.Path("missing.csv") + "\n"},
        {"--csv " + dir.Path("empty") + " --symbol S1", 1,
         "zem import: no .csv file in " + dir.Path("empty") + "\n"},
    };
    // Each case exits with status 1 and prints exactly the expected stderr text.
    for (const Refusal& r : refusals) {
        const auto run = RunZem(Import(start, r.args), dir.Path());
        EXPECT_EQ(run.status, r.status) << r.args;
        EXPECT_EQ(run.err, r.err) << r.args;
        EXPECT_EQ(dir.Read("ZEM2W/DATA/S1.DAT"), s1) << r.args;
    }
    // These are usage errors with status 2: no --csv, --symbol with no value, an unknown
    // --date-format, and the unknown option --sym; each ends with the help hint.
    for (const std::string& args :
         std::vector<std::string>{"--symbol S1", "--csv " + dir.Path("good.csv") + " --symbol",
                                  "--csv " + dir.Path("good.csv") + " --symbol S1 --date-format x",
                                  "--csv " + dir.Path("good.csv") + " --symbol S1 --sym S1"}) {
        const auto run = RunZem(Import(start, args), dir.Path());
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("\nTry 'zem import --help'\n"), std::string::npos) << run.err;
    }
    EXPECT_EQ(dir.Read("ZEM2W/DATA/S1.DAT"), s1);
}

// ---- The shapes of common exports, each made from one series and compared day by day ----

struct SeriesDay {
    int year, month, day;
    // 105247 means 1052.47.
    int close;         // hundredths
    // These are raw shares; the stock file stores them divided by 100.
    long long shares;  // as a provider counts them
};

// 25 weekdays up to the small workspace's update day 05/25/26 (a Monday), oldest first.
std::vector<SeriesDay> Series() {
    std::vector<SeriesDay> days;
    int y = 2026, m = 5, d = 25, weekday = 1;  // 1 Monday .. 7 Sunday
    // February's 28 days are never reached: 25 weekdays back from 05/25 ends in April.
    static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (days.size() < 25) {
        if (weekday <= 5) {
            const int k = static_cast<int>(days.size());
            days.insert(days.begin(), {y, m, d, 105247 - 131 * k, 27349686LL - 104729LL * k});
        }
        // Moving one day back from Monday (1) wraps to Sunday (7).
        weekday = weekday == 1 ? 7 : weekday - 1;
        // When the day reaches 0, the comma operator steps the month back and sets the last day of
        // that month.
        if (--d == 0) --m, d = kDaysIn[m - 1];
    }
    // The oldest day is overwritten to 0.05, so formats that group thousands must also carry a
    // close below one unit.
    days.front().close = 5;  // 0.05: the smallest prices keep their cents too
    return days;
}

// Any output longer than 127 characters is cut by snprintf; the rows built here are shorter.
std::string Fmt(const char* format, auto... args) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}
// For example 105247 gives "1052.47" and 5 gives "0.05"; with point ',' the result is "1052,47".
std::string Price(int c, char point = '.') { return Fmt("%d%c%02d", c / 100, point, c % 100); }
// 1052.47 as "1,052.47" (or "1.052,47" with a decimal comma).
std::string Grouped(long long v, char group) {
    std::string digits = std::to_string(v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += group;
        out += digits[i];
    }
    return out;
}
// Groups only the whole part: 105247 with '.' and ',' gives "1.052,47".
std::string GroupedPrice(int c, char group, char point) {
    return Grouped(c / 100, group) + point + Fmt("%02d", c % 100);
}

struct ExportShape {
    const char* name;
    std::string options;
    // The file's text from the series; the rows whose volume it leaves out are listed.
    std::function<std::string(const std::vector<SeriesDay>&)> write;
    // Days whose volume the file leaves unreadable; the test expects 0 stored for them and their
    // close still kept.
    std::set<int> withoutVolume;  // indexes into the series
    // Rows the import reports with "; row skipped", with no day stored for them.
    int skippedRows = 0;          // rows reported and never stored
};

void PrintTo(const ExportShape& c, std::ostream* os) { *os << c.name; }

class ZemImportExports : public ::testing::TestWithParam<ExportShape> {};

// The expected record is the workspace's current S1 file with the series laid over it, so days
// outside the series must come through the import unchanged.
TEST_P(ZemImportExports, StoreEveryDayOfTheSeries) {
    const ExportShape& shape = GetParam();
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    const std::vector<SeriesDay> series = Series();
    dir.Write("S1.csv", shape.write(series));
    // A Store holding just the small workspace's date, enough to compute the stock file frame and
    // each date's day index.
    Store frame;
    frame.sysYear = testing_support::kSmallSysYear;
    frame.sysDay = frame.lastPos = testing_support::kSmallSysDay;
    // The year starts are cleared before CompleteYearStarts derives them from the date.
    frame.yearStart = {0, 0, 0, 0};
    CompleteYearStarts(frame);
    StockRecord expected;
    MakeBlankRecord(frame, expected, "S1");
    ASSERT_TRUE(DecodeStockFile(dir.Read("ZEM2W/DATA/S1.DAT"), FrameOf(frame), expected));
    for (std::size_t k = 0; k < series.size(); ++k) {
        const SeriesDay& s = series[k];
        // Dates are looked up by two-digit year, as the store keeps them.
        const TradingDay t = TradingDayOf(frame, s.year % 100, s.month, s.day);
        ASSERT_TRUE(t.inWindow);
        // Whole hundreds only: 27349686 shares become 273496.
        const long long hundreds =
            shape.withoutVolume.count(static_cast<int>(k)) ? 0 : s.shares / 100;
        SetDay(expected, t.dayIndex, s.close, static_cast<std::int32_t>(hundreds));
    }

    const auto run =
        RunZem(Import(start, "--csv " + dir.Path("S1.csv") + " " + shape.options), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The summary says "row" only for exactly one and "rows" for any other count, 0 included.
    std::string report = "\nS1: 25 days stored, " + std::to_string(shape.skippedRows) +
                         (shape.skippedRows == 1 ? " row skipped" : " rows skipped");
    if (!shape.withoutVolume.empty())
        report +=
            ", " + std::to_string(shape.withoutVolume.size()) + " without a volume (stored as 0)";
    EXPECT_NE(run.out.find(report + "\n"), std::string::npos) << run.out;
    // Counts the per-row messages on stderr, which must match the rows the shape is meant to make
    // skipped.
    std::size_t messages = 0;
    for (std::size_t at = run.err.find("; row skipped\n"); at != std::string::npos;
         at = run.err.find("; row skipped\n", at + 1))
        ++messages;
    EXPECT_EQ(messages, static_cast<std::size_t>(shape.skippedRows)) << run.err;

    StockRecord stored;
    MakeBlankRecord(frame, stored, "S1");
    ASSERT_TRUE(DecodeStockFile(dir.Read("ZEM2W/DATA/S1.DAT"), FrameOf(frame), stored));
    // Compares all kDays days, not only the 25 imported ones.
    for (int d = 0; d < kDays; ++d) {
        EXPECT_EQ(CloseOf(stored, d), CloseOf(expected, d)) << "day " << d;
        EXPECT_EQ(VolumeOf(stored, d), VolumeOf(expected, d)) << "day " << d;
    }
}

// Newest first, with a BOM and CRLF ends, and Adj Close fixed at 1 so reading it instead of Close
// would show; there is no --symbol, so S1 comes from the file name S1.csv.
std::string ProviderNewestFirst(const std::vector<SeriesDay>& series) {
    std::string text =
        "\xEF\xBB\xBF"
        "Date,Open,High,Low,Close,Adj Close,Volume\r\n";
    for (auto it = series.rbegin(); it != series.rend(); ++it)
        text += Fmt("%04d-%02d-%02d,1,2,0.5,", it->year, it->month, it->day) + Price(it->close) +
                ",1," + std::to_string(it->shares) + "\r\n";
    return text;
}

// Interleaves rows of S2.US at 9.99 with S1's rows; with --symbol S1 only S1's rows are stored,
// and the S2 rows are not counted as skipped.
std::string Bracketed(const std::vector<SeriesDay>& series) {
    std::string text = "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n";
    for (const SeriesDay& s : series) {
        text += Fmt("S1.US,D,%04d%02d%02d,000000,1,1,1,", s.year, s.month, s.day) + Price(s.close) +
                "," + std::to_string(s.shares) + "\n";
        text += Fmt("S2.US,D,%04d%02d%02d,000000,9,9,9,9.99,1\n", s.year, s.month, s.day);
    }
    return text;
}

// Day-first dates with dots, '.' grouping thousands and ',' as the decimal point: "1.052,47" and
// "27.349.686".
std::string European(const std::vector<SeriesDay>& series) {
    std::string text = "Date;Open;Close;Volume\n";
    for (const SeriesDay& s : series)
        text += Fmt("%02d.%02d.%04d;1,00;", s.day, s.month, s.year) +
                GroupedPrice(s.close, '.', ',') + ";" + Grouped(s.shares, '.') + "\n";
    return text;
}

// Header names carry a leading space, the close column is "Close/Last", prices and volumes are
// quoted with dollar signs and thousands commas, and years have two digits.
std::string QuotedDollars(const std::vector<SeriesDay>& series) {
    std::string text = "Date, Close/Last, Volume, Open, High, Low\n";
    for (const SeriesDay& s : series)
        text += Fmt("%02d/%02d/%02d, \"$", s.month, s.day, s.year % 100) +
                GroupedPrice(s.close, ',', '.') + "\", \"" + Grouped(s.shares, ',') +
                "\", $1.00, $2.00, $0.50\n";
    return text;
}

// None of these headers is a name zem knows, so the options name the columns; SCHLUSSKURS and
// datum differ in case from the header, so the names are matched regardless of case.
std::string OtherLanguage(const std::vector<SeriesDay>& series) {
    std::string text = "Datum;Eroeffnung;Schlusskurs;Stuecke\n";
    for (const SeriesDay& s : series)
        text += Fmt("%02d.%02d.%04d;1;", s.day, s.month, s.year) + Price(s.close, ',') + ";" +
                std::to_string(s.shares) + "\n";
    return text;
}

// A Saturday and a Sunday row after every Friday, with prices the series never had.
std::string WithWeekends(const std::vector<SeriesDay>& series) {
    std::string text = "Date,Close,Volume\n";
    for (const SeriesDay& s : series) {
        text += Fmt("%04d-%02d-%02d,", s.year, s.month, s.day) + Price(s.close) + "," +
                std::to_string(s.shares) + "\n";
        if (s.year == 2026 && s.month == 5 && (s.day == 15 || s.day == 22)) {
            text += Fmt("2026-05-%02d,99.99,1\n", s.day + 1);
            text += Fmt("2026-05-%02d,88.88,1\n", s.day + 2);
        }
    }
    return text;
}

// Index 3 carries the word null and index 7 an empty cell, matching the shape's withoutVolume set
// {3, 7}.
std::string NullVolumes(const std::vector<SeriesDay>& series) {
    std::string text = "Date,Close,Volume\n";
    for (std::size_t k = 0; k < series.size(); ++k) {
        const SeriesDay& s = series[k];
        const std::string volume = k == 3 ? "null" : k == 7 ? "" : std::to_string(s.shares);
        text +=
            Fmt("%04d-%02d-%02d,", s.year, s.month, s.day) + Price(s.close) + "," + volume + "\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ZemImportExports,
    ::testing::Values(
        ExportShape{"ProviderNewestFirstWithBom", "", ProviderNewestFirst, {}},
        ExportShape{"BracketedNamesCompactDates", "--symbol S1", Bracketed, {}},
        ExportShape{"EuropeanSemicolonsAndDecimalCommas", "", European, {}},
        ExportShape{
            "QuotedThousandsDollarsCloseLastTwoDigitYears", "--symbol S1", QuotedDollars, {}},
        ExportShape{"ColumnsNamedByOptions",
                    "--symbol S1 --date-column datum --close-column SCHLUSSKURS "
                    "--volume-column Stuecke",
                    OtherLanguage,
                    {}},
        ExportShape{"WeekendRowsReportedNeverStored", "--symbol S1", WithWeekends, {}, 4},
        ExportShape{"NullAndEmptyVolumesKeepTheClose", "--symbol S1", NullVolumes, {3, 7}}),
    [](const auto& shape) { return std::string(shape.param.name); });

// 05/23/26 is a Saturday, so that row is refused with its line number and the 05/22 row alone is
// stored.
TEST(ZemImport, WeekendRowNamesItsLineAndDate) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    dir.Write("S1.csv", "Date,Close,Volume\n2026-05-23,50,100\n2026-05-22,51,100\n");
    const auto run = RunZem(Import(start, "--csv " + dir.Path("S1.csv")), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "zem import: " + dir.Path("S1.csv") +
                           " line 2: date \"2026-05-23\" is not a trading day; row skipped\n");
    // 100 shares make one hundred, and 05/22 is DAY=100; with no 05/25 row, no DAY=101 is written.
    EXPECT_NE(run.out.find(">>> DAY=100  VOLUME=1  CLOSE=51.00\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(">>> DAY=101"), std::string::npos) << run.out;
}

// A file of many symbols, a directory of SYMBOL.csv files, and one report at the end.
TEST(ZemImport, ManySymbolsInOneRun) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    dir.Write("all.csv",
              "Ticker,Date,Close,Volume\n"
              "s1,2026-05-22,11.11,1100\n"
              "S2,2026-05-22,22.22,2200\n"
              "NOPE,2026-05-22,1,1\n"
              "S2,2026-05-25,22.50,x\n"
              "S1,2026-05-25,11.50,1150\n"
              "S1,2026-05-25,19.99,1\n");
    dir.Write("dir/S3.csv", "Date,Close,Volume\n2026-05-25,33.33,3300\n");
    // The upper-case .CSV extension is read too, while notes.txt is passed over; this gives S2 its
    // 05/21 day beside 05/22 from all.csv.
    dir.Write("dir/S2.CSV", "Date,Close,Volume\n2026-05-21,21.21,2100\n");
    dir.Write("dir/notes.txt", "not read");
    const auto run = RunZem(
        Import(start, "--csv " + dir.Path("all.csv") + " --csv " + dir.Path("dir")), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Unknown symbols are summed into one message per file naming them, not one per row.
    EXPECT_EQ(run.err, "zem import: " + dir.Path("all.csv") +
                           " line 5: volume \"x\" is not a number of shares; row skipped\n"
                           "zem import: " +
                           dir.Path("all.csv") +
                           ": 1 rows of symbols not in the stock list skipped (NOPE)\n");
    // The per-symbol report closes the output, one line per symbol in the stock list's order.
    const std::string report = run.out.substr(run.out.find("\nS1: ") + 1);
    EXPECT_EQ(report,
              "S1: 2 days stored, 0 rows skipped, 1 repeated dates (the first kept)\n"
              "S2: 2 days stored, 1 row skipped\n"
              "S3: 1 day stored, 0 rows skipped\n");
    EXPECT_NE(run.out.find(">>> Stocks Updated     = 3/3\n"), std::string::npos) << run.out;
    const auto info = RunZem("info --start " + start, dir.Path());
    // 1150 shares are stored as 11 hundreds.
    EXPECT_NE(info.out.find("   1 S1      COMPANY 1              11.50        11"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("   3 S3      COMPANY 3              33.33        33"),
              std::string::npos);
    // With --symbol, a file with a symbol column gives only that symbol's rows.
    const auto one =
        RunZem(Import(start, "--csv " + dir.Path("all.csv") + " --symbol S2"), dir.Path());
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "zem import: " + dir.Path("all.csv") +
                           " line 5: volume \"x\" is not a number of shares; row skipped\n");
    EXPECT_EQ(one.out.substr(one.out.find("\nS2: ") + 1), "S2: 1 day stored, 1 row skipped\n");
}

// Duplicates and bad rows are counted, not kept: the messages stop after a few dozen.
TEST(ZemImport, RepeatedDatesAndManyBadRowsAreCounted) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 1);
    std::string csv = "Date,Close,Volume\n2026-05-25,12.34,5600\n";
    for (int i = 0; i < 500; ++i) csv += "2026-05-25,99.99,1\n";
    for (int i = 0; i < 100; ++i) csv += "garbage,1,1\n";
    dir.Write("S1.csv", csv);
    const auto run = RunZem(Import(start, "--csv " + dir.Path("S1.csv")), dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t lines = 0;
    for (char c : run.err) lines += c == '\n';
    EXPECT_EQ(lines, 31u) << run.err;
    EXPECT_NE(run.err.find(" line 532: date \"garbage\" is not a date; row skipped\n"),
              std::string::npos);
    EXPECT_NE(run.err.find(dir.Path("S1.csv") + ": 70 more rows skipped\n"), std::string::npos);
    EXPECT_NE(run.out.find("S1: 1 day stored, 100 rows skipped, 500 repeated dates (the first "
                           "kept)\n"),
              std::string::npos)
        << run.out;
    // The first row for the date wins: 5600 shares give 56 hundreds at 12.34.
    EXPECT_NE(run.out.find(">>> DAY=101  VOLUME=56  CLOSE=12.34\n"), std::string::npos);
}

// The stock files count hundreds of shares, as the demo's history and its Dow Jones quote file
// do: a provider's share count for the demo's next day lands among its neighbours, and equals
// what the day's quote file stores.
TEST(ZemImport, ADemoDayFromSharesStandsAmongItsNeighbours) {
    const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
    if (!std::filesystem::exists(demo / "ZEM2W" / "START.ZEM")) GTEST_SKIP() << "no demo";
    // Each copy is stepped one day forward so that 12/14/26 becomes the update day.
    auto workspace = [&](TempDir& dir) {
        zem::test::CopyDemoWorkspace(dir.Path());
        const std::string start = dir.Path("ZEM2W/START.ZEM");
        EXPECT_EQ(RunZem("date --start " + start + " --step 1", dir.Path()).status, 0);
        return start;
    };
    // Starts after each newline, so the header is never taken, and keeps only rows whose date ends
    // in /26, reading the volume from the last field.
    auto lastDays = [](const std::string& table) {
        std::vector<long long> volumes;  // the table's rows: ...,date,close,volume
        std::size_t at = 0;
        while ((at = table.find('\n', at)) != std::string::npos) {
            const std::size_t end = table.find('\n', at + 1);
            const std::string row =
                table.substr(at + 1, end == std::string::npos ? end : end - at - 1);
            // Moves past this newline so the next find gets the row after it.
            at += 1;
            if (row.find("/26,") == std::string::npos) continue;
            volumes.push_back(std::atoll(row.substr(row.rfind(',') + 1).c_str()));
        }
        return volumes;
    };
    TempDir quoted, imported;
    const std::string quotedStart = workspace(quoted);
    // The reference copy gets 12/14/26 from the demo's own daily quote file.
    ASSERT_EQ(
        RunZem("update --start " + quotedStart + " --type daily --source dowjones", quoted.Path())
            .status,
        0);
    const std::string importedStart = workspace(imported);
    // ALVT's quote line of 12/14/26 holds 1,219,708 hundreds: 121,970,800 shares.
    imported.Write("ALVT.csv", "Date,Close,Volume\n2026-12-14,48.13,121970800\n");
    const auto run =
        RunZem(Import(importedStart, "--csv " + imported.Path("ALVT.csv")), imported.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(">>> DAY="), std::string::npos);

    const std::string tableArgs = " --table 1 --symbol ALVT --format csv";
    const auto viaQuotes = RunZem("table --start " + quotedStart + tableArgs, quoted.Path());
    const auto viaImport = RunZem("table --start " + importedStart + tableArgs, imported.Path());
    ASSERT_EQ(viaImport.status, 0) << viaImport.err;
    const std::vector<long long> a = lastDays(viaQuotes.out), b = lastDays(viaImport.out);
    // At least 21 days are needed: the new day plus the 20 before it.
    ASSERT_GE(b.size(), 21u) << viaImport.out;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.back(), 1219708);
    EXPECT_EQ(b.back(), a.back());
    // Spans the 20 days before the imported one, so the new day is checked against real history.
    long long low = b[b.size() - 2], high = low;
    for (std::size_t i = b.size() - 21; i + 1 < b.size(); ++i) {
        low = std::min(low, b[i]);
        high = std::max(high, b[i]);
    }
    // A factor of three is loose enough for ordinary days but would catch a volume off by a factor
    // of 100.
    EXPECT_GE(b.back(), low / 3) << "neighbours " << low << " .. " << high;
    EXPECT_LE(b.back(), high * 3) << "neighbours " << low << " .. " << high;
}

// Two years of weekdays up to the demo's last update, into a copy of the demo.
TEST(ZemImport, TwoYearsIntoTheDemoShowInTheTable) {
    const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
    if (!std::filesystem::exists(demo / "ZEM2W" / "START.ZEM")) GTEST_SKIP() << "no demo";
    TempDir dir;
    zem::test::CopyDemoWorkspace(dir.Path());
    const std::string start = dir.Path("ZEM2W/START.ZEM");
    // 12/11/26 is a Friday; count weekdays back from it, newest last.
    std::string csv = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    std::vector<std::string> rows;
    // 12/11/26 is a Friday, so the walk back starts with weekday 5.
    int y = 2026, m = 12, d = 11, weekday = 5;  // 1 Monday .. 7 Sunday
    auto daysIn = [](int yy, int mm) {
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Divisible-by-four is enough for the years reached here, 2024 among them.
        return mm == 2 && yy % 4 == 0 ? 29 : kDays[mm - 1];
    };
    // Rows are made newest first and inserted at the front: 12/11/26 closes at 20.00 and each
    // older weekday adds 0.01 and 100 shares.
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
    // Of the 530 rows, 520 days are stored.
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
