#pragma once
// The converters' command line: input name, output name, then (idxconv, quoteconv, quoteconv2)
// the positions of the first value (symbol or date), the close and the volume. Further
// arguments are ignored. File names are used whole, as given.

#include <array>
#include <string>
#include <string_view>

namespace zem {

// Where the three values of a line are found. Indexes count from 0; the console shows them
// counted from 1. Value 0 is the symbol (or date), 1 the close, 2 the volume.
struct Positions {
    std::array<int, 3> field{};
    std::array<int, 3> column{};
    bool columnMode = false;

    // No position set at all: the line is copied rather than split.
    bool CopyMode() const;
};

struct ConverterArgs {
    std::string input;
    std::string output;
    Positions positions;
    std::string refusal;  // the console line refusing a position argument; empty when none
};

struct ArgumentRules {
    std::string_view defaultInput;
    std::string_view defaultOutput;
    bool takesPositions = false;
    std::string_view firstValue;  // "SYMBOL" or "DATE", as the console names it
};

// Reads argv[1] onwards. A position argument is "F" and a field 1-9, or "C" and a column 1-99
// in one or two digits (the first value's column may be written with a leading 0, as C05).
// The three must use one form; anything else is refused with one console line naming the
// argument and the accepted forms.
ConverterArgs ReadConverterArgs(int argc, const char* const argv[], const ArgumentRules& rules);

}  // namespace zem
