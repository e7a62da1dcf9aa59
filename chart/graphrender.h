#pragma once
// Renders the graph screen's picture offscreen to a PNG file, through the same computation and
// paint as the window. Callable from code that does not use Qt itself (the headless companion):
// this header includes no Qt.

#include <string>

namespace zem {

struct Store;
struct Engine;

struct GraphRenderRequest {
    std::string outPath;  // host path of the PNG to write
    int width = 1000;     // device units of the picture
    int height = 740;
};

inline constexpr int kRenderOk = 0;
inline constexpr int kRenderFailed = 2;

// Draws st.currentTable for st.currentSymbol over the range st.rangeIndex, as the graph screen
// does on entering it, and writes the PNG. The Store has been opened with its colours. Returns
// kRenderOk, or kRenderFailed with one line in *error: a comparison column (such tables are
// shown as tables) or a PNG that could not be written.
int RenderGraphPng(Store& st, Engine& eng, const GraphRenderRequest& request, std::string* error);

}  // namespace zem
