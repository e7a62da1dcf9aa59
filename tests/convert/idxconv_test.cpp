// idxconv run as a program: arguments, input bytes, console bytes, output bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/converter_runner.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Path of the built idxconv binary, supplied by the build as a macro.
constexpr const char* kIdxconv = ZEM_idxconv_EXE;

// The three prefixes are padded to the same width so their colons line up on the console.
constexpr std::string_view kProcessing = "PROCESSING INPUT FROM FILE : ";
constexpr std::string_view kWriting = "WRITING OUTPUT TO FILE     : ";
constexpr std::string_view kEnd = "END OF ZEM FILE CONVERSION";
// The field lines printed when positions F1, F2 and F3 are given. The console numbers positions
// from 1.
const std::string kFieldLines[] = {"SYMBOL IS IN FIELD NUMBER  : 1",
                                   "CLOSE IS IN FIELD NUMBER   : 2",
                                   "VOLUME IS IN FIELD NUMBER  : 3"};

std::string Msg(std::string_view text, std::string_view value) {
    return std::string(text) + std::string(value);
}

// A daily Dow Jones line: symbol in column 0, close in 49, volume in 61; 71 characters.
std::string Daily(std::string_view symbol, std::string_view close, std::string_view volume) {
    // Field-mode output is always in this fixed layout, padded with blanks to 71 characters.
    return Columns(71, {{0, symbol}, {49, close}, {61, volume}});
}

struct IdxCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // written to args[0], or ASCII.DAT without arguments
    std::string console;
    std::string output;  // read from args[1], or ZEM.DAT
};

// Makes googletest print only the case name, not the long byte strings, when a case fails.
void PrintTo(const IdxCase& c, std::ostream* os) { *os << c.name; }

class IdxconvCases : public ::testing::TestWithParam<IdxCase> {};

TEST_P(IdxconvCases, ConsoleAndOutputBytes) {
    const IdxCase& c = GetParam();
    ScratchDir dir;
    // Without arguments the program reads ASCII.DAT and writes ZEM.DAT. One argument names only
    // the input.
    const std::string in = c.args.size() > 0 ? c.args[0] : "ASCII.DAT";
    const std::string out = c.args.size() > 1 ? c.args[1] : "ZEM.DAT";
    WriteBytes(dir / in, c.input);
    ToolRun run = RunTool(kIdxconv, c.args, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / out), c.output);
}

// A run without positions copies lines, so no field lines appear between the file names and the
// end message.
const std::string kCopyConsole =
    Console({Msg(kProcessing, "ASCII.DAT"), Msg(kWriting, "ZEM.DAT"), kEnd});
const std::string kFieldConsole = Console({Msg(kProcessing, "q.txt"), Msg(kWriting, "o.dat"),
                                           kFieldLines[0], kFieldLines[1], kFieldLines[2], kEnd});

