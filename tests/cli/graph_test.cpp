// zem graph on the demo: the file type follows the extension (PNG picture or one-page PDF),
// anything else is refused, and a table of symbols leaves no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "store/workspace_fixture.h"
#include "zem_runner.h"
#include "support/demoworkspace.h"

namespace zem {
namespace {

using testing_support::ReadAll;
using testing_support::RunZem;
using testing_support::TempDir;

bool HavePdfTools() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// Runs a poppler tool on a file and returns what it printed.
std::string Poppler(const std::string& tool, const std::string& pdf, const TempDir& dir) {
    const std::string out = dir.Path("poppler.out");
    const std::string cmd = tool + " '" + pdf + "' " + (tool == "pdftotext -layout" ? "- " : "") +
                            ">" + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    return ReadAll(out);
}

class ZemGraph : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
        if (!std::filesystem::exists(demo / "ZEM2W" / "START.ZEM"))
            GTEST_SKIP() << "no demo workspace";
        zem::test::CopyDemoWorkspace(dir.Path());
        start = dir.Path("ZEM2W/START.ZEM");
    }
    testing_support::ZemRun Graph(int table, const std::string& out) {
        return RunZem("graph --start " + start + " --table " + std::to_string(table) +
                          " --symbol 2 --out " + dir.Path(out),
                      dir.Path());
    }
    TempDir dir;  // a copy: the start sequence writes the log and the index file
    std::string start;
};

TEST_F(ZemGraph, PdfIsOnePageWithTheHeaderAndTheNamedGraphs) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup) is missing";
    for (const char* name : {"t1.pdf", "UPPER.PDF"}) {
        const auto run = Graph(1, name);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string pdf = dir.Path(name);
        EXPECT_EQ(ReadAll(pdf).substr(0, 5), "%PDF-");
        const std::string info = Poppler("pdfinfo", pdf, dir);
        const auto pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_EQ(info.substr(info.find_first_not_of(' ', pages + 6), 2), "1\n") << info;
        const std::string text = Poppler("pdftotext -layout", pdf, dir);
        for (const char* expected :
             {"STOCK = ARGN", "ARGENTEL TELECOM", "[1] CLOSING PRICE", "[3] DAILY VOLUME", "12/11"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(ZemGraph, PngStaysAPicture) {
    const auto run = Graph(1, "t1.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(dir.Path("t1.png")).substr(1, 3), "PNG");
}

TEST_F(ZemGraph, OtherFileTypesAndTablesOfSymbolsAreRefusedWithOneLine) {
    struct Case {
        int table;
        const char* out;
    };
    for (const Case c : {Case{1, "t1.txt"}, Case{1, "t1"}, Case{1, "pdf"}, Case{10, "t10.pdf"},
                         Case{10, "t10.png"}}) {
        SCOPED_TRACE(c.out);
        const auto run = Graph(c.table, c.out);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("zem graph: ", 0), 0u) << run.err;
        // One line naming the problem, then where the help is.
        EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), "Try 'zem graph --help'\n") << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.Path(c.out)));
    }
}

TEST_F(ZemGraph, AFileThatCannotBeWrittenIsAFailureNotAUsageError) {
    for (const char* out : {"missing/t1.png", "missing/t1.pdf"}) {
        const auto run = Graph(1, out);
        EXPECT_EQ(run.status, 1) << out;
        EXPECT_EQ(run.err, "zem graph: cannot write " + dir.Path(out) + "\n");
    }
}

// zem loads no Qt library: the graph is drawn by a program of its own, which zem runs and whose
// exit status and output it passes on (the tests above go through it).
TEST(ZemStart, ZemItselfLinksNoQt) {
    TempDir dir;
    const std::string out = dir.Path("ldd.out");
    ASSERT_EQ(std::system(("ldd " + std::string(ZEM_EXE) + " >" + out + " 2>&1").c_str()), 0);
    const std::string libraries = ReadAll(out);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}

}  // namespace
}  // namespace zem
