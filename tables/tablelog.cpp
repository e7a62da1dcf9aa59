/*
 * Builds the table view's layout and the plain text that "&Log Table" appends. ComputeTableView
 * selects the current symbol, reads the column kinds into a TableView through LayoutOfTable and
 * computes the table with the engine; for symbol tables it then reorders rowOrder with
 * SortSymbolRows. CellOf and TableLogText both read cells through that view. The log text is a
 * title, three header lines from HeaderWords, a rule, then one line per row, ending with AVG, MIN
 * and MAX. Writing symbol rows selects each row's symbol by name, so the Store's selected symbol
 * changes as the text is built.
 */
#include "tables/tablelog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/helpers.h"
#include "engine/kinds.h"
#include "store/access.h"
#include "store/calendar.h"

namespace zem {
namespace {

// Every cell and every header word is 9 characters wide.
constexpr int kWordWidth = 9;
// The last three rows of every table are AVG, MIN and MAX, so rowTotal is never below 3.
constexpr int kStatisticsRows = 3;

template <class... Args>
std::string Format(const char* format, Args... args) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    // snprintf returns the untruncated length, or a negative value on error; the clamp keeps the
    // copy inside buf, so a longer line is cut at 127 characters.
    return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof buf} - 1)));
}

// Appends v as printf's %W.Plld does (W = width, P = digits): a minus sign, at least P digits
// with leading zeros, blanks in front up to W characters. The log's numbers, without a format
// string parsed per cell: a table writes thousands of them.
void AppendNumber(std::string& out, long long v, int width, int digits) {
    char buf[24];
    char* const end = buf + sizeof buf;
    char* p = end;
    // The magnitude is taken in unsigned arithmetic, so LLONG_MIN negates without overflow.
    unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // do-while writes at least one digit, so 0 gives "0". For example, v -7 with width 5 and
    // digits 3 gives "007", then "-007", then one leading blank: " -007".
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (end - p < digits) *--p = '0';
    if (v < 0) *--p = '-';
    // Width is a minimum: a longer number is never cut.
    if (end - p < width) out.append(static_cast<std::size_t>(width - (end - p)), ' ');
    out.append(p, end);
}

// strnlen stops at max, so a fixed name field with no terminator still ends.
std::string_view FixedText(const char* text, std::size_t max) {
    return std::string_view(text, strnlen(text, max));
}

std::string_view SearchKeyText(const Store& st) {
    return FixedText(st.searchKey.data(), kSymbolLength);
}

const ColumnDef& ColumnAt(const Store& st, int column) {
    // columns is flat, with maxColumns entries per table: with 10 columns, table 2, column 3 is
    // entry 23.
    return st.columns[static_cast<std::size_t>(st.currentTable) *
                          static_cast<std::size_t>(st.maxColumns) +
                      static_cast<std::size_t>(column)];
}

std::string Padded(std::string word) {
    // resize pads short words with blanks and cuts longer ones to 9.
    word.resize(kWordWidth, ' ');
    return word;
}

}  // namespace

int SortOption(const TableDef& table) { return table.options[1] - '0'; }

TableView LayoutOfTable(const Store& st) {
    TableView view;
    // Only when columns holds a full row for currentTable; otherwise every kind stays 0 and
    // shownColumns stays 0.
    const bool defined =
        st.currentTable >= 0 && st.columns.size() >= static_cast<std::size_t>(st.currentTable + 1) *
                                                         static_cast<std::size_t>(st.maxColumns);
    view.kinds.assign(static_cast<std::size_t>(std::max(st.maxColumns, 0)), 0);
    for (int c = 0; defined && c < st.maxColumns; ++c) {
        view.kinds[static_cast<std::size_t>(c)] = ColumnAt(st, c).params[0];
        // For kinds 5, 0, 7, 0, shownColumns is 3; the kind-0 gap inside stays and gets no cell.
        if (view.kinds[static_cast<std::size_t>(c)] != 0) view.shownColumns = c + 1;
    }
    view.symbolView = !view.kinds.empty() && view.kinds[0] >= kPriceComparison;
    // Traced: stockCount 50, groupFirst 40, symbolRows 20 gives min(14, 23) = 14 rows, of which
    // the last three are statistics; the clamp then keeps it within 3..kRowLength.
    view.rowTotal = view.symbolView ? std::min(st.stockCount - st.groupFirst + 4, st.symbolRows + 3)
                                    : kRowLength;
    view.rowTotal = std::clamp(view.rowTotal, kStatisticsRows, kRowLength);
    view.rowOrder.resize(kRowLength);
    // Every row starts in entry order; only the first n + 1 are sorted later.
    for (int i = 0; i < kRowLength; ++i)
        view.rowOrder[static_cast<std::size_t>(i)] = i + st.groupFirst;
    return view;
}

