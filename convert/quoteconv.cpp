/*
 * Reads the input line by line and appends one output line per accepted line. An index heading
 * becomes its STOCK line; in copy mode a line is copied as read; otherwise the positions pick the
 * date, close and volume, which are placed at columns 0, 32 and 44. In field mode the run first
 * writes a blank line and a STOCK line holding the symbol taken from the input's name.
 * TextConversion opens both files and commits the appended text only when the whole input was
 * read. The usage text is built from the program name and its blank rule.
 */
#include "convert/quoteconv.h"

#include "convert/console.h"
#include "convert/textconversion.h"
#include "convert/usage.h"

namespace zem {

namespace {

constexpr std::size_t kSymbolWidth = 7;
// Columns of the historical Dow Jones layout: date 0-9, close 32-41, volume 44-53.
constexpr std::size_t kCloseColumn = 32;
constexpr std::size_t kVolumeColumn = 44;

struct Heading {
    std::string_view begins;
    std::string_view line;
};

// Each heading is matched against the first 9 characters of the line.
constexpr Heading kIndexHeadings[] = {
    {"INDUSTRIA", "STOCK DJ-30"},
    {"65 STOCKS", "STOCK DJ-65"},
    {"TRANSPORT", "STOCK DJ-20"},
    {"UTILITIES", "STOCK DJ-15"},
};

// The usage of quoteconv and quoteconv2, which differ in their name and their blank rule.
std::string UsageOf(std::string_view name, BlankRule rule) {
    std::string text(name);
    text +=
        " [INPUT [OUTPUT [DATE CLOSE VOLUME]]]\n"
        "Appends one stock's price history (one day per line: date, close, volume) to a\n"
        "historical quote file for the automated update. The stock's symbol is the input\n"
        "file's name up to its first dot.\n";
    text += rule == BlankRule::KeepShortBlank
                ? "A blank after at most four characters stays in the field: 45 1/4 is one "
                  "price.\n"
                : "Every blank ends a field, for fields separated by single blanks.\n";
    text +=
        "\n"
        "  INPUT    the history to read, named after the symbol (default ASCII.DAT)\n"
        "  OUTPUT   the quote file to append to, created when missing (default ZEM.DAT)\n"
        "  DATE CLOSE VOLUME\n"
        "           where each value is found on a line: Fn for field n (1-9), or Cn for\n"
        "           the value beginning at column n (1-99); all three in one form. Without\n"
        "           them every line is appended as it is.\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Examples:\n";
    const std::string program(name);
    text += "  " + program + " IBM.TXT HISTORY.LOG F1 F2 F3    date, close, volume in fields 1-3\n";
    text += "  " + program + " GE.PRN HISTORY.LOG F1 F2 F3     the next stock into the same file\n";
    text +=
        "\n"
        "Progress and errors go to standard error. Exit status: 0 done, 1 a file could not\n"
        "be read or written, 2 wrong usage.\n";
    return text;
}

int ConvertStockHistory(const ConverterArgs& args, BlankRule rule) {
    TextConversion files;
    // Append mode creates the output when it is missing, so several stocks can be added to one
    // file run after run.
    if (!OpenConversionFiles(args, OutputMode::Append, "APPENDING OUTPUT TO FILE   : ", files)) {
        return 1;
    }
    const Positions& positions = args.positions;
    const bool copyMode = positions.CopyMode();
    if (!copyMode) {
        std::string symbol = SymbolFromInputName(args.input);
        ShowPositionLines(positions, "DATE");
        ShowMessage("PROCESSING STOCK SYMBOL    : ", symbol);
        // The blank line and the STOCK line come before every quote line of this stock, and appear
        // in field mode only.
        files.output.WriteLine("");
        files.output.WriteLine("STOCK " + symbol);
    }

    InputLine line;
    do {
        ReadInputLine(*files.input, line);
        // Lines shorter than 2 characters are dropped, including the empty line left by a CR LF
        // pair. The continue still reaches the endOfFile test, so a short last line also ends the
        // loop.
        if (line.count < 2) continue;
        if (std::string_view heading = IndexHeading(line); !heading.empty()) {
            files.output.WriteLine(heading);
        } else if (copyMode) {
            // Only count characters are copied, so the blank padding of the buffer never reaches
            // the output.
            files.output.WriteLine(std::string_view(line.buffer.data(), line.count));
        } else {
            files.output.WriteLine(HistoryQuoteLine(line, positions, rule));
        }
    } while (!line.endOfFile);
    return FinishConversion(args, files);
}

}  // namespace

std::string SymbolFromInputName(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find('.');
    // "IBM.TXT" has its dot at 3, giving "IBM" padded to "IBM    ". With no dot, min takes 7:
    // "README" stays unpadded and "LONGNAMES" becomes "LONGNAM".
    std::string symbol(name.substr(0, std::min(dot, kSymbolWidth)));
    if (dot != std::string_view::npos) symbol.resize(kSymbolWidth, ' ');
    // A line break in a file name would split the STOCK line.
    for (char& c : symbol) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return symbol;
}

std::string_view IndexHeading(const InputLine& line) {
    for (const Heading& heading : kIndexHeadings) {
        // The buffer is blank-padded and always 100 characters, so the 9-character compare stays
        // inside it and a short line cannot match.
        if (std::string_view(line.buffer.data(), heading.begins.size()) == heading.begins) {
            return heading.line;
        }
    }
    return {};
}

void RewriteDate(std::string& date) {
    // A blank at index 6 marks a date of at most six characters; a longer date is left alone.
    if (date[6] != ' ') return;
    const std::string d = date;
    // "950314" (yymmdd) gives "03/14/95  " and "031495" (mmddyy) gives "03/14/95  ". When both
    // tested digits are 9, the first-digit form wins.
    if (d[0] == '9') {
        date = d.substr(2, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 2) + "  ";
    } else if (d[4] == '9') {
        date = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2) + "  ";
    }
}

std::string HistoryQuoteLine(const InputLine& line, const Positions& positions, BlankRule rule) {
    Fields fields = SplitFields(line, positions, rule);
    // field[0], [1] and [2] index the date, close and volume fields in that order.
    RewriteDate(fields[positions.field[0]]);
    ApplyHalfRule(fields[positions.field[1]]);
    std::string out = fields[positions.field[0]];
    // resize pads a short value and cuts a long one. A date of 10 characters is padded to 32, the
    // close fills columns 32-43, and the volume starts at 44.
    out.resize(kCloseColumn, ' ');
    out += fields[positions.field[1]];
    out.resize(kVolumeColumn, ' ');
    out += fields[positions.field[2]];
    return out;
}

int RunQuoteconv(int argc, const char* const argv[], BlankRule rule) {
    const std::string_view name = rule == BlankRule::KeepShortBlank ? "quoteconv" : "quoteconv2";
    const std::string usage = UsageOf(name, rule);
    const ConverterHelp help{name, usage};
    if (AnswerHelpOrVersion(argc, argv, help)) return 0;
    ArgumentRules rules{"ASCII.DAT", "ZEM.DAT", true, "DATE"};
    const ConverterArgs args = ReadConverterArgs(argc, argv, rules);
    // A refusal prints the problem with the usage and returns the usage status, without opening
    // any file.
    if (!args.refusal.empty()) return RefuseUsage(args.refusal, help);
    int status = ConvertStockHistory(args, rule);
    // The closing line is shown even when the conversion failed.
    ShowMessage(kEndOfZemConversion);
    return status;
}

}  // namespace zem
