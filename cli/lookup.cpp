// Tables and symbols named on the command line.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "store/access.h"

namespace zem::cli {
// Strips blanks and NULs from the end, but only blanks from the front.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Accepts one to six digits and nothing else: with no sign allowed, "-1" is refused, and the
// largest value, 999999, fits an int through atoi.
bool IsNumber(std::string_view s) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The text counts tables from 1 and the result counts from 0, with -1 when refused. With
// mustBeDefined, the table's first entry in st.columns (maxColumns per table) needs a nonzero
// params[0]: text "3" with maxColumns 10 checks entry 20.
int TableIndex(const Store& st, const std::string& text, bool mustBeDefined) {
    if (!IsNumber(text)) return -1;
    const int t = std::atoi(text.c_str()) - 1;
    if (t < 0 || t >= st.maxTables || static_cast<std::size_t>(t) >= st.tables.size()) return -1;
    if (!mustBeDefined) return t;
    const auto first = static_cast<std::size_t>(t) * static_cast<std::size_t>(st.maxColumns);
    if (first >= st.columns.size() || st.columns[first].params[0] == 0) return -1;
    return t;
}

// Digits are taken as the number itself, 0 included. A name is matched case-blind by selecting
// every symbol in turn, so st is left on the matching symbol or on the last one.
int SymbolNumber(Store& st, const std::string& text) {
    if (IsNumber(text)) {
        const int s = std::atoi(text.c_str());
        return s <= st.stockCount ? s : -1;
    }
    const std::string wanted = Upper(Trimmed(text));
    if (wanted.empty()) return -1;
    for (int s = 1; s <= st.stockCount; ++s) {
        SelectSymbol(st, SelectMode::kNameOnly, s);
        if (Upper(Trimmed(std::string_view(st.searchKey.data(), kSymbolLength))) == wanted)
            return s;
    }
    return -1;
}

}  // namespace zem::cli
