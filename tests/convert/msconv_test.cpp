// msconv run as a program on MASTER files built here and on real MetaStock directories.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/converter_runner.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Path of the built msconv binary, supplied by the build as a macro.
constexpr const char* kMsconv = ZEM_msconv_EXE;
constexpr std::string_view kEnd = "End Of MetaStock File Conversion";

std::string Msg(std::string_view text, std::string_view value) {
    return std::string(text) + std::string(value);
}

// The 53-byte header: entry count, highest file number, zeros.
std::string Header(int entries) {
    // Only one byte holds each count, so counts above 255 cannot be built here.
    std::string h(53, '\0');
    h[0] = static_cast<char>(entries);
    h[2] = static_cast<char>(entries);
    return h;
}

// A 53-byte master entry as MetaStock writes it: file number, file type 'e', record length 28,
// field count, name (16), dates, time frame, symbol (14, blank padded), and more bytes that the
// converter does not read.
std::string Entry(int fileNumber, int fieldCount, std::string_view name, std::string_view symbol) {
    // Unread bytes are filled with a non-zero value, so reading them by mistake would change the
    // output. Bytes 2 and 3 hold the record length 28. The name goes at bytes 7 to 22 and the
    // symbol at 36 to 49, both blank padded.
    std::string e(53, '\x5a');
    e[0] = static_cast<char>(fileNumber);
    e[1] = 'e';
    e[2] = '\0';
    e[3] = 28;
    e[4] = static_cast<char>(fieldCount);
    e.replace(7, 16, Columns(16, {{0, name}}));
    e.replace(36, 14, Columns(14, {{0, symbol}}));
    return e;
}

// A stock list line: name, blank, symbol, blanks to column 32, field count, file number.
std::string ListLine(std::string_view name, std::string_view symbol, std::string_view numbers) {
    // The name starts at column 0 and the symbol at column 17. The field count is at column 32,
    // and the file number follows right-aligned in three columns, as "7  12" and "7 255" show.
    return Columns(32, {{0, name}, {17, symbol}}) + std::string(numbers);
}

// Console for a run without arguments, which reads MASTER and writes BASENAME.
const std::string kConsole = Console({"Processing MetaStock Input MASTER File : MASTER",
                                      "Converting Output To File              : BASENAME", kEnd});

struct MasterCase {
    const char* name;
    std::string master;
    std::string console;
    std::string stockList;
};

void PrintTo(const MasterCase& c, std::ostream* os) { *os << c.name; }

class MsconvCases : public ::testing::TestWithParam<MasterCase> {};

TEST_P(MsconvCases, ConsoleAndStockList) {
    const MasterCase& c = GetParam();
    ScratchDir dir;
    WriteBytes(dir / "MASTER", c.master);
    // A stock list already in place shows that the run replaces it whole.
    WriteBytes(dir / "BASENAME", "an older stock list\r\n");
    ToolRun run = RunTool(kMsconv, {}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / "BASENAME"), c.stockList);
}