void SortSymbolRows(const Store& st, const Engine& eng, TableView& view, int option) {
    // Option 12 sorts descending by column 2; option 5 sorts ascending by column 5.
    const bool descending = option >= 10;
    const int k = descending ? option - 10 : option;
    // An option outside 0..19 names no column: the rows stay in symbol order.
    if (option < 0 || option > 19 || k >= eng.columns || k >= st.maxColumns) return;
    // Entries 0..n are sorted, which is n + 1 rows, bounded by the stocks from groupFirst on, by
    // symbolRows - 1 and by kDays - 1.
    const int n = std::min({st.stockCount - st.groupFirst, st.symbolRows - 1, kDays - 1});
    const auto results = eng.Results(k);
    auto value = [&](int entry) {
        // Results are indexed by entry less groupFirst, as in CellOf.
        return results[static_cast<std::size_t>(entry - st.groupFirst)];
    };
    // Rows of equal values keep their order: a stable sort, the order the exchanges of
    // neighbours that the table view has always made end in, without their n^2 steps.
    if (n < 1) return;
    auto& order = view.rowOrder;
    std::stable_sort(order.begin(), order.begin() + n + 1, [&](int a, int b) {
        return descending ? value(a) > value(b) : value(a) < value(b);
    });
}

TableView ComputeTableView(Store& st, Engine& eng) {
    SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
    TableView view = LayoutOfTable(st);
    ComputeTable(st, eng);
    // Only symbol tables whose currentTable indexes tables are sorted; day tables keep ring order.
    if (view.symbolView && st.currentTable >= 0 &&
        static_cast<std::size_t>(st.currentTable) < st.tables.size())
        SortSymbolRows(st, eng, view,
                       SortOption(st.tables[static_cast<std::size_t>(st.currentTable)]));
    return view;
}

std::array<std::string, 3> HeaderWords(std::string_view colName) {
    std::string name(
        FixedText(colName.data(), std::min<std::size_t>(colName.size(), kTableNameLength)));
    name.resize(kTableNameLength, ' ');
    auto at = [&](std::size_t i) { return i < name.size() ? name[i] : ' '; };
    auto wordFrom = [&](std::size_t q) {
        std::string word;
        while (word.size() < kWordWidth && q < name.size() && name[q] != ' ') word += name[q++];
        return word;
    };
    std::array<std::string, 3> words;
    const std::size_t blank = name.find(' ');
    // "MOVING AVERAGE 20" gives "MOVING", "AVERAGE", "20". With no blank in the first 9
    // characters, "PRICEVOLUMERATIO" gives "PRICEVOLU", "MERATIO", "".
    const bool early = blank != std::string::npos && blank < kWordWidth;
    words[0] = name.substr(0, early ? blank : kWordWidth);
    std::size_t q1 = early ? blank + 1 : kWordWidth;
    if (at(q1) == ' ') ++q1;
    words[1] = wordFrom(q1);
    std::size_t q2 = q1 + words[1].size();
    if (at(q2) == ' ') ++q2;
    words[2] = wordFrom(q2);
    return words;
}

namespace {

// Appends FormatCell(v, kind).
void AppendCell(std::string& out, std::int32_t v, int kind) {
    // kNoData prints as "No Data" whatever the column kind.
    if (v == kNoData) {
        out += "  No Data";
        return;
    }
    // The value is widened before llabs, so INT32_MIN has a magnitude.
    const long long magnitude = std::llabs(static_cast<long long>(v));
    // Volumes drop their sign and print as whole numbers.
    if (kind == kStockVolume || kind == kTruncatedVolume) {
        AppendNumber(out, magnitude, 9, 1);  // %9lld
        return;
    }
    // The sign takes its own first place: -12345 prints as "-  123.45", which is 1 + 5 + 1 + 2 = 9
    // characters.
    out += v < 0 ? '-' : ' ';
    const long long whole = magnitude / 100;
    // From 9999900 hundredths on, 99999.00 included, the value prints as stars after the sign.
    if (whole >= 99999) {
        out += "*****.**";
        return;
    }
    AppendNumber(out, whole, 5, 1);  // %5lld.%2.2lld
    out += '.';
    AppendNumber(out, magnitude % 100, 2, 2);
}

}  // namespace

