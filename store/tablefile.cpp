/*
 * Reads and writes the table definition file. InitTables sizes the table and column vectors, makes
 * every table spare and sets lastTable to -1, then ReadTableFile passes the file's text to
 * ApplyTableFile, which fills tables from index 0 upward. Each 't' line moves to the next table,
 * and each 'C' or 'c' line after it fills that table's next column from digit pairs.
 * EncodeTableFile rebuilds the text from the defined tables, and WriteTableFile replaces the file
 * atomically; reading and writing both leave 0 or 4 in st.status.
 */
#include "store/tablefile.h"

#include <algorithm>
#include <cstring>

#include "store/filesystem.h"
#include "store/offset32.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

namespace {

// Table line: "t", "$", "$", 4 option characters, 27 name characters.
constexpr std::size_t kTableOptions = 3;
// The name follows "t$$" and the four option characters, which sit at columns 3 to 6.
constexpr std::size_t kTableName = 7;
// Column line: "C", 13 digit pairs, 27 name characters ("c": 8 pairs, the old form).
constexpr std::size_t kColumnParamsAt = 1;
// An old 'c' line carries only eight pairs; the parameters after them are set to zero.
constexpr int kOldColumnParams = 8;
constexpr int kDefaultedParam = 8;  // the ninth parameter takes its default from the options
// The encoder clamps each parameter to 0..kMaxParam before writing its pair.
constexpr int kMaxParam = 9999;

// With no file system set on the store, the default one is used.
FileSystem& FsOf(Store& st) { return st.fs != nullptr ? *st.fs : DefaultFileSystem(); }

// Guards every index into tables and columns, since maxTables or maxColumns may have grown after
// the vectors were sized.
bool Ready(const Store& st) {
    return st.maxTables > 0 && st.maxColumns > 0 &&
           st.tables.size() >= static_cast<std::size_t>(st.maxTables) &&
           st.columns.size() >=
               static_cast<std::size_t>(st.maxTables) * static_cast<std::size_t>(st.maxColumns);
}

// dest must hold count + 1 characters; columns past the line's end are copied as blanks.
void CopyText(char* dest, std::string_view line, std::size_t from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) dest[i] = CharAt(line, from + i);
    dest[count] = '\0';
}

// A character that would break the line (or end it early when read back) is written as a blank.
char Writable(char c) { return c == '\0' || c == '\r' || c == '\n' ? ' ' : c; }

// First option '1' gives 2, '2' gives 3, anything else gives 1. A spare table's options "2000"
// would give 3.
std::int16_t NinthDefault(char firstOption) {
    if (firstOption == '1') return 2;
    if (firstOption == '2') return 3;
    return 1;
}

// Kinds 0 and 1 both count as an undefined column, which the encoder skips.
bool IsEmptyKind(std::int16_t type) { return type == 0 || type == 1; }

}  // namespace

ColumnDef& ColumnOf(Store& st, int table, int column) {
    return st.columns[static_cast<std::size_t>(table * st.maxColumns + column)];
}

const ColumnDef& ColumnOf(const Store& st, int table, int column) {
    return st.columns[static_cast<std::size_t>(table * st.maxColumns + column)];
}

void MakeSpareTable(Store& st, int table) {
    TableDef& t = st.tables[static_cast<std::size_t>(table)];
    std::memset(t.name, ' ', kTableNameLength);
    std::memcpy(t.name, kSpareTableName, sizeof kSpareTableName - 1);
    t.name[kTableNameLength] = '\0';
    std::memcpy(t.options, "2000", 4);
    for (int c = 0; c < st.maxColumns; ++c) {
        ColumnDef& col = ColumnOf(st, table, c);
        std::fill(std::begin(col.params), std::end(col.params), std::int16_t{0});
        std::memset(col.colName, ' ', kTableNameLength);
        col.colName[kTableNameLength] = '\0';
    }
}

