#pragma once
// The run shared by idxconv, quoteconv and quoteconv2: open the input and the output with their
// console lines, show the positions, and finish (commit the output or discard it).

#include <optional>
#include <string_view>

#include "convert/arguments.h"
#include "convert/inputline.h"
#include "convert/outputfile.h"

namespace zem {

inline constexpr std::string_view kEndOfZemConversion = "END OF ZEM FILE CONVERSION";

enum class OutputMode { CreateAnew, Append };

struct TextConversion {
    std::optional<ByteReader> input;
    OutputFile output;
};

// Opens both files, showing "PROCESSING INPUT FROM FILE : " and outputMessage (each with its
// name), or the failure. An output that names the input file is refused: creating it would
// erase the input, appending to it would feed the run its own output. False when the run
// cannot go on; the failure has been shown.
[[nodiscard]] bool OpenConversionFiles(const ConverterArgs& args, OutputMode mode,
                                       std::string_view outputMessage, TextConversion& files);

// The three position lines, counted from 1; firstValue is "SYMBOL" or "DATE".
void ShowPositionLines(const Positions& positions, std::string_view firstValue);

// Commits the output when the whole input was read; otherwise, or when writing fails, shows
// the failure and leaves the output file as it was. The exit status: 0 done, 1 failed.
[[nodiscard]] int FinishConversion(const ConverterArgs& args, TextConversion& files);

}  // namespace zem
