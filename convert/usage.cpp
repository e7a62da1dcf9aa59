/*
 * Answers --help and --version on standard output before any other argument is looked at. Refused
 * usage goes to standard error, with the problem followed by the usage text.
 */
#include "convert/usage.h"

#include <cstdio>
#include <string>

#include "convert/console.h"
#include "zem/version.h"

namespace zem {

namespace {

void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    // Flushed at once, so the text is out before any later console lines.
    std::fflush(stream);
}

std::string UsageText(const ConverterHelp& help) {
    std::string text = "Usage: ";
    text += help.usage;
    return text;
}

}  // namespace

bool AnswerHelpOrVersion(int argc, const char* const argv[], const ConverterHelp& help) {
    // Any position counts, and whichever of the two comes first is answered: "x --version --help"
    // shows the version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            Print(stdout, UsageText(help));
            return true;
        }
        if (arg == "--version") {
            Print(stdout, std::string(help.program) + " (ZEM/2) " + kVersion + "\n");
            return true;
        }
    }
    return false;
}

int RefuseUsage(std::string_view problem, const ConverterHelp& help) {
    ShowMessage(problem);
    // Written apart: GCC 12 at -O3 warns falsely of an overlapping copy in "\n" + std::string.
    Print(stderr, "\n");
    Print(stderr, UsageText(help));
    // The returned status is the one the help texts call wrong usage.
    return kExitUsage;
}

}  // namespace zem
