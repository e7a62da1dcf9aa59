#include "convert/quoteconv.h"

#include "convert/console.h"
#include "convert/textconversion.h"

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

constexpr Heading kIndexHeadings[] = {
    {"INDUSTRIA", "STOCK DJ-30"},
    {"65 STOCKS", "STOCK DJ-65"},
    {"TRANSPORT", "STOCK DJ-20"},
    {"UTILITIES", "STOCK DJ-15"},
};

int ConvertStockHistory(const ConverterArgs& args, BlankRule rule) {
    if (!args.refusal.empty()) {
        ShowMessage(args.refusal);
        return 1;
    }
    TextConversion files;
    if (!OpenConversionFiles(args, OutputMode::Append, "APPENDING OUTPUT TO FILE   : ", files)) {
        return 1;
    }
    const Positions& positions = args.positions;
    const bool copyMode = positions.CopyMode();
    if (!copyMode) {
        std::string symbol = SymbolFromInputName(args.input);
        ShowPositionLines(positions, "DATE");
        ShowMessage("PROCESSING STOCK SYMBOL    : ", symbol);
        files.output.WriteLine("");
        files.output.WriteLine("STOCK " + symbol);
    }

    InputLine line;
    do {
        ReadInputLine(*files.input, line);
        if (line.count < 2) continue;
        if (std::string_view heading = IndexHeading(line); !heading.empty()) {
            files.output.WriteLine(heading);
        } else if (copyMode) {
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
        if (std::string_view(line.buffer.data(), heading.begins.size()) == heading.begins) {
            return heading.line;
        }
    }
    return {};
}

void RewriteDate(std::string& date) {
    if (date[6] != ' ') return;
    const std::string d = date;
    if (d[0] == '9') {
        date = d.substr(2, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 2) + "  ";
    } else if (d[4] == '9') {
        date = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2) + "  ";
    }
}

std::string HistoryQuoteLine(const InputLine& line, const Positions& positions, BlankRule rule) {
    Fields fields = SplitFields(line, positions, rule);
    RewriteDate(fields[positions.field[0]]);
    ApplyHalfRule(fields[positions.field[1]]);
    std::string out = fields[positions.field[0]];
    out.resize(kCloseColumn, ' ');
    out += fields[positions.field[1]];
    out.resize(kVolumeColumn, ' ');
    out += fields[positions.field[2]];
    return out;
}

int RunQuoteconv(int argc, const char* const argv[], BlankRule rule) {
    ArgumentRules rules{"ASCII.DAT", "ZEM.DAT", true, "DATE"};
    int status = ConvertStockHistory(ReadConverterArgs(argc, argv, rules), rule);
    ShowMessage(kEndOfZemConversion);
    return status;
}

}  // namespace zem
