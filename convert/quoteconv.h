#pragma once
// quoteconv and quoteconv2: one stock's history (date, close, volume per line) appended to a
// quote file in the historical Dow Jones columns (docs/formats/quotefile-converters.md). The two
// differ only in the blank rule of the field splitter.

#include <string>
#include <string_view>

#include "convert/fields.h"

namespace zem {

// The symbol from the input path's base name: the characters before its first ".", at most 7,
// padded with blanks to 7 when the name goes on with a "." (data/IBM.TXT gives "IBM    ").
std::string SymbolFromInputName(std::string_view path);

// The "STOCK" line that replaces an index heading line (INDUSTRIA... gives "STOCK DJ-30"), or
// an empty string when the line is no heading.
std::string_view IndexHeading(const InputLine& line);

// A date field of at most 6 characters in yymmdd (first digit 9) or mmddyy (fifth digit 9)
// form becomes mm/dd/yy; others stay as they are.
void RewriteDate(std::string& date);

// The output line of a field-mode input line.
std::string HistoryQuoteLine(const InputLine& line, const Positions& positions, BlankRule rule);

int RunQuoteconv(int argc, const char* const argv[], BlankRule rule);

}  // namespace zem
