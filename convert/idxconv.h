#pragma once
// idxconv: quote text from another source into a daily quote file in the Dow Jones columns
// (docs/formats/quotefile-converters.md), or, without positions, a copy with the Dow Jones index
// issues renamed.

#include <string>

#include "convert/fields.h"
#include "convert/inputline.h"

namespace zem {

// Gives the four Dow Jones index issues the stock-list symbols DJ-30, DJ-65, DJ-20, DJ-15
// when the line begins with one of their names. True when a name was replaced.
bool ReplaceIndexName(InputLine& line);

// The output line for an accepted input line, or an empty string when the line is passed over.
std::string IndexQuoteLine(const InputLine& line, const Positions& positions);

int RunIdxconv(int argc, const char* const argv[]);

}  // namespace zem
