/*
 * Reads a converter's command line into input and output names plus up to three positions. Each
 * position word is parsed on its own by ParsePosition, checked against the form of the first one,
 * and stored counted from 0 in Positions. The first bad word stops the reading and leaves a
 * console line in refusal.
 */
#include "convert/arguments.h"

#include <optional>

namespace zem {

namespace {

enum class PositionForm { Field, Column };

struct PositionArg {
    PositionForm form;
    int index;  // field or column index, from 0
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field argument F1-F9 or a column argument C1-C99; value 0 (the first value) may also be
// written C01-C09.
std::optional<PositionArg> ParsePosition(std::string_view arg, int value) {
    if (arg.size() < 2) return std::nullopt;
    char kind = arg[0];
    std::string_view digits = arg.substr(1);
    if (kind == 'F' || kind == 'f') {
        if (digits.size() != 1 || digits[0] < '1' || digits[0] > '9') return std::nullopt;
        return PositionArg{PositionForm::Field, digits[0] - '1'};
    }
    if (kind != 'C' && kind != 'c') return std::nullopt;
    if (digits.size() > 2 || !IsDigit(digits[0])) return std::nullopt;
    if (digits.size() == 2 && !IsDigit(digits[1])) return std::nullopt;
    // A leading 0 is allowed only for the first value and only with two digits: "C05" gives column
    // index 4, "C0" is refused, and "C00" falls to the zero check below.
    if (digits[0] == '0' && (value != 0 || digits.size() == 1)) return std::nullopt;
    int column = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + digits[1] - '0';
    if (column == 0) return std::nullopt;
    return PositionArg{PositionForm::Column, column - 1};
}

std::string Refusal(int value, std::string_view firstValue, std::string_view arg) {
    static constexpr std::string_view kLabel[] = {
        "", "INVALID CLOSE POSITION     : ", "INVALID VOLUME POSITION    : "};
    std::string text;
    if (value == 0) {
        text = "INVALID ";
        text += firstValue;
        text += " POSITION";
        // Padded to 26 so the colon lines up with the fixed close and volume labels; kLabel[0] is
        // never used.
        text.resize(26, ' ');
        text += " : ";
    } else {
        text = kLabel[value];
    }
    text += arg;
    text += "  (ACCEPTED: F1 TO F9 OR C1 TO C99, ALL IN ONE FORM)";
    return text;
}

}  // namespace

// Zero in all six entries counts as no positions.
bool Positions::CopyMode() const {
    for (int v = 0; v < 3; ++v) {
        if (field[v] != 0 || column[v] != 0) return false;
    }
    return true;
}

ConverterArgs ReadConverterArgs(int argc, const char* const argv[], const ArgumentRules& rules) {
    ConverterArgs args;
    args.input = argc > 1 ? argv[1] : rules.defaultInput;
    args.output = argc > 2 ? argv[2] : rules.defaultOutput;
    if (!rules.takesPositions) return args;

    std::optional<PositionForm> formUsed;
    // Positions come from argv[3] to argv[5]. Fewer words leave the rest at 0, and words past
    // argv[5] are ignored.
    for (int value = 0; value < 3 && value + 3 < argc; ++value) {
        std::string_view arg = argv[value + 3];
        std::optional<PositionArg> pos = ParsePosition(arg, value);
        if (!pos || (formUsed && *formUsed != pos->form)) {
            args.refusal = Refusal(value, rules.firstValue, arg);
            return args;
        }
        formUsed = pos->form;
        // Example: "F1 F2 F3" gives field {0,1,2}, while "C1 C20 C35" gives column {0,19,34} with
        // field {0,1,2}.
        if (pos->form == PositionForm::Field) {
            args.positions.field[value] = pos->index;
        } else {
            // A column fixes the field: the splitter starts value v's field at its column.
            args.positions.column[value] = pos->index;
            args.positions.field[value] = value;
            args.positions.columnMode = true;
        }
    }
    return args;
}

}  // namespace zem
