// The worked example of the "Converting quote text" section works as printed: its commands are
// run with the built converters and their console and output compared with the text shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/converter_runner.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// The fenced block that follows the marker line "<!-- converting-quotes: <what> -->".
std::string BlockAfter(const std::string& doc, const std::string& what) {
    const std::string marker = "<!-- converting-quotes: " + what + " -->";
    std::size_t at = doc.find(marker);
    if (at == std::string::npos) return {};
    std::size_t open = doc.find("```", at);
    std::size_t start = doc.find('\n', open) + 1;
    std::size_t close = doc.find("\n```", start - 1);
    if (open == std::string::npos || close == std::string::npos) return {};
    return doc.substr(start, close + 1 - start);
}

// Lines with CRs and trailing blanks dropped (the page does not show them).
std::vector<std::string> ShownLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
}

// The section lives in the README.
std::string SectionText() {
    std::string text = ReadBytes(fs::path(ZEM_SOURCE_DIR) / "README.md");
    if (text.find("<!-- converting-quotes: run -->") != std::string::npos) return text;
    return {};
}

TEST(ConvertingQuotesExample, WorksAsPrinted) {
    const std::string doc = SectionText();
    ASSERT_FALSE(doc.empty()) << "no converting-quotes example in README.md";
    const std::string commands = BlockAfter(doc, "run");
    const std::string console = BlockAfter(doc, "console");
    const std::string file = BlockAfter(doc, "file run/convert/ZEM.DAT");
    ASSERT_FALSE(commands.empty());
    ASSERT_FALSE(console.empty());
    ASSERT_FALSE(file.empty());

    // A scratch "repository root" whose build/ holds the converters just built.
    ScratchDir root;
    fs::create_directory_symlink(ZEM_BINARY_DIR, root / "build");
    WriteBytes(root / "example.sh", "set -e\n" + commands);
    ToolRun run = RunTool("/bin/sh", {"example.sh"}, root.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");

    std::vector<std::string> shown = ShownLines(run.console);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "");  // every message starts on a new line
    shown.erase(shown.begin());
    EXPECT_EQ(shown, ShownLines(console));

    const std::string written = ReadBytes(root / "run/convert/ZEM.DAT");
    EXPECT_EQ(ShownLines(written), ShownLines(file));
    EXPECT_EQ(written.find('\n'), written.find("\r\n") + 1);  // lines end with CR LF
}

}  // namespace
}  // namespace zem::test
