#pragma once
// The table definition file (file slot 1): a table line per defined table followed by its
// defined columns. Grammar: docs/formats/tablefile.md.

#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr char kSpareTableName[] = "*** SPARE TABLE ***";

// Makes table t a spare table: its name, options "2000", every column empty with a blank name.
void MakeSpareTable(Store& st, int table);

// Applies a table file's text to the definitions (which InitTables has made spare).
void ApplyTableFile(Store& st, std::string_view text);

// The bytes WriteTableFile writes: every table whose first column is defined, CR LF line ends.
std::string EncodeTableFile(const Store& st);

// Reads the table file. Returns 0, or 4 when it cannot be opened (the tables stay spare).
[[nodiscard]] int ReadTableFile(Store& st);

// Sizes the definitions to maxTables x maxColumns, makes every table spare, lastTable := -1,
// currentTable := currentColumn := 0, then ReadTableFile.
[[nodiscard]] int InitTables(Store& st);

// Rewrites the table file atomically and clears tablesChanged. Returns 0, or 4 when it cannot
// be written (the old file is then left as it was and tablesChanged stays set).
[[nodiscard]] int WriteTableFile(Store& st);

// Column c of table t.
ColumnDef& ColumnOf(Store& st, int table, int column);
const ColumnDef& ColumnOf(const Store& st, int table, int column);

}  // namespace zem
