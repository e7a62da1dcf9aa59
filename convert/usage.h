#pragma once
// The converters' own manners on a modern system: "--help" and "--version", given exactly as an
// argument, are answered on standard output before anything else (every other argument keeps its
// positional meaning); a refused argument is wrong usage, with exit status 2.

#include <string_view>

namespace zem {

struct ConverterHelp {
    std::string_view program;  // "idxconv"
    std::string_view usage;    // the text after "Usage: ", lines ended by '\n'
};

inline constexpr int kExitUsage = 2;

// When an argument is exactly "--help" or "--version": prints the usage or the program name and
// version to standard output and gives true (the run then ends with status 0).
[[nodiscard]] bool AnswerHelpOrVersion(int argc, const char* const argv[],
                                       const ConverterHelp& help);

// Wrong usage: the console line naming the problem, then the usage, on standard error. Gives the
// exit status for wrong usage.
int RefuseUsage(std::string_view problem, const ConverterHelp& help);

}  // namespace zem
