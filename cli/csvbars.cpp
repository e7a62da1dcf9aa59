/*
 * Reads a CSV file of daily bars into dated closes and volumes. The first line is the header: it
 * fixes the separator and finds the Date, Close and optional Volume columns by name, in any case.
 * Each later row is split and its date, close and volume are parsed and range-checked. The row
 * then becomes a CsvBar, is counted as outside the years the caller's keep function accepts, or is
 * recorded as a bad row with its line number and reason. A header without Date or Close, or a file
 * without any line, gives a refusal and no bars. Lines are read with a fixed bound, so a file
 * without line ends cannot make one line grow without limit.
 */
#include "cli/csvbars.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zem::cli {

namespace {

// Closes are stored in hundredths, so 999999 is 9999.99.
constexpr std::int64_t kMaxCloseHundredths = 999999;  // 9999.99, the largest close stored
// Volumes are stored in hundreds of shares: 9999999 hundreds is 999,999,900 shares.
constexpr std::int64_t kMaxVolumeHundreds = 9999999;
constexpr std::size_t kMaxLineLength = 4096;  // a longer line is no row of daily bars

// Works byte by byte; it is used only to match header names.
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
    // Starts with one empty cell, so an empty line gives one empty cell and a line ending in the
    // separator gives an empty last cell.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote: "a ""b""" gives a "b".
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            // A quote opens quoting anywhere in a cell, not only at its start, and is itself
            // dropped.
            quoted = true;
        } else if (c == separator) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    // Trimming comes after unquoting, so blanks at the edges of quoted text are trimmed too.
    for (std::string& cell : cells) cell = std::string(Trim(cell));
    return cells;
}

// Commas separate unless the header holds none and holds semicolons or tabs.
char SeparatorOf(std::string_view header) {
    // A comma anywhere in the header wins: "Date,Close;x" gives ',', and "Date;Close" gives ';'.
    if (header.find(',') != std::string_view::npos) return ',';
    if (header.find(';') != std::string_view::npos) return ';';
    if (header.find('\t') != std::string_view::npos) return '\t';
    return ',';
}

// The lowercased cell must equal the name exactly; the first matching column wins, and -1 means
// absent.
int ColumnNamed(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (Lower(header[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

bool ReadNumber(std::string_view s, int& value) {
    // At most four digits, so the value stays within 0..9999; a sign, blank or empty text fails.
    if (s.empty() || s.size() > 4) return false;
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
    // m is 1..12 here: ParseDate tests the month before it calls this.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Three numbers of up to four digits separated by sep.
bool SplitDate(std::string_view s, char sep, int& a, int& b, int& c) {
    // Two separators are needed; a third one leaves a non-digit in the last part, which then
    // fails.
    const std::size_t p = s.find(sep);
    const std::size_t q = p == std::string_view::npos ? p : s.find(sep, p + 1);
    if (q == std::string_view::npos) return false;
    return ReadNumber(s.substr(0, p), a) && ReadNumber(s.substr(p + 1, q - p - 1), b) &&
           ReadNumber(s.substr(q + 1), c);
}

bool ParseDate(std::string_view text, CsvDateFormat format, CsvBar& bar) {
    // A time after the date ("2026-01-02 00:00:00", "2026-01-02T00:00:00Z") is ignored.
    const std::size_t end = text.find_first_of(" T");
    // Cutting at the first blank or 'T' drops the time before the separators are looked for.
    if (end != std::string_view::npos) text = text.substr(0, end);
    int a = 0, b = 0, c = 0;
    const bool iso = text.find('-') != std::string_view::npos;
    if (format == CsvDateFormat::kIso || (format == CsvDateFormat::kAuto && iso)) {
        // The year must fill exactly the first four characters: "2026-1-2" passes and "26-01-02"
        // fails.
        if (!SplitDate(text, '-', a, b, c) || text.find('-') != 4) return false;
        bar.year = a, bar.month = b, bar.day = c;
    } else {
        // EU dates may use dots or slashes; US dates and automatic non-ISO dates use slashes only.
        const char sep =
            format == CsvDateFormat::kEu && text.find('.') != std::string_view::npos ? '.' : '/';
        // The year after the last separator must be four characters: for "01/02/2026" the size is
        // 10 and rfind gives 5, so 10 - 5 = 5.
        if (!SplitDate(text, sep, a, b, c) || text.size() - text.rfind(sep) != 5) return false;
        if (format == CsvDateFormat::kEu) {
            bar.day = a, bar.month = b;
        } else {
            bar.month = a, bar.day = b;
        }
        bar.year = c;
    }
    // The day is checked against its month, so "02/30/2026" fails because February 2026 has 28
    // days.
    return bar.year >= 1000 && bar.month >= 1 && bar.month <= 12 && bar.day >= 1 &&
           bar.day <= DaysInMonth(bar.year, bar.month);
}

// A decimal number without sign ("12.5", "1234", ".75"), scaled to `decimals` places and
// rounded half up. False for anything else or a value above limit.
bool ParseDecimal(std::string_view s, int decimals, std::int64_t limit, std::int64_t& value) {
    // Traced with decimals 2: "12.345" builds 1234 with places 2, takes 5 as roundDigit and ends
    // at 1235; "1.2" gives 12, padded to 120; ".75" gives 75.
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
            // Only the first digit past the kept places decides rounding; later digits must still
            // be digits but are otherwise ignored.
            if (point && places == decimals) {
                if (roundDigit < 0) roundDigit = c - '0';
                continue;
            }
            value = value * 10 + (c - '0');
            if (point) ++places;
            // Checking against limit * 10 while reading keeps long digit strings from overflowing;
            // the exact limit is applied at the end, after padding and rounding.
            if (value > limit * 10) return false;
        } else {
            return false;
        }
    }
    // Empty text or a lone "." holds no digit and fails.
    if (!digits) return false;
    for (; places < decimals; ++places) value *= 10;
    // Half up: with decimals 2, "0.005" becomes 1 hundredth.
    if (roundDigit >= 5) ++value;
    return value <= limit;
}

// The volume in shares, as hundreds of shares (the hundreds below 100 shares dropped).
bool ParseVolume(std::string_view s, std::int32_t& hundreds) {
    // An absent Volume column also arrives here as empty text, so such rows get volume 0.
    if (s.empty()) {
        hundreds = 0;  // no volume given: none recorded
        return true;
    }
    std::int64_t shares = 0;
    // The limit is counted in shares: 9999999 * 100 + 99 = 999,999,999.
    if (!ParseDecimal(s, 0, kMaxVolumeHundreds * 100 + 99, shares)) {
        // More shares than the stock file holds are kept at its largest volume.
        std::int64_t any = 0;
        // A larger number that is still a plain decimal is clamped; anything that is not a plain
        // decimal fails the row.
        if (!ParseDecimal(s, 0, INT64_MAX / 100, any)) return false;
        shares = kMaxVolumeHundreds * 100;
    }
    // 1234 shares gives 12 hundreds, and 99 shares gives 0.
    hundreds = static_cast<std::int32_t>(shares / 100);
    return true;
}

// Reads one line into line, keeping at most kMaxLineLength + 1 characters of it (enough to tell
// that it is too long), so that a file without line ends takes no more memory than that.
bool ReadBoundedLine(std::istream& in, std::string& line) {
    line.clear();
    // Characters are taken straight from the stream buffer, so the stream's state flags are not
    // set by this reading.
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr) return false;
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // Characters past kMaxLineLength + 1 are consumed but not kept, so the next call starts at
        // the next line.
        if (line.size() <= kMaxLineLength) line += static_cast<char>(c);
    }
    // A last line without '\n' still counts; the result is false only when no character was read.
    return any;
}

}  // namespace

