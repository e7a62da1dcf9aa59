/*
 * Splits a fixed-size input line into up to eight blank-padded fields of ten characters.
 * SplitFields skips separators and hands each field to TakeField, which reads up to the field's
 * ending character and leaves p there. SplitFields then steps past that character or, in column
 * mode, jumps to the close or volume column.
 */
#include "convert/fields.h"

namespace zem {

namespace {

constexpr int kFilledFields = 8;

bool IsPassedOver(char c) { return c == ' ' || c == '\0' || c == '\r' || c == '\n'; }
bool EndsField(char c) { return c == ',' || c == '\0' || c == '\r' || c == '\n'; }

bool BlankStaysInField(const InputLine& line, int p, int taken, bool blankTaken, BlankRule rule) {
    if (rule == BlankRule::EndAtEveryBlank) return false;
    // Example: in "45 1/4", two characters are taken when the blank is reached and "1" follows, so
    // the blank stays; "12345 6" ends at its blank.
    return taken <= 4 && !blankTaken && line.At(p + 1) != ' ';
}

// Takes one field starting at p; leaves p on the character that ended it.
std::string TakeField(const InputLine& line, int& p, BlankRule rule) {
    std::string field;
    int taken = 0;
    bool blankTaken = false;
    for (; p < kLineBufferSize; ++p) {
        char c = line.At(p);
        if (EndsField(c)) break;
        if (c == ' ') {
            if (!BlankStaysInField(line, p, taken, blankTaken, rule)) break;
            blankTaken = true;
        } else {
            ++taken;
        }
        // Characters past the tenth are still read, so p reaches the field's end, but they are not
        // kept.
        if (field.size() < static_cast<std::size_t>(kFieldWidth)) field += c;
    }
    field.resize(kFieldWidth, ' ');
    return field;
}

}  // namespace

Fields SplitFields(const InputLine& line, const Positions& positions, BlankRule rule) {
    Fields fields;
    fields.fill(std::string(kFieldWidth, ' '));
    int p = positions.columnMode ? positions.column[0] : 0;
    for (int f = 0; f < kFilledFields; ++f) {
        while (p < kLineBufferSize && IsPassedOver(line.At(p))) ++p;
        if (p >= kLineBufferSize) break;
        fields[f] = TakeField(line, p, rule);
        ++p;
        // In column mode, every field after the second starts again at the volume column.
        if (positions.columnMode) p = positions.column[f == 0 ? 1 : 2];
    }
    return fields;
}

bool IsBlankField(const std::string& field) {
    return field.find_first_not_of(' ') == std::string::npos;
}

bool ApplyHalfRule(std::string& close) {
    for (std::size_t i = 0; i <= 6 && i + 2 < close.size(); ++i) {
        if (close[i] == '.' && close[i + 1] == '5' && close[i + 2] == ' ') {
            close[i + 2] = '0';
            return true;
        }
    }
    return false;
}

}  // namespace zem
