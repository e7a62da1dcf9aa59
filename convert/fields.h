#pragma once
// Splitting a line into fields, shared by idxconv, quoteconv and quoteconv2.

#include <array>
#include <string>

#include "convert/arguments.h"
#include "convert/inputline.h"

namespace zem {

constexpr int kFieldWidth = 10;  // a field keeps its first 10 characters, padded with blanks
constexpr int kFieldCount = 9;   // fields 1-8 are filled; field 9 can be named but stays blank

// Index f holds field number f + 1, always exactly kFieldWidth characters.
using Fields = std::array<std::string, kFieldCount>;

enum class BlankRule {
    // A blank after at most 4 characters, followed by a non-blank, stays in the field once, so
    // that a price with a fraction (45 1/4) is one field.
    KeepShortBlank,
    // Every blank ends a field (quoteconv2, for files whose fields are single-blank separated).
    EndAtEveryBlank,
};

// Fields are taken in order from the start of the line, or in column mode from the first
// value's column, the close's column (field 2) and the volume's column (fields 3 and later).
// Blanks, NULs, CR and LF before a field are passed over; a comma, NUL, CR, LF or an ending
// blank ends it. Two commas in a row give an empty field.
Fields SplitFields(const InputLine& line, const Positions& positions, BlankRule rule);

bool IsBlankField(const std::string& field);

// In a close field, the first ".5" followed by a blank at positions 0-6 gets a "0" in place of
// the blank (12.5 becomes 12.50). True when it did.
bool ApplyHalfRule(std::string& close);

}  // namespace zem
