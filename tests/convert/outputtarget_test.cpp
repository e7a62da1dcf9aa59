// What the converters accept as their output: every name the file system accepts, and only
// regular files (a FIFO or a device named as output is refused, never replaced).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/converter_runner.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

struct Converter {
    const char* name;
    const char* exe;
    std::string input;          // written to the input file
    std::string output;         // what a new output file holds afterwards
    std::string_view opened;    // the console line once the output is open
    std::string_view openFail;  // the console line when it cannot be opened
    std::string_view end;
};

void PrintTo(const Converter& c, std::ostream* os) { *os << c.name; }

// A master file that announces no entries gives an empty stock list.
const std::string kEmptyMaster(53, '\0');

const Converter kConverters[] = {
    {"idxconv", ZEM_idxconv_EXE, "DJI.I 3500\r\n", "DJ-30 3500\r\n",
     "WRITING OUTPUT TO FILE     : ", "OPEN FAILED FOR OUTPUT FILE : ",
     "END OF ZEM FILE CONVERSION"},
    {"quoteconv", ZEM_quoteconv_EXE, "X 1\r\n", "X 1\r\n", "APPENDING OUTPUT TO FILE   : ",
     "OPEN FAILED FOR OUTPUT FILE : ", "END OF ZEM FILE CONVERSION"},
    {"msconv", ZEM_msconv_EXE, kEmptyMaster, "", "Converting Output To File              : ",
     "Open Failed For Output File : ", "End Of MetaStock File Conversion"},
};

class OutputTarget : public ::testing::TestWithParam<Converter> {};

std::string Text(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

TEST_P(OutputTarget, NamesUpToTheFileSystemLimitAreWritten) {
    const Converter& c = GetParam();
    ScratchDir dir;
    WriteBytes(dir / "IN", c.input);
    for (std::size_t length : {247, 248, 255}) {
        const std::string out(length, 'o');
        ToolRun run = RunTool(c.exe, {"IN", out}, dir.Path());
        EXPECT_EQ(run.exitStatus, 0) << length << ": " << run.console;
        EXPECT_NE(run.console.find(Text(c.opened, out)), std::string::npos) << length;
        EXPECT_EQ(ReadBytes(dir / out), c.output) << length;
        fs::remove(dir / out);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_P(OutputTarget, AFifoNamedAsOutputIsRefusedAndStaysAFifo) {
    const Converter& c = GetParam();
    ScratchDir dir;
    WriteBytes(dir / "IN", c.input);
    ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0644), 0);
    fs::create_symlink("PIPE", dir / "LINK");
    for (const char* out : {"PIPE", "LINK"}) {
        ToolRun run = RunTool(c.exe, {"IN", out}, dir.Path());
        EXPECT_EQ(run.exitStatus, 1) << out;
        EXPECT_NE(
            run.console.find(Text("\r\n", Text(c.openFail, out)) + "\r\n" + std::string(c.end)),
            std::string::npos)
            << run.console;
        EXPECT_EQ(run.console.find(c.opened), std::string::npos) << run.console;
        EXPECT_TRUE(fs::is_fifo(dir / "PIPE"));
    }
}

TEST_P(OutputTarget, AnEmptyOutputNameIsAnOpenFailure) {
    const Converter& c = GetParam();
    ScratchDir dir;
    WriteBytes(dir / "IN", c.input);
    ToolRun run = RunTool(c.exe, {"IN", ""}, dir.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.console.find(Text("\r\n", c.openFail) + "\r\n" + std::string(c.end)),
              std::string::npos)
        << run.console;
    EXPECT_EQ(run.console.find(c.opened), std::string::npos) << run.console;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Converters, OutputTarget, ::testing::ValuesIn(kConverters),
                         [](const auto& tool) { return std::string(tool.param.name); });

}  // namespace
}  // namespace zem::test
