// zem graph: draws one table for one symbol as the graph screen does and writes the picture to
// a PNG file, or the printed page to a PDF file (the file type follows the extension). The drawing
// itself lives with the workstation (chart/graphrender.h), so this command is built into the
// renderer program (cli/graph/main.cpp) that zem runs for it, not into zem.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/graphrender.h"
#include "cli/commands.h"
#include "engine/engine.h"
#include "store/access.h"
#include "store/filesystem.h"

namespace zem::cli {

int RunGraph(const Args& args, std::ostream& out, std::ostream& err);

namespace {

constexpr const char* kGraphOptions[] = {"start", "root",  "table", "symbol",
                                         "out",   "range", "size"};
constexpr int kGraphRanges[] = {520, 390, 260, 130};
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;

// "WxH" within the limits.
bool ParseSize(const std::string& text, int* w, int* h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string a = text.substr(0, x), b = text.substr(x + 1);
    if (!IsNumber(a) || !IsNumber(b)) return false;
    *w = std::atoi(a.c_str());
    *h = std::atoi(b.c_str());
    return *w >= kSmallestSide && *w <= kLargestSide && *h >= kSmallestSide && *h <= kLargestSide;
}

int RangeIndex(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == std::to_string(kGraphRanges[i])) return i;
    return -1;
}

int Fail(std::ostream& err, const std::string& line) {
    err << "zem graph: " << line << '\n';
    return kExitUsage;
}

}  // namespace

int RunGraph(const Args& args, std::ostream& out, std::ostream& err) {
    (void)out;
    for (const std::string& name : args.Names()) {
        if (std::find(std::begin(kGraphOptions), std::end(kGraphOptions), name) ==
            std::end(kGraphOptions))
            return Fail(err, "unknown option --" + name);
    }
    const auto tableText = args.Get("table");
    const auto symbolText = args.Get("symbol");
    const auto outPath = args.Get("out");
    if (!tableText || !symbolText || !outPath || outPath->empty())
        return Fail(err, "--table T, --symbol S and --out FILE.png|FILE.pdf are required");
    GraphRenderRequest request;
    request.outPath = *outPath;
    request.type = GraphFileTypeOf(*outPath);
    if (request.type == GraphFileType::kUnknown)
        return Fail(err, "--out must name a .png or .pdf file: " + *outPath);
    if (const auto size = args.Get("size");
        size && !ParseSize(*size, &request.width, &request.height))
        return Fail(err, "--size must be WxH, each " + std::to_string(kSmallestSide) + ".." +
                             std::to_string(kLargestSide));
    int range = -1;
    if (const auto r = args.Get("range")) {
        range = RangeIndex(*r);
        if (range < 0) return Fail(err, "--range must be 520, 390, 260 or 130");
    }

    Store st;
    if (!OpenForCommand(st, args, /*colors=*/true, err)) return kExitFailed;
    const int table = TableIndex(st, *tableText, /*mustBeDefined=*/false);
    if (table < 0) return Fail(err, "unknown table " + *tableText);
    const int symbol = SymbolNumber(st, *symbolText);
    if (symbol < 0) return Fail(err, "unknown symbol " + *symbolText);
    st.currentTable = table;
    st.currentSymbol = symbol;
    if (range >= 0) st.rangeIndex = range;

    // Only a regular file is replaced (through a link, its target): a device or a pipe named by
    // --out stays as it is, and the run never waits on one.
    if (!disk::MayReplace(disk::RewriteTarget(request.outPath))) {
        err << "zem graph: cannot write " << request.outPath << '\n';
        return kExitFailed;
    }
    Engine eng;
    eng.Allocate(st.maxColumns);
    std::string error;
    const int rendered = RenderGraph(st, eng, request, &error);
    if (rendered == kRenderWriteFailed) {
        err << "zem graph: " << error << '\n';  // not a usage error: no usage follows
        return kExitFailed;
    }
    if (rendered != kRenderOk) return Fail(err, error);
    return kExitOk;
}

}  // namespace zem::cli