std::string FormatCell(std::int32_t v, int kind) {
    std::string cell;
    AppendCell(cell, v, kind);
    return cell;
}

DayLabel DayRowLabel(Store& st, int row) {
    // Row 0 is the position after lastPos, the oldest day in the ring. With kDays 520 and lastPos
    // 259, row 0 is 260 and row 300 is 560 - 520 = 40.
    int p = st.lastPos + row + 1;
    if (p > kDays - 1) p -= kDays;
    const CalendarDate date = DateOf(st, 0, p >= kYearDays ? p - kYearDays : p, YearOfDay(st, p));
    return {p + 1, date.month, date.day, date.year};
}

std::int32_t CellOf(const Store& st, const Engine& eng, const TableView& view, int column,
                    int row) {
    // Day tables read the engine's work row by row number; symbol tables read the result at the
    // row's sorted entry, clamped into 0..kRowLength - 1.
    if (!view.symbolView) return eng.Work(column)[static_cast<std::size_t>(row)];
    const int cell = view.rowOrder[static_cast<std::size_t>(row)] - st.groupFirst;
    return eng.Results(column)[static_cast<std::size_t>(std::clamp(cell, 0, kRowLength - 1))];
}

std::string TableLogText(Store& st, const Engine& eng, const TableView& view) {
    std::string text;
    const std::string tableName =
        st.currentTable >= 0 && static_cast<std::size_t>(st.currentTable) < st.tables.size()
            ? std::string(FixedText(st.tables[static_cast<std::size_t>(st.currentTable)].name,
                                    kTableNameLength))
            : std::string();
    // The table number is 1-based and zero-padded: table 0 prints "0001".
    text += Format("\n\n TABLE  %4.4d : %s\n", st.currentTable + 1, tableName.c_str());
    text += Format(" SYMBOL %4.4d : %s\n", st.loadedSymbol, std::string(SearchKeyText(st)).c_str());

    const int columns = std::min(view.shownColumns, eng.columns);
    for (int line = 0; line < 3; ++line) {
        if (line < 2) {
            text += "\n                ";
        } else {
            text += view.symbolView ? "\n  #    SYMBOL   " : "\n DAY    DATE    ";
        }
        for (int j = 0; j < columns; ++j) {
            const ColumnDef& def = ColumnAt(st, j);
            // Appended piece by piece: " " + std::string draws a false -Wrestrict from GCC 12.
            text += ' ';
            text += Padded(HeaderWords(FixedText(def.colName, kTableNameLength))[line]);
            text += "  ";
        }
    }
    text += "\n ---  --------  ";
    // The rule has one dash group for each non-zero kind, counted over all kinds.
    for (int kind : view.kinds) {
        if (kind != 0) text += "----------  ";
    }

    static constexpr const char* kDayStats[] = {"\n           AVG  ", "\n           MIN  ",
                                                "\n           MAX  "};
    static constexpr const char* kSymbolStats[] = {"\n       AVG       ", "\n       MIN       ",
                                                   "\n       MAX       "};
    for (int r = 0; r < view.rowTotal; ++r) {
        // statistic is 0, 1 and 2 on the last three rows: with rowTotal 14, rows 11, 12 and 13 are
        // AVG, MIN and MAX.
        const int statistic = r - (view.rowTotal - kStatisticsRows);
        if (statistic >= 0) {
            text += (view.symbolView ? kSymbolStats : kDayStats)[statistic];
        } else if (view.symbolView) {
            // Drawing a symbol row selects its symbol by name (after the last, the index).
            SelectSymbol(st, SelectMode::kNameOnly, view.rowOrder[static_cast<std::size_t>(r)] + 1);
            text += Format("\n %4.4d  %s   ", r, std::string(SearchKeyText(st)).c_str());
        } else {
            // "\n %3.3d  %2.2d/%2.2d/%2.2d  "
            const DayLabel label = DayRowLabel(st, r);
            text += "\n ";
            AppendNumber(text, label.number, 3, 3);
            text += "  ";
            AppendNumber(text, label.month, 2, 2);
            text += '/';
            AppendNumber(text, label.day, 2, 2);
            text += '/';
            AppendNumber(text, label.year, 2, 2);
            text += "  ";
        }
        for (int j = 0; j < columns; ++j) {
            const int kind = view.kinds[static_cast<std::size_t>(j)];
            // A kind-0 column gets no cell, though its header words were written.
            if (kind == 0) continue;
            AppendCell(text, CellOf(st, eng, view, j, r), kind);
            text += "   ";
        }
    }
    return text;
}

}  // namespace zem
