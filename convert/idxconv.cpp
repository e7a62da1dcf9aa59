/*
 * Turns quote text into the daily quote file. RunIdxconv answers help, reads the arguments and
 * runs ConvertIndexQuotes, which opens both files and reads them line by line. Each line of two or
 * more characters has any Dow Jones index name at its start replaced. Without positions the line
 * is written as read; otherwise IndexQuoteLine rebuilds it with symbol, close and volume at fixed
 * columns, or drops it. The end message follows every conversion, whether it succeeded or not.
 */
#include "convert/idxconv.h"

#include <string_view>

#include "convert/console.h"
#include "convert/textconversion.h"
#include "convert/usage.h"

namespace zem {

namespace {

// Each of the two spellings is compared exactly, so a mixed-case name is not matched. Every
// replacement is as long as its pattern, so the rest of the line keeps its columns.
struct IndexName {
    std::string_view upper;
    std::string_view lower;
    std::string_view replacement;
};

// Compared from column 0, case as shown; the first match is replaced, the rest stays.
constexpr IndexName kIndexNames[] = {
    {"DJI.I ", "dji.i ", "DJ-30 "},
    {"DJC.I ", "djc.i ", "DJ-65 "},
    {"DJT.I ", "djt.i ", "DJ-20 "},
    {"DJU.I ", "dju.i ", "DJ-15 "},
    {"Issue: DJ 30", "Issue: dj 30", "Issue: DJ-30"},
    {"Issue: DJ 65", "Issue: dj 65", "Issue: DJ-65"},
    {"Issue: DJ 20", "Issue: dj 20", "Issue: DJ-20"},
    {"Issue: DJ 15", "Issue: dj 15", "Issue: DJ-15"},
};

bool LineBeginsWith(const InputLine& line, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (line.At(static_cast<int>(i)) != text[i]) return false;
    }
    return true;
}

// Columns of the daily Dow Jones layout: symbol 0-9, close 49-58, volume 61-70.
constexpr int kCloseColumn = 49;
constexpr int kVolumeColumn = 61;

// The symbol must not be blank. A blank close is kept only when the symbol is the first field (F1
// or C1) and the line begins with a non-blank; otherwise the volume must not be blank.
bool IsLineAccepted(const InputLine& line, const Positions& positions, const Fields& fields) {
    const std::string& symbol = fields[positions.field[0]];
    const std::string& close = fields[positions.field[1]];
    const std::string& volume = fields[positions.field[2]];
    if (IsBlankField(symbol)) return false;
    if (IsBlankField(close)) {
        // A line that holds only a symbol in its first column is kept with an empty close.
        bool symbolFirst = positions.field[0] == 0 && positions.column[0] == 0;
        return symbolFirst && line.At(0) != ' ';
    }
    return !IsBlankField(volume);
}

constexpr ConverterHelp kHelp = {
    "idxconv",
    "idxconv [INPUT [OUTPUT [SYMBOL CLOSE VOLUME]]]\n"
    "Turns quote text into a daily quote file for the automated update, and renames the Dow\n"
    "Jones index issues DJ-30, DJ-65, DJ-20 and DJ-15.\n"
    "\n"
    "  INPUT    the quote text to read (default ASCII.DAT)\n"
    "  OUTPUT   the quote file to write, replaced whole (default ZEM.DAT)\n"
    "  SYMBOL CLOSE VOLUME\n"
    "           where each value is found on a line: Fn for field n (1-9), or Cn for the\n"
    "           value beginning at column n (1-99); all three in one form. Without them\n"
    "           every line is copied as it is, with the index names replaced.\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Examples:\n"
    "  idxconv quotes.txt PCPLUS.LOG F1 F2 F3    symbol, close and volume in fields 1 to 3\n"
    "  idxconv quotes.txt PCPLUS.LOG C1 C20 C35  the same in columns 1, 20 and 35\n"
    "\n"
    "Progress and errors go to standard error. Exit status: 0 done, 1 a file could not be\n"
    "read or written, 2 wrong usage.\n"};

int ConvertIndexQuotes(const ConverterArgs& args) {
    TextConversion files;
    if (!OpenConversionFiles(args, OutputMode::CreateAnew,
                             "WRITING OUTPUT TO FILE     : ", files)) {
        // Status 1 is the help's "a file could not be read or written".
        return 1;
    }
    const Positions& positions = args.positions;
    const bool copyMode = positions.CopyMode();
    if (!copyMode) ShowPositionLines(positions, "SYMBOL");

    InputLine line;
    do {
        ReadInputLine(*files.input, line);
        // A continue in a do-while still tests endOfFile, so a short last line ends the loop.
        if (line.count < 2) continue;
        ReplaceIndexName(line);
        if (copyMode) {
            files.output.WriteLine(std::string_view(line.buffer.data(), line.count));
        } else if (std::string out = IndexQuoteLine(line, positions); !out.empty()) {
            files.output.WriteLine(out);
        }
    } while (!line.endOfFile);
    return FinishConversion(args, files);
}

}  // namespace

bool ReplaceIndexName(InputLine& line) {
    for (const IndexName& name : kIndexNames) {
        if (LineBeginsWith(line, name.upper) || LineBeginsWith(line, name.lower)) {
            for (std::size_t i = 0; i < name.replacement.size(); ++i) {
                line.Put(static_cast<int>(i), name.replacement[i]);
            }
            return true;
        }
    }
    return false;
}

std::string IndexQuoteLine(const InputLine& line, const Positions& positions) {
    Fields fields = SplitFields(line, positions, BlankRule::KeepShortBlank);
    std::string& close = fields[positions.field[1]];
    // A close changed by the half rule keeps the line without the checks of IsLineAccepted.
    bool half = ApplyHalfRule(close);
    if (!half && !IsLineAccepted(line, positions, fields)) return {};
    // Example: the symbol "DJ-30" is padded to 49 characters, the close "12.50" (from "12.5")
    // fills columns 49-58, padding reaches 61, and the volume fills 61-70, for 71 characters in
    // all.
    std::string out = fields[positions.field[0]];
    out.resize(kCloseColumn, ' ');
    out += close;
    out.resize(kVolumeColumn, ' ');
    out += fields[positions.field[2]];
    return out;
}

int RunIdxconv(int argc, const char* const argv[]) {
    if (AnswerHelpOrVersion(argc, argv, kHelp)) return 0;
    ArgumentRules rules{"ASCII.DAT", "ZEM.DAT", true, "SYMBOL"};
    const ConverterArgs args = ReadConverterArgs(argc, argv, rules);
    // A refused argument returns before any file is opened and without the end message.
    if (!args.refusal.empty()) return RefuseUsage(args.refusal, kHelp);
    int status = ConvertIndexQuotes(args);
    ShowMessage(kEndOfZemConversion);
    return status;
}

}  // namespace zem