// lastTable is incremented before use, so starting from -1 the first 't' line fills table 0.
// Columns before any 't' line are ignored, and so are columns beyond maxColumns.
void ApplyTableFile(Store& st, std::string_view text) {
    if (!Ready(st)) return;
    TextLines lines(text);
    std::string_view line;
    int column = 0;
    while (lines.Next(line)) {
        const char kind = CharAt(line, 0);
        if (kind == 't') {
            // Once the last table is filled, the rest of the file is ignored.
            if (st.lastTable >= st.maxTables - 1) break;
            ++st.lastTable;
            TableDef& t = st.tables[static_cast<std::size_t>(st.lastTable)];
            for (std::size_t i = 0; i < 4; ++i) t.options[i] = CharAt(line, kTableOptions + i);
            CopyText(t.name, line, kTableName, kTableNameLength);
            column = 0;
        } else if (kind == 'C' || kind == 'c') {
            if (st.lastTable < 0 || column >= st.maxColumns) continue;
            const int params = kind == 'C' ? kColumnParams : kOldColumnParams;
            ColumnDef& col = ColumnOf(st, st.lastTable, column);
            // For a 'c' line params is 8, so parameters 8 and up become 0 and the name starts at
            // column 1 + 2 × 8 = 17.
            for (int k = 0; k < kColumnParams; ++k) {
                col.params[k] = k < params ? static_cast<std::int16_t>(Pair32(
                                                 line, kColumnParamsAt + 2 * static_cast<std::size_t>(k)))
                                           : std::int16_t{0};
            }
            CopyText(col.colName, line, kColumnParamsAt + 2 * static_cast<std::size_t>(params),
                     kTableNameLength);
            // A zero ninth parameter, which every 'c' line gives, takes its default from the
            // table's first option.
            if (col.params[kDefaultedParam] == 0)
                col.params[kDefaultedParam] =
                    NinthDefault(st.tables[static_cast<std::size_t>(st.lastTable)].options[0]);
            ++column;
        }
    }
}

std::string EncodeTableFile(const Store& st) {
    std::string out;
    if (!Ready(st)) return out;
    for (int t = 0; t < st.maxTables; ++t) {
        // The table line is written only before its first non-empty column, so a table whose
        // columns are all kind 0 or 1 leaves no line.
        if (ColumnOf(st, t, 0).params[0] == 0) continue;  // not a defined table
        bool tableWritten = false;
        const TableDef& table = st.tables[static_cast<std::size_t>(t)];
        for (int c = 0; c < st.maxColumns; ++c) {
            const ColumnDef& col = ColumnOf(st, t, c);
            if (IsEmptyKind(col.params[0])) continue;
            if (!tableWritten) {
                out += "t$$";
                for (char o : table.options) out.push_back(Writable(o));
                for (int i = 0; i < kTableNameLength; ++i) out.push_back(Writable(table.name[i]));
                out += "\r\n";
                tableWritten = true;
            }
            out.push_back('C');
            // A negative parameter (only garbage in a file makes one) has no digit pair: its
            // characters could be line ends and cut the line, so it is written as 0.
            for (std::int16_t p : col.params) PutPair32(out, std::clamp<int>(p, 0, kMaxParam));
            for (int i = 0; i < kTableNameLength; ++i) out.push_back(Writable(col.colName[i]));
            out += "\r\n";
        }
    }
    return out;
}

int ReadTableFile(Store& st) {
    const std::string path = SlotPath(st, kTableFile);
    // An empty path counts as a failed read; the tables keep whatever they held, which is spare
    // after InitTables.
    const auto text = path.empty() ? std::nullopt : FsOf(st).ReadFile(path, file_limit::kTableFile);
    if (!text) {
        st.status = 4;
        return 4;
    }
    ApplyTableFile(st, *text);
    st.status = 0;
    return 0;
}

int InitTables(Store& st) {
    // Vectors that are already large enough keep their size; a negative maximum sizes them to
    // zero.
    if (!Ready(st)) {
        st.tables.assign(static_cast<std::size_t>(std::max(st.maxTables, 0)), TableDef{});
        st.columns.assign(static_cast<std::size_t>(std::max(st.maxTables, 0)) *
                              static_cast<std::size_t>(std::max(st.maxColumns, 0)),
                          ColumnDef{});
    }
    for (int t = 0; t < st.maxTables; ++t) MakeSpareTable(st, t);
    st.lastTable = -1;
    st.currentColumn = 0;
    st.currentTable = 0;
    return ReadTableFile(st);
}

int WriteTableFile(Store& st) {
    const std::string path = SlotPath(st, kTableFile);
    // On failure tablesChanged stays set, so the edits still count as unsaved.
    if (path.empty() || !FsOf(st).WriteFileAtomic(path, EncodeTableFile(st))) {
        st.status = 4;  // the changes are still unsaved
        return 4;
    }
    st.tablesChanged = 0;
    st.status = 0;
    return 0;
}

}  // namespace zem
