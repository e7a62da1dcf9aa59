/*
 * Checks the table file. A table line is "t$$", four option bytes and a 27-byte name. Each column
 * line is a kind letter, two-byte parameters from PutPair32 and a 27-byte name, and every line
 * ends in CR LF. ApplyTableFile fills a Store's tables and columns from such bytes,
 * EncodeTableFile writes them back, and InitTables and WriteTableFile do the same with the file on
 * disk.
 */
#include "store/tablefile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store/access.h"
#include "store/offset32.h"
#include "store/paths.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::FailingWrites;
using testing_support::TempDir;

// InitTables' result is dropped; these tests rely only on the spare tables it leaves behind.
Store TableStore(int maxTables = 10, int maxColumns = 10) {
    Store st;
    st.maxTables = maxTables;
    st.maxColumns = maxColumns;
    st.fileNames[kTableFile] = "NONE";
    (void)InitTables(st);
    return st;
}

std::string Name27(std::string_view s) { return std::string(s) + std::string(27 - s.size(), ' '); }

std::string TableLine(std::string_view options, std::string_view name) {
    return "t$$" + std::string(options) + Name27(name) + "\r\n";
}

// 'C' is the full column line; 'c' is used below for an older line with only eight parameters.
std::string ColumnLine(std::initializer_list<int> params, std::string_view name, char kind = 'C') {
    std::string s(1, kind);
    for (int p : params) PutPair32(s, p);
    return s + Name27(name) + "\r\n";
}

TEST(TableFile, SpareTablesBeforeReading) {
    Store st = TableStore();
    EXPECT_EQ(std::string(st.tables[3].name), Name27("*** SPARE TABLE ***"));
    // A spare table's options are "2000"; the first byte sets the default of parameter 8, seen
    // below.
    EXPECT_EQ(std::string(st.tables[3].options, 4), "2000");
    EXPECT_EQ(st.lastTable, -1);
    EXPECT_EQ(std::string(ColumnOf(st, 3, 9).colName), Name27(""));
}

