#include "import/csvbars.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zem::csvimport {

namespace {

constexpr std::int64_t kMaxCloseHundredths = 999999;  // 9999.99, the largest close stored
constexpr std::int64_t kMaxVolumeHundreds = 9999999;
constexpr std::size_t kMaxLineLength = 4096;  // a longer line is no row of daily bars
constexpr int kTwoDigitYearPivot = 50;        // 50..99 are 1950..1999, 00..49 are 2000..2049

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The cells of one row; a cell in double quotes may hold the separator and doubled quotes.
std::vector<std::string> SplitRow(std::string_view line, char separator) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    for (std::string& cell : cells) cell = std::string(Trim(cell));
    return cells;
}

// Commas separate unless the header holds none and holds semicolons or tabs.
char SeparatorOf(std::string_view header) {
    if (header.find(',') != std::string_view::npos) return ',';
    if (header.find(';') != std::string_view::npos) return ';';
    if (header.find('\t') != std::string_view::npos) return '\t';
    return ',';
}

// A column name as compared: trimmed, lower case, without the <...> some exports put around it.
std::string ColumnKey(std::string_view name) {
    name = Trim(name);
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>')
        name = Trim(name.substr(1, name.size() - 2));
    return Lower(name);
}

int ColumnNamed(const std::vector<std::string>& header, const std::string& given,
                std::initializer_list<std::string_view> usual) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string key = ColumnKey(header[i]);
        if (!given.empty()) {
            if (key == ColumnKey(given)) return static_cast<int>(i);
        } else if (std::find(usual.begin(), usual.end(), key) != usual.end()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ReadDigits(std::string_view s, std::size_t maxDigits, int& value) {
    if (s.empty() || s.size() > maxDigits) return false;
    value = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Three fields separated by sep: the first two of one or two digits (four for a leading year),
// the last of two or four digits.
bool SplitDate(std::string_view s, char sep, int& a, int& b, int& c, bool yearFirst) {
    const std::size_t p = s.find(sep);
    const std::size_t q = p == std::string_view::npos ? p : s.find(sep, p + 1);
    if (q == std::string_view::npos || s.find(sep, q + 1) != std::string_view::npos) return false;
    const std::string_view last = s.substr(q + 1);
    if (yearFirst)
        return p == 4 && ReadDigits(s.substr(0, p), 4, a) &&
               ReadDigits(s.substr(p + 1, q - p - 1), 2, b) && ReadDigits(last, 2, c);
    if (last.size() != 2 && last.size() != 4) return false;
    if (!ReadDigits(s.substr(0, p), 2, a) || !ReadDigits(s.substr(p + 1, q - p - 1), 2, b) ||
        !ReadDigits(last, 4, c))
        return false;
    if (last.size() == 2) c += c >= kTwoDigitYearPivot ? 1900 : 2000;
    return true;
}

bool ParseDate(std::string_view text, CsvDateFormat format, CsvBar& bar) {
    // A time after the date ("2026-01-02 00:00:00", "2026-01-02T00:00:00Z") is ignored.
    const std::size_t end = text.find_first_of(" T");
    if (end != std::string_view::npos) text = text.substr(0, end);
    int a = 0, b = 0, c = 0;
    if (text.find('-') != std::string_view::npos) {
        if (!SplitDate(text, '-', a, b, c, /*yearFirst=*/true)) return false;
        bar.year = a, bar.month = b, bar.day = c;
    } else if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) {
        ReadDigits(text.substr(0, 4), 4, bar.year);  // YYYYMMDD
        ReadDigits(text.substr(4, 2), 2, bar.month);
        ReadDigits(text.substr(6, 2), 2, bar.day);
    } else if (format == CsvDateFormat::kIso) {
        return false;
    } else {
        // Dotted dates put the day first; slashed ones the month, unless European was asked for.
        const bool dotted = text.find('.') != std::string_view::npos;
        if (!SplitDate(text, dotted ? '.' : '/', a, b, c, /*yearFirst=*/false)) return false;
        const bool dayFirst =
            format == CsvDateFormat::kEu || (dotted && format != CsvDateFormat::kUs);
        bar.day = dayFirst ? a : b;
        bar.month = dayFirst ? b : a;
        bar.year = c;
    }
    return bar.year >= 1000 && bar.month >= 1 && bar.month <= 12 && bar.day >= 1 &&
           bar.day <= DaysInMonth(bar.year, bar.month);
}

// A decimal number without sign ("12.5", "1234", ".75"), scaled to `decimals` places and
// rounded half up. False for anything else or a value above limit.
bool ParseDecimal(std::string_view s, int decimals, std::int64_t limit, std::int64_t& value) {
    value = 0;
    bool digits = false;
    bool point = false;
    int places = 0;
    int roundDigit = -1;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            if (point && places == decimals) {
                if (roundDigit < 0) roundDigit = c - '0';
                continue;
            }
            value = value * 10 + (c - '0');
            if (point) ++places;
            if (value > limit * 10) return false;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    for (; places < decimals; ++places) value *= 10;
    if (roundDigit >= 5) ++value;
    return value <= limit;
}

// A number as exports write it, reduced to digits and at most one decimal point: a "$" and
// blanks dropped; thousands separators dropped. Where the separator of the file is not a
// comma, a comma is the decimal mark and dots group thousands; a single dot is still a decimal
// point ("40.00"), except in a whole number before exactly three digits ("1.052" shares).
std::string PlainNumber(std::string_view cell, bool decimalComma, bool wholeNumber) {
    std::string s;
    for (char c : cell) {
        if (c != '$' && c != '\'' && !std::isspace(static_cast<unsigned char>(c))) s += c;
    }
    if (!decimalComma) {
        std::erase(s, ',');
        return s;
    }
    if (s.find(',') != std::string::npos) {
        std::erase(s, '.');
        std::replace(s.begin(), s.end(), ',', '.');
        return s;
    }
    const std::size_t dots = static_cast<std::size_t>(std::count(s.begin(), s.end(), '.'));
    if (dots > 1 || (dots == 1 && wholeNumber && s.size() - s.find('.') == 4)) std::erase(s, '.');
    return s;
}

// The volume in shares, as hundreds of shares (the hundreds below 100 shares dropped). An empty
// cell or "null" is no volume: 0.
bool ParseVolume(std::string_view s, bool decimalComma, CsvBar& bar) {
    if (s.empty() || Lower(s) == "null") {
        bar.volume = 0;
        bar.noVolume = true;
        return true;
    }
    const std::string plain = PlainNumber(s, decimalComma, /*wholeNumber=*/true);
    std::int64_t shares = 0;
    if (!ParseDecimal(plain, 0, kMaxVolumeHundreds * 100 + 99, shares)) {
        // More shares than the stock file holds are kept at its largest volume.
        std::int64_t any = 0;
        if (!ParseDecimal(plain, 0, INT64_MAX / 100, any)) return false;
        shares = kMaxVolumeHundreds * 100;
    }
    bar.volume = static_cast<std::int32_t>(shares / 100);
    return true;
}

// Reads one line into line, keeping at most kMaxLineLength + 1 characters of it (enough to tell
// that it is too long), so that a file without line ends takes no more memory than that.
bool ReadBoundedLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr) return false;
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() <= kMaxLineLength) line += static_cast<char>(c);
    }
    return any;
}