// "BIGNUMBERS" appears as "BIGNUMB", cut to seven characters. File numbers 1, 12 and 255 all fit
// the three columns. A 52-byte header still exits 0, with an empty list. When the header announces
// nine entries but the file holds fewer, lines stop where the data does: an entry cut to 44 bytes
// still gives a line. Field counts of 0 and 10 are reported and skipped, while 9 is kept.
INSTANTIATE_TEST_SUITE_P(
    Msconv, MsconvCases,
    ::testing::Values(
        MasterCase{"OneLinePerEntry",
                   Header(3) + Entry(12, 7, "ACME CORP", "ACME") + Entry(1, 5, "A2A", "A2A.MI") +
                       Entry(255, 7, "BIG NUMBER INC", "BIGNUMBERS"),
                   kConsole,
                   Crlf({ListLine("ACME CORP", "ACME", "7  12"), ListLine("A2A", "A2A.MI", "5   1"),
                         ListLine("BIG NUMBER INC", "BIGNUMB", "7 255")})},
        MasterCase{"NoEntriesGiveAnEmptyList", Header(0), kConsole, ""},
        MasterCase{"ShortHeaderOfFiftyTwoBytesGivesAnEmptyList", Header(3).substr(0, 52), kConsole,
                   ""},
        // The list ends with the file: an entry cut before its byte 43 gives no line.
        MasterCase{"FewerEntriesThanAnnounced",
                   Header(9) + Entry(1, 7, "ONE", "ONE") + Entry(2, 7, "TWO", "TWO").substr(0, 44) +
                       Entry(3, 7, "THREE", "THREE").substr(0, 43),
                   kConsole,
                   Crlf({ListLine("ONE", "ONE", "7   1"), ListLine("TWO", "TWO", "7   2")})},
        // A NUL ends the text: the workstation passes the short line over.
        MasterCase{"NulInTheNameEndsTheText",
                   Header(1) + Entry(4, 7, std::string("AB\0CD", 5), "AB"), kConsole,
                   Crlf({"AB7   4"})},
        // Line breaks inside a name or symbol would split the line.
        MasterCase{"LineBreaksInNameAndSymbolBecomeBlanks",
                   Header(1) + Entry(6, 7, "ONE\r\nTWO", "X\nY\rZ"), kConsole,
                   Crlf({ListLine("ONE  TWO", "X Y Z", "7   6")})},
        // A field count of two digits would move the file number out of its columns.
        MasterCase{"EntriesWithoutASingleDigitFieldCountAreSkipped",
                   Header(4) + Entry(1, 7, "GOOD", "GOOD") + Entry(2, 0, "ZERO", "ZERO") +
                       Entry(3, 10, "TEN", "TEN\0X") + Entry(4, 9, "NINE", "NINE"),
                   Console({"Processing MetaStock Input MASTER File : MASTER",
                            "Converting Output To File              : BASENAME",
                            "Entry 2 Skipped, Field Count 0 : ZERO",
                            "Entry 3 Skipped, Field Count 10 : TEN", kEnd}),
                   Crlf({ListLine("GOOD", "GOOD", "7   1"), ListLine("NINE", "NINE", "9   4")})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The runs build on each other in one directory: no MASTER, then a 30-byte MASTER reported as
// empty, then an output in a missing directory, then output naming the input. BASENAME must still
// hold "kept" at the end, and MASTER its own bytes.
TEST(Msconv, FailuresAreReportedAndLeaveTheStockListAsItWas) {
    ScratchDir dir;
    WriteBytes(dir / "BASENAME", "kept\r\n");
    ToolRun run = RunTool(kMsconv, {}, dir.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, Console({"Open Failed For Input File : MASTER", kEnd}));

    WriteBytes(dir / "MASTER", Header(1).substr(0, 30));
    run = RunTool(kMsconv, {}, dir.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, Console({"Processing MetaStock Input MASTER File : MASTER",
                                    "Input File Empty : MASTER", kEnd}));

    WriteBytes(dir / "MASTER", Header(1) + Entry(1, 7, "ONE", "ONE"));
    run = RunTool(kMsconv, {"MASTER", "nodir/BASENAME"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, Console({"Processing MetaStock Input MASTER File : MASTER",
                                    "Open Failed For Output File : nodir/BASENAME", kEnd}));

    run = RunTool(kMsconv, {"MASTER", "./MASTER"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, Console({"Processing MetaStock Input MASTER File : MASTER",
                                    "Input And Output Are The Same File : ./MASTER", kEnd}));
    EXPECT_EQ(ReadBytes(dir / "MASTER"), Header(1) + Entry(1, 7, "ONE", "ONE"));
    EXPECT_EQ(ReadBytes(dir / "BASENAME"), "kept\r\n");
}

TEST(Msconv, UsesLongFileNamesWhole) {
    ScratchDir dir;
    const std::string sub = std::string(80, 'm');
    fs::create_directory(dir / sub);
    WriteBytes(dir / sub / "MASTER", Header(1) + Entry(9, 7, "ONE", "ONE"));
    // The 80-character directory makes both paths longer than 80 characters.
    ToolRun run = RunTool(kMsconv, {sub + "/MASTER", sub + "/BASENAME"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(ReadBytes(dir / sub / "BASENAME"), Crlf({ListLine("ONE", "ONE", "7   9")}));
}

// Real MetaStock directories: every entry's line names a data file that is there.
TEST(Msconv, RealMasterFilesListEveryDataFile) {
    // The set is skipped, not failed, when the MetaStock data directory is not present.
    const fs::path sets = fs::path(ZEM_TEST_DATA) / "metastock";
    if (!fs::is_directory(sets)) GTEST_SKIP() << "no MetaStock test data at " << sets;
    const std::pair<const char*, int> expected[] = {
        {"daily2010", 255}, {"heads255", 255}, {"bigvol40", 40}};
    for (const auto& [set, entries] : expected) {
        SCOPED_TRACE(set);
        ScratchDir dir;
        const std::string master = (sets / set / "MASTER").string();
        ToolRun run = RunTool(kMsconv, {master, "BASENAME"}, dir.Path());
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.console,
                  Console({Msg("Processing MetaStock Input MASTER File : ", master),
                           "Converting Output To File              : BASENAME", kEnd}));
        std::string list = ReadBytes(dir / "BASENAME");
        int lines = 0;
        // Each line must end in CR LF and be 37 bytes: a 32-byte text block, the field count '7',
        // then the three-column file number. That number must name an F<n>.DAT file in the same
        // set.
        for (std::size_t start = 0; start < list.size(); ++lines) {
            std::size_t end = list.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            std::string line = list.substr(start, end - start);
            start = end + 2;
            ASSERT_EQ(line.size(), 37u) << line;
            EXPECT_EQ(line[32], '7') << line;
            int fileNumber = std::stoi(line.substr(33));
            EXPECT_TRUE(fs::exists(sets / set / ("F" + std::to_string(fileNumber) + ".DAT")))
                << line;
        }
        // The set's table gives the expected line count: 255 or 40 entries.
        EXPECT_EQ(lines, entries);
    }
}

}  // namespace
}  // namespace zem::test
