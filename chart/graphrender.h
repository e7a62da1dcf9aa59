#pragma once
// Renders the graph screen's picture offscreen to a PNG file, or to a one-page vector PDF (the
// printed page, black on white), through the same computation and paint as the window.
// Callable from code that does not use Qt itself (the headless companion): this header
// includes no Qt.

#include <cctype>
#include <string>

namespace zem {

struct Store;
struct Engine;

enum class GraphFileType { kUnknown, kPng, kPdf };

// The type of picture a file name asks for, by its extension (".png", ".pdf", any case). Inline,
// so that a build without the workstation still checks `zem graph`'s arguments.
inline GraphFileType GraphFileTypeOf(const std::string& path) {
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return GraphFileType::kUnknown;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return GraphFileType::kPng;
    if (ext == "pdf") return GraphFileType::kPdf;
    return GraphFileType::kUnknown;
}

struct GraphRenderRequest {
    std::string outPath;  // host path of the file to write
    int width = 1000;     // device units of the picture; for a PDF the extent mapped onto the page
    int height = 740;
    GraphFileType type = GraphFileType::kPng;
};

inline constexpr int kRenderOk = 0;
inline constexpr int kRenderWriteFailed = 1;  // the file could not be written
inline constexpr int kRenderFailed = 2;       // the table cannot be drawn, or no such file type

// Draws st.currentTable for st.currentSymbol over the range st.rangeIndex, as the graph screen
// does on entering it, and writes the file of the request's type. The Store has been opened
// with its colours. Returns kRenderOk, kRenderWriteFailed, or kRenderFailed for a comparison
// column (such tables are shown as tables) or an unknown file type; a failure puts one line in
// *error. A failed run leaves no file behind.
int RenderGraph(Store& st, Engine& eng, const GraphRenderRequest& request, std::string* error);

}  // namespace zem
