/*
 * Holds the opening and closing steps that the text converters share. OpenConversionFiles opens
 * the input, refuses an output that is the same file, and then opens the output in the given mode,
 * showing a console line for each step. FinishConversion decides at the end whether the output is
 * committed or left to be discarded by its OutputFile.
 */
#include "convert/textconversion.h"

#include <string>

#include "convert/console.h"

namespace zem {

bool OpenConversionFiles(const ConverterArgs& args, OutputMode mode, std::string_view outputMessage,
                         TextConversion& files) {
    files.input = OpenInput(args.input);
    if (!files.input) {
        ShowMessage("OPEN FAILED FOR INPUT FILE : ", args.input);
        return false;
    }
    ShowMessage("PROCESSING INPUT FROM FILE : ", args.input);
    // This check must come before the output is opened; an output that does not exist yet never
    // matches.
    if (IsSameFile(*files.input, args.output)) {
        ShowMessage("INPUT AND OUTPUT ARE THE SAME FILE : ", args.output);
        return false;
    }
    bool opened = mode == OutputMode::CreateAnew ? files.output.CreateAnew(args.output)
                                                 : files.output.OpenAppend(args.output);
    if (!opened) {
        ShowMessage("OPEN FAILED FOR OUTPUT FILE : ", args.output);
        return false;
    }
    ShowMessage(outputMessage, args.output);
    return true;
}

void ShowPositionLines(const Positions& positions, std::string_view firstValue) {
    const bool symbol = firstValue == "SYMBOL";
    const char* const columnLines[] = {
        symbol ? "SYMBOL IS IN COLUMN NUMBER : " : "DATE IS IN COLUMN NUMBER   : ",
        "CLOSE IS IN COLUMN NUMBER  : ", "VOLUME IS IN COLUMN NUMBER : "};
    const char* const fieldLines[] = {
        symbol ? "SYMBOL IS IN FIELD NUMBER  : " : "DATE IS IN FIELD NUMBER    : ",
        "CLOSE IS IN FIELD NUMBER   : ", "VOLUME IS IN FIELD NUMBER  : "};
    for (int v = 0; v < 3; ++v) {
        if (positions.columnMode) {
            // Positions are stored from 0 and shown from 1, so column 0 is shown as 1.
            ShowMessage(columnLines[v], std::to_string(positions.column[v] + 1));
        } else {
            ShowMessage(fieldLines[v], std::to_string(positions.field[v] + 1));
        }
    }
}

int FinishConversion(const ConverterArgs& args, TextConversion& files) {
    // A read error is checked before the commit, so a partly read input never changes the output
    // file.
    if (files.input->Failed()) {
        ShowMessage("READ FAILED FOR INPUT FILE : ", args.input);
        return 1;  // the output is discarded with its OutputFile
    }
    if (!files.output.Commit()) {
        ShowMessage("WRITE FAILED FOR OUTPUT FILE : ", args.output);
        return 1;
    }
    return 0;
}

}  // namespace zem