std::string Quoted(std::string_view what, std::string_view value) {
    return std::string(what) + " \"" + std::string(value) + "\"";
}

struct Columns {
    int date = -1, close = -1, volume = -1, symbol = -1;
    char separator = ',';
};

// The header row, or why the file is refused.
std::string ReadHeader(std::string line, const CsvOptions& options, Columns& cols) {
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 byte-order mark
    cols.separator = SeparatorOf(line);
    const std::vector<std::string> header = SplitRow(line, cols.separator);
    cols.date = ColumnNamed(header, options.dateColumn, {"date"});
    cols.close = ColumnNamed(header, options.closeColumn, {"close", "close/last"});
    cols.volume = ColumnNamed(header, options.volumeColumn, {"volume", "vol"});
    cols.symbol = ColumnNamed(header, "", {"symbol", "ticker"});
    if (cols.date < 0) {
        return options.dateColumn.empty()
                   ? "no Date column in the header row (--date-column names another)"
                   : "no column " + options.dateColumn + " in the header row";
    }
    if (cols.close < 0) {
        return options.closeColumn.empty()
                   ? "no Close column in the header row (--close-column names another)"
                   : "no column " + options.closeColumn + " in the header row";
    }
    if (cols.volume < 0 && !options.volumeColumn.empty())
        return "no column " + options.volumeColumn + " in the header row";
    return "";
}

}  // namespace

int Weekday(int year, int month, int day) {
    // Days since 1970-01-01 (a Thursday), by the civil-calendar count of eras.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468;
    return static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
}

std::string ReadCsvBars(std::istream& in, const CsvOptions& options, RowSink& sink) {
    std::string line;
    std::int64_t lineNumber = 0;
    Columns cols;
    while (ReadBoundedLine(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1) {
            if (std::string refusal = ReadHeader(line, options, cols); !refusal.empty())
                return refusal;
            if (!sink.Header(cols.symbol >= 0)) return "";
            continue;
        }
        if (Trim(line).empty()) continue;
        if (line.size() > kMaxLineLength) {
            sink.BadRow(lineNumber, "", "line too long");
            continue;
        }
        const std::vector<std::string> cells = SplitRow(line, cols.separator);
        const auto cell = [&cells](int col) {
            return col >= 0 && static_cast<std::size_t>(col) < cells.size()
                       ? std::string_view(cells[static_cast<std::size_t>(col)])
                       : std::string_view();
        };
        const std::string_view symbol = cell(cols.symbol);
        const bool decimalComma = cols.separator != ',';
        CsvBar bar;
        if (!ParseDate(cell(cols.date), options.format, bar)) {
            sink.BadRow(lineNumber, symbol, Quoted("date", cell(cols.date)) + " is not a date");
            continue;
        }
        if (Weekday(bar.year, bar.month, bar.day) > 5) {
            sink.BadRow(lineNumber, symbol,
                        Quoted("date", cell(cols.date)) + " is not a trading day");
            continue;
        }
        std::int64_t close = 0;
        const std::string plainClose = PlainNumber(cell(cols.close), decimalComma, false);
        if (!ParseDecimal(plainClose, 2, kMaxCloseHundredths, close) || close == 0) {
            sink.BadRow(lineNumber, symbol,
                        Quoted("close", cell(cols.close)) + " is not a price from 0.01 to 9999.99");
            continue;
        }
        bar.close = static_cast<std::int32_t>(close);
        if (!ParseVolume(cell(cols.volume), decimalComma, bar)) {
            sink.BadRow(lineNumber, symbol,
                        Quoted("volume", cell(cols.volume)) + " is not a number of shares");
            continue;
        }
        sink.Row(symbol, bar);
    }
    if (lineNumber == 0) return "the file is empty";
    return "";
}

}  // namespace zem::csvimport