// keep is called only for rows whose date, close and volume all parsed, with the year of the row.
CsvBars ReadCsvBars(std::istream& in, CsvDateFormat format,
                    const std::function<bool(int year)>& keep) {
    CsvBars result;
    std::string line;
    int lineNumber = 0;
    std::vector<std::string> header;
    char separator = ',';
    int dateCol = -1, closeCol = -1, volumeCol = -1;
    while (ReadBoundedLine(in, line)) {
        ++lineNumber;
        // Removes the '\r' of CRLF line ends; ReadBoundedLine ends lines at '\n' only.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1) {
            // The byte-order mark is looked for only on the header line.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 byte-order mark
            separator = SeparatorOf(line);
            header = SplitRow(line, separator);
            dateCol = ColumnNamed(header, "date");
            closeCol = ColumnNamed(header, "close");
            volumeCol = ColumnNamed(header, "volume");
            // Returns at once: a refused file yields no bars and no bad rows.
            if (dateCol < 0 || closeCol < 0) {
                result.refusal = dateCol < 0 ? "no Date column in the header row"
                                             : "no Close column in the header row";
                return result;
            }
            continue;
        }
        // Blank lines are skipped without a report, but they still advance lineNumber, so reported
        // numbers match the file.
        if (Trim(line).empty()) continue;
        // A kept length above kMaxLineLength can only come from a line that was longer in the
        // file.
        if (line.size() > kMaxLineLength) {
            result.badRows.push_back({lineNumber, "line too long"});
            continue;
        }
        const std::vector<std::string> cells = SplitRow(line, separator);
        // A missing column (-1) or a short row gives empty text: a missing date or close then
        // fails its row, and a missing volume means 0.
        const auto cell = [&cells](int col) {
            return col >= 0 && static_cast<std::size_t>(col) < cells.size()
                       ? std::string_view(cells[static_cast<std::size_t>(col)])
                       : std::string_view();
        };
        CsvBar bar;
        if (!ParseDate(cell(dateCol), format, bar)) {
            result.badRows.push_back(
                {lineNumber, "date \"" + std::string(cell(dateCol)) + "\" is not a date"});
            continue;
        }
        std::int64_t close = 0;
        // A close that rounds to zero is refused: "0.004" gives 0, while "0.005" gives 1
        // hundredth.
        if (!ParseDecimal(cell(closeCol), 2, kMaxCloseHundredths, close) || close == 0) {
            result.badRows.push_back({lineNumber, "close \"" + std::string(cell(closeCol)) +
                                                      "\" is not a price from 0.01 to 9999.99"});
            continue;
        }
        bar.close = static_cast<std::int32_t>(close);
        if (!ParseVolume(cell(volumeCol), bar.volume)) {
            result.badRows.push_back({lineNumber, "volume \"" + std::string(cell(volumeCol)) +
                                                      "\" is not a number of shares"});
            continue;
        }
        // The year test comes after all parsing, so a bad row is reported even when its year lies
        // outside.
        if (!keep(bar.year)) {
            ++result.outsideYears;
            continue;
        }
        result.bars.push_back(bar);
    }
    // Only a file without any character is refused as empty; a file with only a header gives no
    // bars and no refusal.
    if (lineNumber == 0) result.refusal = "the file is empty";
    return result;
}

}  // namespace zem::cli
