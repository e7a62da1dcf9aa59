// zem table: computes one table for one symbol as the table view does and prints it as the
// view's log text, as CSV, or as the raw rows of ColumnWork.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "engine/engine.h"
#include "engine/kinds.h"
#include "store/access.h"
#include "tables/tablelog.h"

namespace zem::cli {
namespace {

// Any option name outside this list is a usage error in RunTable.
constexpr const char* kTableOptions[] = {"start", "root", "table", "symbol", "format"};






// Quotes only when a comma or double quote appears, doubling each quote inside: a"b becomes
// "a""b".
std::string CsvField(std::string s) {
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Two decimals, volumes whole (as the view shows them, without sign), no data empty.
std::string CsvValue(std::int32_t v, int kind) {
    // kNoData is tested first, so a cell without data becomes an empty field rather than a number.
    if (v == kNoData) return "";
    // The magnitude is taken in 64 bits, so negating the lowest int32 cannot overflow.
    const long long magnitude = std::llabs(static_cast<long long>(v));
    char buf[32];
    // Volumes are printed whole and without sign: -300 prints 300.
    if (kind == kStockVolume || kind == kTruncatedVolume) {
        std::snprintf(buf, sizeof buf, "%lld", magnitude);
    } else {
        // Prices keep their sign and two decimals: -1234 prints "-12.34" and 5 prints "0.05".
        std::snprintf(buf, sizeof buf, "%s%lld.%2.2lld", v < 0 ? "-" : "", magnitude / 100,
                      magnitude % 100);
    }
    return buf;
}

void WriteCsv(Store& st, const Engine& eng, const TableView& view, std::ostream& out) {
    // Only columns that the view shows and the engine has allocated are written.
    const int columns = std::min(view.shownColumns, eng.columns);
    const std::size_t table = static_cast<std::size_t>(st.currentTable) *
                              static_cast<std::size_t>(st.maxColumns);
    out << (view.symbolView ? "#,SYMBOL" : "DAY,DATE");
    for (int j = 0; j < columns; ++j) {
        // A column of kind 0 is skipped in the header and in every row alike, so the fields stay
        // aligned.
        if (view.kinds[static_cast<std::size_t>(j)] == 0) continue;
        const ColumnDef& def = st.columns[table + static_cast<std::size_t>(j)];
        // strnlen stops at kTableNameLength when a name fills its field without a NUL.
        out << ',' << CsvField(Trimmed(std::string_view(def.colName, strnlen(def.colName, kTableNameLength))));
    }
    out << '\n';
    static constexpr const char* kStatistics[] = {"AVG,", "MIN,", "MAX,"};
    for (int r = 0; r < view.rowTotal; ++r) {
        // The last three rows are the statistics: with rowTotal 23, rows 20, 21 and 22 give 0, 1
        // and 2 (AVG, MIN, MAX), and every earlier row gives a negative value. The trailing comma
        // in each label leaves the second label field empty, so it matches the header's two label
        // columns.
        const int statistic = r - (view.rowTotal - 3);
        char label[48];
        if (statistic >= 0) {
            std::snprintf(label, sizeof label, "%s", kStatistics[statistic]);
        } else if (view.symbolView) {
            // This selection only fills st.searchKey with the ticker; the value passed is
            // rowOrder's entry plus one.
            SelectSymbol(st, SelectMode::kNameOnly, view.rowOrder[static_cast<std::size_t>(r)] + 1);
            // The first field is the row's position, zero-padded: row 7 gives "0007".
            std::snprintf(label, sizeof label, "%4.4d,%s", r,
                          CsvField(Trimmed(std::string_view(st.searchKey.data(), kSymbolLength))).c_str());
        } else {
            // Day rows carry the day number and the date as mm/dd/yy.
            const DayLabel d = DayRowLabel(st, r);
            std::snprintf(label, sizeof label, "%3.3d,%2.2d/%2.2d/%2.2d", d.number, d.month, d.day,
                          d.year);
        }
        out << label;
        for (int j = 0; j < columns; ++j) {
            const int kind = view.kinds[static_cast<std::size_t>(j)];
            if (kind != 0) out << ',' << CsvValue(CellOf(st, eng, view, j, r), kind);
        }
        out << '\n';
    }
}

// Writes one line per engine column: its index, its first parameter, then every value of its work
// array as stored, without scaling and with no special case for kNoData.
void WriteRaw(const Store& st, const Engine& eng, std::ostream& out) {
    const std::size_t table = static_cast<std::size_t>(st.currentTable) *
                              static_cast<std::size_t>(st.maxColumns);
    for (int j = 0; j < st.maxColumns && j < eng.columns; ++j) {
        out << j << ' ' << st.columns[table + static_cast<std::size_t>(j)].params[0];
        for (const std::int32_t v : eng.Work(j)) out << ' ' << v;
        out << '\n';
    }
}

}  // namespace

int RunTable(const Args& args, std::ostream& out, std::ostream& err) {
    for (const std::string& name : args.Names()) {
        if (std::find(std::begin(kTableOptions), std::end(kTableOptions), name) ==
            std::end(kTableOptions)) {
            err << "zem table: unknown option --" << name << '\n';
            return kExitUsage;
        }
    }
    // The format is log unless --format says otherwise.
    const std::string format = args.Get("format").value_or("log");
    if (format != "log" && format != "csv" && format != "raw") {
        err << "zem table: unknown format " << format << '\n';
        return kExitUsage;
    }
    const auto tableText = args.Get("table");
    const auto symbolText = args.Get("symbol");
    if (!tableText || !symbolText) {
        err << "zem table: --table T and --symbol S are required\n";
        return kExitUsage;
    }

    Store st;
    if (!OpenForCommand(st, args, /*colors=*/false, err)) return kExitFailed;
    // mustBeDefined also refuses a table whose first column is empty.
    const int table = TableIndex(st, *tableText, /*mustBeDefined=*/true);
    if (table < 0) {
        err << "zem table: unknown table " << *tableText << '\n';
        return kExitUsage;
    }
    // Symbol 0, the index average, is accepted here, unlike in zem import.
    const int symbol = SymbolNumber(st, *symbolText);
    if (symbol < 0) {
        err << "zem table: unknown symbol " << *symbolText << '\n';
        return kExitUsage;
    }

    Engine eng;
    // The engine is sized to maxColumns before the view is computed.
    eng.Allocate(st.maxColumns);
    // ComputeTableView reads the table and symbol from the store, so both must be set first.
    st.currentTable = table;
    st.currentSymbol = symbol;
    const TableView view = ComputeTableView(st, eng);
    if (format == "log") {
        out << TableLogText(st, eng, view);
    } else if (format == "csv") {
        WriteCsv(st, eng, view, out);
    } else {
        WriteRaw(st, eng, out);
    }
    // Flushing before the stream test lets a failed write to stdout show in the exit status.
    out.flush();
    return out ? kExitOk : kExitFailed;
}

}  // namespace zem::cli