TEST(TableFile, WriteThenReadIsByteForByte) {
    const std::string file =
        TableLine("1M00", "PRICE AND VOLUME") +
        ColumnLine({2, 10, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 9999}, "CLOSE") +
        ColumnLine({5, 14, 70, 30, 0, 0, 0, 0, 1, 0, 0, 0, 0}, "RSI 14") +
        TableLine("0000", "*** SPARE TABLE ***") +
        ColumnLine({3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, "VOLUME");
    Store st = TableStore();
    ApplyTableFile(st, file);
    // The spare-named second table still counts because of its column, so lastTable is 1 and the
    // table is written back.
    EXPECT_EQ(st.lastTable, 1);
    EXPECT_EQ(ColumnOf(st, 0, 1).params[1], 14);
    EXPECT_EQ(EncodeTableFile(st), file);
}

TEST(TableFile, OnlyDefinedColumnsAndTablesAreWritten) {
    Store st = TableStore();
    ColumnOf(st, 0, 0).params[0] = 2;
    ColumnOf(st, 0, 2).params[0] = 3;
    ColumnOf(st, 0, 3).params[0] = 1;  // the empty kind too
    ColumnOf(st, 0, 5).params[0] = 4;
    ColumnOf(st, 0, 5).params[7] = 12345;  // written as 9999
    ColumnOf(st, 0, 5).params[8] = -22;    // would be a line feed: written as 0
    ColumnOf(st, 1, 2).params[0] = 2;      // table 1: only its third column
    const std::string out = EncodeTableFile(st);
    const std::string spareLine = TableLine("2000", "*** SPARE TABLE ***");
    EXPECT_EQ(out.find(spareLine), 0u);
    EXPECT_EQ(out.find(spareLine, 1), std::string::npos);  // table 1 is not written
    // One table line and three 56-byte column lines (1 + 13 * 2 + 27 + 2), for kinds 2, 3 and 4;
    // the kind-1 column and table 1 are dropped.
    EXPECT_EQ(out.size(), spareLine.size() + 3 * 56u);
    Store back = TableStore();
    ApplyTableFile(back, out);
    // Read back, the kept columns close up into places 0, 1 and 2.
    EXPECT_EQ(ColumnOf(back, 0, 0).params[0], 2);
    EXPECT_EQ(ColumnOf(back, 0, 1).params[0], 3);
    EXPECT_EQ(ColumnOf(back, 0, 2).params[0], 4);
    EXPECT_EQ(ColumnOf(back, 0, 2).params[7], 9999);
    EXPECT_EQ(ColumnOf(back, 0, 2).params[8], 3);  // 0 on file takes the default of options "2000"
    EXPECT_EQ(ColumnOf(back, 0, 3).params[0], 0);
}

TEST(TableFile, OldColumnLinesAndTheNinthParameterDefault) {
    Store st = TableStore();
    ApplyTableFile(st, TableLine("2000", "OLD") + ColumnLine({7, 1, 2, 3, 4, 5, 6, 7}, "OLD COL", 'c') +
                           TableLine("1000", "NEW") +
                           ColumnLine({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "X") +
                           TableLine("9000", "OTHER") +
                           ColumnLine({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "X"));
    // A missing parameter 8 takes its default from the first option byte: "2" gives 3, "1" gives 2
    // and "9" gives 1.
    const ColumnDef& old = ColumnOf(st, 0, 0);
    EXPECT_EQ(old.params[7], 7);
    EXPECT_EQ(old.params[8], 3);  // "2" gives 3
    EXPECT_EQ(old.params[12], 0);
    EXPECT_EQ(std::string(old.colName), Name27("OLD COL"));
    EXPECT_EQ(ColumnOf(st, 1, 0).params[8], 2);
    EXPECT_EQ(ColumnOf(st, 2, 0).params[8], 1);
}

TEST(TableFile, LimitsOfTablesAndColumns) {
    Store st = TableStore(10, 10);
    std::string file = ColumnLine({2}, "BEFORE ANY TABLE");
    for (int t = 0; t < 11; ++t) {
        file += TableLine("0000", "T" + std::to_string(t));
        for (int c = 0; c < 12; ++c) file += ColumnLine({2, c}, "C");
    }
    ApplyTableFile(st, file);
    // 11 tables with 12 columns each, against limits of 10: the tenth table and its tenth column
    // are kept, and nothing beyond them.
    EXPECT_EQ(st.lastTable, 9);
    EXPECT_EQ(std::string(st.tables[9].name, 2), "T9");
    EXPECT_EQ(ColumnOf(st, 9, 9).params[1], 9);
    EXPECT_EQ(ColumnOf(st, 0, 0).params[1], 0);
    // Garbage and truncated lines never crash and never spill into other tables.
    Store junk = TableStore(10, 10);
    // A bare "t$$", a column line holding only two 0xff bytes, then NULs and a lone C.
    ApplyTableFile(junk, std::string("t$$\r\nC\xff\xff\r\n\0\0\0C", 13));
    EXPECT_EQ(junk.lastTable, 0);
    // The two bytes are read as one parameter, high digit times 100 plus low digit, each byte
    // taken as signed.
    EXPECT_EQ(ColumnOf(junk, 0, 0).params[0], Value32('\xff') * 100 + Value32('\xff'));
}

TEST(TableFile, DiskReadWriteAndFailedWrite) {
    TempDir dir;
    const std::string file = TableLine("0000", "A") + ColumnLine({2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, "B");
    dir.Write("ZEM2W/TABLE.ZEM", file);
    Store st;
    SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
    ASSERT_TRUE(AllocateTables(st));
    ASSERT_EQ(InitTables(st), 0);
    EXPECT_EQ(st.lastTable, 0);
    ColumnOf(st, 0, 1).params[0] = 3;
    st.tablesChanged = 1;
    FailingWrites failing;
    st.fs = &failing;
    // A failed write returns 4, keeps the old file and leaves tablesChanged set, so the change
    // stays pending.
    EXPECT_EQ(WriteTableFile(st), 4);
    EXPECT_EQ(dir.Read("ZEM2W/TABLE.ZEM"), file);
    EXPECT_EQ(st.tablesChanged, 1);
    st.fs = nullptr;
    // With no fs set, the write reaches the directory: status 0, the flag cleared, and one 56-byte
    // column line more.
    EXPECT_EQ(WriteTableFile(st), 0);
    EXPECT_EQ(st.tablesChanged, 0);
    EXPECT_EQ(dir.Read("ZEM2W/TABLE.ZEM").size(), file.size() + 56);
    st.fileNames[kTableFile] = "\\ZEM2W\\MISSING.ZEM";
    // A missing file gives 4 and drops the tables read before, so lastTable is back to -1.
    EXPECT_EQ(InitTables(st), 4);
    EXPECT_EQ(st.lastTable, -1);
}

}  // namespace
}  // namespace zem
