#pragma once
// The text side of the table view: which rows and columns a computed table has, the order of
// the symbol rows, cell and header formatting, and the text that "&Log Table" appends to the
// log file. Qt-free: the table view screen draws from the same functions.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "store/store.h"

namespace zem {

// What a compute paint records about the current table.
struct TableView {
    bool symbolView = false;   // column 0 is a comparison: rows are symbols
    int rowTotal = 0;          // rows including the AVG, MIN and MAX rows
    int shownColumns = 0;      // 1 + the last column whose kind is not 0
    std::vector<int> kinds;    // the ColumnType of every column when it was computed
    std::vector<int> rowOrder; // LineCodes: row i shows symbol entry rowOrder[i] (i + groupFirst)
};

// Selects currentSymbol (load mode), computes the current table and records its layout, the
// symbol rows sorted by the table's sort option.
TableView ComputeTableView(Store& st, Engine& eng);

// The layout of the current table without computing it (the kinds as they stand now).
TableView LayoutOfTable(const Store& st);

// Sorts rowOrder entries 0..n by ColumnResults of the sort column (stable, kNoData as its
// number). option: 0..9 ascending by that column, 10..19 descending by option - 10.
void SortSymbolRows(const Store& st, const Engine& eng, TableView& view, int option);

// The sort option of a table: its second option character less '0'.
int SortOption(const TableDef& table);

// The three header words of a 27-character column name, each at most 9 characters.
std::array<std::string, 3> HeaderWords(std::string_view colName);

// A cell in 9 characters: "  No Data", a volume as a whole number, else a value with two
// decimals ("*****.**" from 99999 on).
std::string FormatCell(std::int32_t v, int kind);

// Day row r of a day table: the ring position + 1 and its date.
struct DayLabel {
    int number = 0;  // DayIndex + 1
    int month = 0;
    int day = 0;
    int year = 0;    // two-digit
};
DayLabel DayRowLabel(Store& st, int row);

// The value a row shows in column j (a day cell, or the symbol row's result cell).
std::int32_t CellOf(const Store& st, const Engine& eng, const TableView& view, int column,
                    int row);

// The text "&Log Table" appends for the computed table (LF line ends, as given to AppendLog).
// Symbol rows select their symbols by name, as drawing them does.
std::string TableLogText(Store& st, const Engine& eng, const TableView& view);

}  // namespace zem
