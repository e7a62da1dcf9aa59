// The text converters' input: each line as the index converter and the history converters
// (both blank rules) take it, with fields, columns and copying chosen as on their command lines.
#include <vector>

#include "convert/arguments.h"
#include "convert/fields.h"
#include "convert/idxconv.h"
#include "convert/inputline.h"
#include "convert/quoteconv.h"
#include "fuzz/support.h"

using namespace zem;

namespace {

Positions PositionsOf(std::vector<const char*> argv) {
    argv.insert(argv.begin(), {"conv", "IN", "OUT"});
    const ArgumentRules rules{"ASCII.DAT", "ZEM.DAT", true, "DATE"};
    return ReadConverterArgs(static_cast<int>(argv.size()), argv.data(), rules).positions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Positions kPositions[] = {PositionsOf({}),
                                           PositionsOf({"F1", "F2", "F3"}),
                                           PositionsOf({"F9", "F1", "F5"}),
                                           PositionsOf({"C1", "C33", "C45"}),
                                           PositionsOf({"C99", "C1", "C50"}),
                                           PositionsOf({"F2", "F7"})};
    for (const Positions& positions : kPositions) {
        ByteReader in{std::string(fuzz::AsText(data, size))};
        InputLine line;
        do {
            ReadInputLine(in, line);
            if (line.count < 2) continue;
            (void)IndexHeading(line);
            if (positions.CopyMode()) continue;  // lines are copied as they stand
            (void)HistoryQuoteLine(line, positions, BlankRule::KeepShortBlank);
            (void)HistoryQuoteLine(line, positions, BlankRule::EndAtEveryBlank);
            InputLine index = line;
            ReplaceIndexName(index);
            (void)IndexQuoteLine(index, positions);
        } while (!line.endOfFile);
    }
    return 0;
}
