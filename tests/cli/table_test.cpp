// zem table on a small workspace and on the demo: the three formats and the usage errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/kinds.h"
#include "store/small_workspace.h"
#include "store/tablefile.h"
#include "zem_runner.h"
#include "support/demoworkspace.h"

namespace zem {
namespace {

using testing_support::RunZem;
using testing_support::TempDir;

// Splits on '\n' with getline, so a final newline adds no empty entry and a '\r' stays in its
// line. The line counts in the tests rest on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Fills column `column` of table 0 in place. params[0] holds the kind code, and each pair sets
// params[first] to second. snprintf with "%-27s" pads the name with blanks to 27 characters and
// cuts it to fit colName, so "VOLUME" is stored as VOLUME followed by 21 blanks.
void SetColumn(Store& st, int column, int code, const char* name,
               std::initializer_list<std::pair<int, int>> params) {
    ColumnDef& def = ColumnOf(st, 0, column);
    def.params[0] = static_cast<std::int16_t>(code);
    for (auto [i, v] : params) def.params[i] = static_cast<std::int16_t>(v);
    std::snprintf(def.colName, sizeof def.colName, "%-27s", name);
}

// The small workspace with one table: price, volume, and their sum as column math.
std::string WriteWorkspaceWithTable(const TempDir& dir) {
    // The start file path is returned so that each test can pass it as --start.
    const std::string start = testing_support::WriteSmallWorkspace(dir, 7);
    Store st;
    // The column array holds maxTables × maxColumns entries (10 × 10 = 100). Every table is made
    // spare first and then only table 0 is filled. That table is what --table 1 selects, so
    // --table 2 finds a spare table.
    st.maxTables = 10;
    st.maxColumns = 10;
    st.tables.assign(10, TableDef{});
    st.columns.assign(100, ColumnDef{});
    for (int t = 0; t < 10; ++t) MakeSpareTable(st, t);
    std::snprintf(st.tables[0].name, sizeof st.tables[0].name, "%-27s", "PRICE AND VOLUME");
    SetColumn(st, 0, kStockPrice, "STOCK PRICE", {{6, 260}, {7, 260}, {8, 1}});
    SetColumn(st, 1, kStockVolume, "VOLUME", {{6, 260}, {7, 260}, {8, 1}});
    SetColumn(st, 2, kColumnMath, "PRICE PLUS VOLUME", {{5, 0}, {6, 1}, {7, 2}, {8, 1}});
    // The table file is written at the path under the workspace where zem table reads it.
    dir.Write("ZEM2W/TABLE.ZEM", EncodeTableFile(st));
    return start;
}

// The log view prints two blank lines, the table and symbol lines, a blank line, four header lines
// (one 12-wide column per defined column after the 16-wide day and date), the data rows and a
// trailer ending with MAX.
TEST(ZemTable, LogIsTheTableViewsLogText) {
    TempDir dir;
    const std::string start = WriteWorkspaceWithTable(dir);
    // The symbol is given by number here: 3 is printed as "SYMBOL 0003 : S3".
    const auto run = RunZem("table --start " + start + " --table 1 --symbol 3", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string head =
        "\n\n TABLE  0001 : PRICE AND VOLUME           \n"
        " SYMBOL 0003 : S3     \n"
        "\n                 STOCK       VOLUME      PRICE      "
        "\n                 PRICE                   PLUS       "
        "\n DAY    DATE                             VOLUME     "
        "\n ---  --------  ----------  ----------  ----------  ";
    ASSERT_EQ(run.out.substr(0, head.size()), head);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u + 2 + 1 + 4 + 520 + 3);  // a blank line before the headers
    // The oldest row is the day after the SystemDate day; the newest holds it: 31.00, 1003.
    EXPECT_EQ(lines[9].substr(0, 6), " 102  ");
    // substr(16) skips the 6-character day field and the 8-character date with its two blanks.
    EXPECT_EQ(lines[9].substr(16), "  No Data     No Data     No Data   ");
    EXPECT_EQ(lines[528].substr(0, 6), " 101  ");
    EXPECT_EQ(lines[528].substr(16), "    31.00   " "     1003   " "    41.03   ");
    // Counting 2 + 2 + 1 + 4 = 9 lines of heading, the data rows take lines[9] to lines[528], and
    // the third trailer line is the MAX row, with the label right-aligned in the 16-character
    // prefix.
    EXPECT_EQ(lines[531], "           MAX  " "    31.00   " "     1003   " "    41.03   ");
}

// CSV gives a header line, the 520 rows and the same 3 trailer lines. Missing data is an empty
// field, and the symbol is given in lower case as "s3".
TEST(ZemTable, CsvAndRaw) {
    TempDir dir;
    const std::string start = WriteWorkspaceWithTable(dir);
    auto run = RunZem("table --start " + start + " --table 1 --symbol s3 --format csv", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u + 520 + 3);
    EXPECT_EQ(lines[0], "DAY,DATE,STOCK PRICE,VOLUME,PRICE PLUS VOLUME");
    EXPECT_EQ(lines[1].substr(0, 4), "102,");
    // Offset 12 is "102," plus the 8-character date. All three columns are empty there.
    EXPECT_EQ(lines[1].substr(12), ",,,");
    EXPECT_EQ(lines[520].substr(0, 4), "101,");
    EXPECT_EQ(lines[520].substr(12), ",31.00,1003,41.03");
    EXPECT_EQ(lines[523], "MAX,,31.00,1003,41.03");

    // Raw output has one line for each of the table's 10 columns. Each line starts with the column
    // number and the kind, followed by the values.
    run = RunZem("table --start " + start + " --table 1 --symbol 3 --format raw", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 10u);
    std::istringstream row(lines[1]);
    std::vector<long> fields;
    for (long v; row >> v;) fields.push_back(v);
    // There are 2 leading fields plus 523 values. The 520 day values start at index 2, so index 2
    // + 519 is the newest day with volume 1003, and index 2 + 0 is the oldest day, which has no
    // data.
    ASSERT_EQ(fields.size(), 2u + 523);
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[1], kStockVolume);
    EXPECT_EQ(fields[2 + 519], 1003);
    EXPECT_EQ(fields[2 + 0], kNoData);
    EXPECT_EQ(lines[3].substr(0, 4), "3 0 ");  // the first empty column ends the run: zeros
}

// Each case is rejected: a spare table, table numbers 0 and 11 outside the 10 tables, a
// non-number, symbol 8 in a workspace written for 7, an unknown symbol, an unknown format, an
// unknown option and a missing --symbol. Each must exit with status 2, print nothing on stdout and
// print the error line followed by the help pointer on stderr.
TEST(ZemTable, UnknownTableSymbolOrOptionIsOneLineThenWhereTheHelpIsAndStatusTwo) {
    TempDir dir;
    const std::string start = WriteWorkspaceWithTable(dir);
    for (const char* args : {"--table 2 --symbol 1", "--table 0 --symbol 1", "--table 11 --symbol 1",
                             "--table x --symbol 1", "--table 1 --symbol 8", "--table 1 --symbol ZZZ",
                             "--table 1 --symbol 1 --format xml", "--table 1 --symbol 1 --colour 3",
                             "--table 1"}) {
        SCOPED_TRACE(args);
        const auto run = RunZem("table --start " + start + " " + args, dir.Path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // If stderr has no newline, find gives npos and npos + 1 wraps to 0. The whole of stderr
        // is then compared with the help line, and the check fails.
        const std::size_t firstLineEnd = run.err.find('\n');
        EXPECT_EQ(run.err.substr(0, 4), "zem ") << run.err;
        EXPECT_EQ(run.err.substr(firstLineEnd + 1), "Try 'zem table --help'\n") << run.err;
    }
}

// Tries table numbers 1 to 60 against the demo. Spare tables and numbers past the demo's tables
// both exit with status 2 and are skipped, and at least one real table must be found.
TEST(ZemTable, DemoTablesInAllFormats) {
    const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
    if (!std::filesystem::exists(demo / "ZEM2W" / "START.ZEM")) GTEST_SKIP() << "no demo workspace";
    TempDir dir;  // a copy: the start sequence writes the log and the index file
    zem::test::CopyDemoWorkspace(dir.Path());
    const std::string start = dir.Path("ZEM2W/START.ZEM");
    int tables = 0;
    for (int t = 1; t <= 60; ++t) {
        const std::string base = "table --start " + start + " --table " + std::to_string(t);
        const auto log = RunZem(base + " --symbol 2", dir.Path());
        if (log.status == 2) continue;  // a spare table
        ++tables;
        SCOPED_TRACE(t);
        ASSERT_EQ(log.status, 0) << log.err;
        EXPECT_EQ(log.out.substr(0, 10), "\n\n TABLE  ");
        const auto csv = RunZem(base + " --symbol 2 --format csv", dir.Path());
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_GE(Lines(csv.out).size(), 5u);
        // Symbol 0 is accepted for raw output.
        const auto raw = RunZem(base + " --symbol 0 --format raw", dir.Path());
        ASSERT_EQ(raw.status, 0) << raw.err;
        EXPECT_EQ(Lines(raw.out).size(), 16u);
    }
    EXPECT_GE(tables, 1);
}

}  // namespace
}  // namespace zem