// Copy mode renames DJI.I to DJ-30 and DJT.I to DJ-20 in upper or lower case, but not in mixed
// case, as "Dju.i" shows. "Issue: dj 30" becomes "Issue: DJ-30" only at the start of a line. Lines
// of one character or none are dropped, and every kept line ends in CR LF. Column mode numbers
// columns from 1, so C20 is index 19. There "12,345" yields "12" because the comma ends the field,
// and "7 1/2" gets no half rule. A leading zero is accepted in the first position (C05), giving
// "10.5" as 10.50.
INSTANTIATE_TEST_SUITE_P(
    Idxconv, IdxconvCases,
    ::testing::Values(
        IdxCase{
            "CopyModeRenamesIndexIssuesAndDropsShortLines",
            {},
            "DJI.I 3500.20 1234\r\n"
            "dji.i 3500.20\r\n"
            "DJC.I\r\n"
            "DJT.I  1500.5\n"
            "Dju.i 200\r"
            "X\r\n"
            "\r\n"
            "Issue: dj 30\r\n"
            "Issue: DJ 65 more\r\n"
            "  Issue: dj 20\r\n"
            "last line without end",
            kCopyConsole,
            Crlf({"DJ-30 3500.20 1234", "DJ-30 3500.20", "DJC.I", "DJ-20  1500.5", "Dju.i 200",
                  "Issue: DJ-30", "Issue: DJ-65 more", "  Issue: dj 20", "last line without end"})},
        IdxCase{"FieldModeIndexIssueInFixedColumns",
                {"q.txt", "o.dat", "F1", "F2", "F3"},
                "DJU.I    234.56  12345\r\n",
                kFieldConsole,
                Crlf({Daily("DJ-15", "234.56", "12345")})},
        IdxCase{"FieldModeAcceptanceRules",
                {"q.txt", "o.dat", "F1", "F2", "F3"},
                "IBM  45.25  1200\r\n"           // three fields
                "IBM 45.25 1200\r\n"             // IBM 45.25 is one field, so no volume: dropped
                "SOLO\r\n"                       // symbol only, from column 0: kept
                " LONELY\r\n"                    // symbol only, after a blank: dropped
                "GE  12.5\r\n"                   // half rule: 12.50, kept without a volume
                "HP  33.25\r\n"                  // no volume: dropped
                ",,\r\n"                         // empty symbol: dropped
                "ABCDEFGHIJKLMN  1.25  99\r\n",  // a field is cut to 10 characters
                kFieldConsole,
                Crlf({Daily("IBM", "45.25", "1200"), Daily("SOLO", "", ""),
                      Daily("GE", "12.50", ""), Daily("ABCDEFGHIJ", "1.25", "99")})},
        IdxCase{"FieldNumbersAndCommas",
                {"q.txt", "o.dat", "F1", "F2", "F4"},
                "IBM,45.25,,1200\r\n"
                "IBM  45 1/4  x  1200\r\n",  // a price with a fraction is one field
                Console({Msg(kProcessing, "q.txt"), Msg(kWriting, "o.dat"), kFieldLines[0],
                         kFieldLines[1], "VOLUME IS IN FIELD NUMBER  : 4", kEnd}),
                Crlf({Daily("IBM", "45.25", "1200"), Daily("IBM", "45 1/4", "1200")})},
        IdxCase{"ColumnMode",
                {"q.txt", "o.dat", "C1", "C20", "C35"},
                Columns(34, {{0, "IBM CO"}, {19, "105.25"}}) + "12,345  tail\r\n" +
                    Columns(34, {{3, "GE"}, {19, "7 1/2"}}) + "99\r\n",
                Console({Msg(kProcessing, "q.txt"), Msg(kWriting, "o.dat"),
                         "SYMBOL IS IN COLUMN NUMBER : 1", "CLOSE IS IN COLUMN NUMBER  : 20",
                         "VOLUME IS IN COLUMN NUMBER : 35", kEnd}),
                Crlf({Daily("IBM CO", "105.25", "12"), Daily("GE", "7 1/2", "99")})},
        IdxCase{"FirstColumnWithLeadingZero",
                {"q.txt", "o.dat", "C05", "C12", "C20"},
                "xx  IBM    10.5    300\r\n",
                Console({Msg(kProcessing, "q.txt"), Msg(kWriting, "o.dat"),
                         "SYMBOL IS IN COLUMN NUMBER : 5", "CLOSE IS IN COLUMN NUMBER  : 12",
                         "VOLUME IS IN COLUMN NUMBER : 20", kEnd}),
                Crlf({Daily("IBM", "10.50", "300")})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Malformed positions: one line naming the argument and the accepted forms, then the usage;
// nothing written.
class IdxconvRefusals : public ::testing::TestWithParam<std::vector<std::string>> {};

// Each parameter lists positions after the input and output names, and the last one is refused.
// The argument count picks the label: three means the symbol is refused, four the close, and more
// the volume. Exit status 2 marks wrong usage. rfind at 0 checks that the console starts with the
// refusal line, followed after a plain line feed by the usage. The output file must not exist
// afterwards.
TEST_P(IdxconvRefusals, RefusedWithOneLineAndNothingWritten) {
    std::vector<std::string> args = {"q.txt", "o.dat"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    ScratchDir dir;
    WriteBytes(dir / "q.txt", "IBM  45.25  1200\r\n");
    ToolRun run = RunTool(kIdxconv, args, dir.Path());
    EXPECT_EQ(run.exitStatus, 2);
    const std::string refused = args.back();
    const std::string label = args.size() == 3   ? "INVALID SYMBOL POSITION    : "
                              : args.size() == 4 ? "INVALID CLOSE POSITION     : "
                                                 : "INVALID VOLUME POSITION    : ";
    // Wrong usage: the refused argument, then the usage.
    const std::string line =
        Console({label + refused + "  (ACCEPTED: F1 TO F9 OR C1 TO C99, ALL IN ONE FORM)"});
    EXPECT_EQ(run.console.rfind(line + "\nUsage: idxconv ", 0), 0u) << run.console;
    EXPECT_FALSE(fs::exists(dir / "o.dat"));
}

// The last argument of each list is the one refused.
INSTANTIATE_TEST_SUITE_P(
    Idxconv, IdxconvRefusals,
    ::testing::Values(std::vector<std::string>{"C0"}, std::vector<std::string>{"C00"},
                      std::vector<std::string>{"F0"}, std::vector<std::string>{"F10"},
                      std::vector<std::string>{"X"}, std::vector<std::string>{""},
                      std::vector<std::string>{"C1", "C05"}, std::vector<std::string>{"C1", "Cx"},
                      std::vector<std::string>{"C1", "C100"}, std::vector<std::string>{"F1", "C20"},
                      std::vector<std::string>{"C1", "C20", "F3"},
                      std::vector<std::string>{"F1", "F2", "c"}));

TEST(Idxconv, MissingInputIsReportedAndNothingIsCreated) {
    ScratchDir dir;
    // With no ASCII.DAT the run exits 1 before printing the processing line. Afterwards the
    // directory must still be empty.
    ToolRun run = RunTool(kIdxconv, {}, dir.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, Console({"OPEN FAILED FOR INPUT FILE : ASCII.DAT", kEnd}));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(Idxconv, OutputThatCannotBeCreatedIsReported) {
    ScratchDir dir;
    WriteBytes(dir / "ASCII.DAT", "IBM 1\r\n");
    fs::create_directory(dir / "adir");
    // One output sits in a directory that does not exist; the other is a directory. adir must stay
    // empty, so no file is left inside it.
    for (const char* out : {"nodir/ZEM.DAT", "adir"}) {
        ToolRun run = RunTool(kIdxconv, {"ASCII.DAT", out}, dir.Path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.console, Console({Msg(kProcessing, "ASCII.DAT"),
                                        Msg("OPEN FAILED FOR OUTPUT FILE : ", out), kEnd}));
    }
    EXPECT_TRUE(fs::is_empty(dir / "adir"));
}

TEST(Idxconv, RefusesToWriteOverItsInput) {
    ScratchDir dir;
    const std::string input = "DJI.I 3500\r\n";
    WriteBytes(dir / "ASCII.DAT", input);
    fs::create_symlink("ASCII.DAT", dir / "link.dat");
    // Sameness is found through another spelling of the path and through a symbolic link, not only
    // an equal name. The input bytes must stay unchanged each time.
    for (const char* out : {"ASCII.DAT", "./ASCII.DAT", "link.dat"}) {
        ToolRun run = RunTool(kIdxconv, {"ASCII.DAT", out}, dir.Path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.console, Console({Msg(kProcessing, "ASCII.DAT"),
                                        Msg("INPUT AND OUTPUT ARE THE SAME FILE : ", out), kEnd}));
        EXPECT_EQ(ReadBytes(dir / "ASCII.DAT"), input);
    }
}

TEST(Idxconv, ReplacesAnExistingOutputWholeAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    WriteBytes(dir / "ASCII.DAT", "NEW LINE\r\n");
    // The old output is longer than the new one, so leftover old bytes would show. Its permissions
    // are set to a non-default mode to check that they carry over.
    WriteBytes(dir / "ZEM.DAT", "an older and longer output file\r\nsecond line\r\n");
    fs::permissions(dir / "ZEM.DAT",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ToolRun run = RunTool(kIdxconv, {}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(ReadBytes(dir / "ZEM.DAT"), "NEW LINE\r\n");
    EXPECT_EQ(fs::status(dir / "ZEM.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        names.push_back(e.path().filename());
    }
    std::sort(names.begin(), names.end());
    // Exactly two names: any temporary file left beside the output would appear here.
    EXPECT_EQ(names, (std::vector<std::string>{"ASCII.DAT", "ZEM.DAT"}));
}

TEST(Idxconv, WritesThroughASymbolicLinkToItsTarget) {
    ScratchDir dir;
    WriteBytes(dir / "ASCII.DAT", "NEW LINE\r\n");
    fs::create_directory(dir / "data");
    WriteBytes(dir / "data/ZEM.DAT", "old\r\n");
    fs::create_symlink("data/ZEM.DAT", dir / "ZEM.DAT");
    ASSERT_EQ(RunTool(kIdxconv, {}, dir.Path()).exitStatus, 0);
    // The link must stay a link, and only the target's contents change.
    EXPECT_TRUE(fs::is_symlink(dir / "ZEM.DAT"));
    EXPECT_EQ(ReadBytes(dir / "data/ZEM.DAT"), "NEW LINE\r\n");
}

// A write that fails (here: a file-size limit, as a full disk) leaves the old output whole.
TEST(Idxconv, FailedWriteKeepsTheOldOutput) {
    ScratchDir dir;
    std::string input;
    // 100 accepted lines of 71 characters plus CR LF make 7300 bytes, more than the 4096-byte
    // limit, so the write must fail.
    for (int i = 0; i < 100; ++i) input += "IBM  45.25  " + std::to_string(1000 + i) + "\r\n";
    WriteBytes(dir / "ASCII.DAT", input);
    WriteBytes(dir / "ZEM.DAT", "old output\r\n");
    ToolRun run = RunTool(kIdxconv, {"ASCII.DAT", "ZEM.DAT", "F1", "F2", "F3"}, dir.Path(), 4096);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console, Console({Msg(kProcessing, "ASCII.DAT"), Msg(kWriting, "ZEM.DAT"),
                                    kFieldLines[0], kFieldLines[1], kFieldLines[2],
                                    "WRITE FAILED FOR OUTPUT FILE : ZEM.DAT", kEnd}));
    EXPECT_EQ(ReadBytes(dir / "ZEM.DAT"), "old output\r\n");
    // Two entries, ASCII.DAT and ZEM.DAT, so a failed write leaves no extra file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// The DOS program cut names to 70 characters, which would open or overwrite another file.
TEST(Idxconv, UsesLongFileNamesWhole) {
    ScratchDir dir;
    // The output path is 60 + 1 + 40 + 4 = 105 characters. Its first 70 characters name a file
    // inside the same subdirectory.
    const std::string sub = std::string(60, 'd');
    fs::create_directory(dir / sub);
    const std::string in = sub + "/" + std::string(40, 'i') + ".txt";
    const std::string out = sub + "/" + std::string(40, 'o') + ".dat";
    WriteBytes(dir / in, "DJT.I 1500\r\n");
    // What a cut name would reach: must stay untouched.
    WriteBytes(dir / out.substr(0, 70), "keep\r\n");
    ToolRun run = RunTool(kIdxconv, {in, out}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.console, Console({Msg(kProcessing, in), Msg(kWriting, out), kEnd}));
    EXPECT_EQ(ReadBytes(dir / out), "DJ-20 1500\r\n");
    EXPECT_EQ(ReadBytes(dir / out.substr(0, 70)), "keep\r\n");
}

// The line buffer holds 100 characters: a longer line is read as further lines.
TEST(Idxconv, LongLinesAreReadInPiecesOfAHundred) {
    ScratchDir dir;
    std::string line;
    // 250 letters read as pieces of 100, 100 and 50, each written as its own line.
    for (int i = 0; i < 250; ++i) line += static_cast<char>('A' + i % 26);
    WriteBytes(dir / "ASCII.DAT", line + "\r\n");
    ASSERT_EQ(RunTool(kIdxconv, {}, dir.Path()).exitStatus, 0);
    EXPECT_EQ(ReadBytes(dir / "ZEM.DAT"), line.substr(0, 100) + "\r\n" + line.substr(100, 100) +
                                              "\r\n" + line.substr(200) + "\r\n");

    // A field running to the buffer's end ends there; a close column at 99 is still read.
    std::string full = "IBM" + std::string(94, ' ') + "123";  // 100 characters
    WriteBytes(dir / "ASCII.DAT", full + "\r\n");
    ASSERT_EQ(RunTool(kIdxconv, {"ASCII.DAT", "o.dat", "C1", "C98", "C99"}, dir.Path()).exitStatus,
              0);
    EXPECT_EQ(ReadBytes(dir / "o.dat"), Crlf({Daily("IBM", "123", "23")}));
}

}  // namespace
}  // namespace zem::test
