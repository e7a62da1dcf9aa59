// quoteconv and quoteconv2 run as programs: arguments, input bytes, console bytes, and the
// bytes the output file holds afterwards (it is appended to).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/converter_runner.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Both programs are run by the failure test below, which builds the expected usage text from each
// path's file name.
constexpr const char* kQuoteconv = ZEM_quoteconv_EXE;
constexpr const char* kQuoteconv2 = ZEM_quoteconv2_EXE;

// Every expected console ends with this line, after a completed run and after each refusal alike.
constexpr std::string_view kEnd = "END OF ZEM FILE CONVERSION";

// Joins a console label and its value. Each label carries its own padding up to the colon and
// blank, so Msg("PROCESSING INPUT FROM FILE : ", "IBM.TXT") is the whole line.
std::string Msg(std::string_view text, std::string_view value) {
    return std::string(text) + std::string(value);
}

// A historical Dow Jones line: date in column 0, close in 32, volume in 44; 54 characters.
std::string History(std::string_view date, std::string_view close, std::string_view volume) {
    // Every expected data line is built here, so column positions are compared along with the
    // values. History("01/05/93", "45.50", "12000") puts the close at 32 and the volume at 44 of a
    // 54-character line.
    return Columns(54, {{0, date}, {32, close}, {44, volume}});
}

// The console of a field-mode run with F1 F2 F3.
std::string FieldConsole(std::string_view input, std::string_view output, std::string_view symbol) {
    // The lines come in this order: input, output, the three field numbers for F1 F2 F3, the
    // symbol, then the end line. The symbol is passed as the program prints it: padded to seven
    // characters after a dotted name ("IBM    "), and bare for a name without a dot ("GE").
    return Console({Msg("PROCESSING INPUT FROM FILE : ", input),
                    Msg("APPENDING OUTPUT TO FILE   : ", output), "DATE IS IN FIELD NUMBER    : 1",
                    "CLOSE IS IN FIELD NUMBER   : 2", "VOLUME IS IN FIELD NUMBER  : 3",
                    Msg("PROCESSING STOCK SYMBOL    : ", symbol), kEnd});
}

// One run of one program in a fresh scratch directory, with the exact console and output bytes it
// must give.
struct QuoteCase {
    const char* name;
    const char* exe;
    std::vector<std::string> args;  // args[0] is the input file, args[1] the output
    std::string input;
    std::string outputBefore;  // the output file's bytes before the run; none when empty
    std::string console;
    std::string outputAfter;
};

// Lets a failing case show its name rather than its bytes.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class QuoteconvCases : public ::testing::TestWithParam<QuoteCase> {};

// Runs one case and compares the whole console, run.out and the whole output file byte for byte.
TEST_P(QuoteconvCases, ConsoleAndAppendedBytes) {
    const QuoteCase& c = GetParam();
    ScratchDir dir;
    // Inputs such as "data/GE.PRN" need their directory. For a bare name the parent is the scratch
    // directory, which already exists, so nothing is made.
    fs::create_directories((dir / c.args[0]).parent_path());
    WriteBytes(dir / c.args[0], c.input);
    // An empty outputBefore means no output file exists before the run, so the program must create
    // it.
    if (!c.outputBefore.empty()) WriteBytes(dir / c.args[1], c.outputBefore);
    ToolRun run = RunTool(c.exe, c.args, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir / c.args[1]), c.outputAfter);
}

// Date, close and volume in fields 1, 2 and 3, as FieldConsole reports them.
const std::vector<std::string> kF123 = {"F1", "F2", "F3"};

// Builds the input name, the output name, then the positions. CopyModeAppendsLinesUnchanged passes
// only the two names and gets copy mode instead of field mode.
std::vector<std::string> Args(std::string in, std::string out,
                              const std::vector<std::string>& positions = kF123) {
    std::vector<std::string> args = {std::move(in), std::move(out)};
    args.insert(args.end(), positions.begin(), positions.end());
    return args;
}

// Each field-mode run appends an empty line, then "STOCK " with the symbol, then one History line
// per date. The dates "930105" and "010693" both come out in the "01/05/93" form, and a
// one-decimal close such as "45.5" gains a second decimal. Lines such as "X" add nothing. Index
// headings add their own STOCK lines (DJ-30, DJ-20, DJ-65, DJ-15), while the lowercase "utilities"
// stays as a line holding only a date.
INSTANTIATE_TEST_SUITE_P(
    Quoteconv, QuoteconvCases,
    ::testing::Values(
        QuoteCase{"HeaderThenOneLinePerDay", kQuoteconv, Args("IBM.TXT", "ZEM.DAT"),
                  "930105  45.5  12000\r\n"
                  "010693  45.75  9000\r\n"
                  "01/07/93  46  8000\r\n"
                  "1/8/93  47  100\r\n"  // six characters with a 9 fifth: not a date afterwards
                  "940110  1.5  0\r\n"
                  "X\r\n",
                  "", FieldConsole("IBM.TXT", "ZEM.DAT", "IBM    "),
                  Crlf({"", "STOCK IBM    ", History("01/05/93", "45.50", "12000"),
                        History("01/06/93", "45.75", "9000"), History("01/07/93", "46", "8000"),
                        History("1//8//93", "47", "100"), History("01/10/94", "1.50", "0")})},
        QuoteCase{"AppendsToWhatTheFileHolds", kQuoteconv, Args("data/GE.PRN", "ZEM.DAT"),
                  "01/05/93 30 1/8 500\r\n", "\r\nSTOCK IBM    \r\nolder line\r\n",
                  FieldConsole("data/GE.PRN", "ZEM.DAT", "GE     "),
                  "\r\nSTOCK IBM    \r\nolder line\r\n" +
                      Crlf({"", "STOCK GE     ", History("01/05/93", "30 1/8", "500")})},
        QuoteCase{"SymbolIsTheBaseNameUpToItsFirstDot", kQuoteconv,
                  Args("dir.v2/sub/ibmcorporation.v1.txt", "ZEM.DAT"), "01/05/93  10  1\r\n", "",
                  FieldConsole("dir.v2/sub/ibmcorporation.v1.txt", "ZEM.DAT", "ibmcorp"),
                  Crlf({"", "STOCK ibmcorp", History("01/05/93", "10", "1")})},
        QuoteCase{"SymbolWithoutADotIsNotPadded", kQuoteconv, Args("data/GE", "ZEM.DAT"),
                  "01/05/93  10  1\r\n", "", FieldConsole("data/GE", "ZEM.DAT", "GE"),
                  Crlf({"", "STOCK GE", History("01/05/93", "10", "1")})},
        QuoteCase{
            "IndexHeadingsNameTheIndexSymbols", kQuoteconv, Args("DJ.TXT", "ZEM.DAT"),
            "INDUSTRIALS\r\n"
            "930105  3300.5  1\r\n"
            "TRANSPORTATION AVERAGE\r\n"
            "65 STOCKS\r\n"
            "UTILITIES\r\n"
            "utilities\r\n",
            "", FieldConsole("DJ.TXT", "ZEM.DAT", "DJ     "),
            Crlf({"", "STOCK DJ     ", "STOCK DJ-30", History("01/05/93", "3300.50", "1"),
                  "STOCK DJ-20", "STOCK DJ-65", "STOCK DJ-15", History("utilities", "", "")})},
        QuoteCase{"CopyModeAppendsLinesUnchanged",
                  kQuoteconv,
                  {"IBM.TXT", "ZEM.DAT"},
                  "930105  45.5  12000\r\nINDUSTRIALS\r\nx\n\nlast",
                  "old\r\n",
                  Console({"PROCESSING INPUT FROM FILE : IBM.TXT",
                           "APPENDING OUTPUT TO FILE   : ZEM.DAT", kEnd}),
                  Crlf({"old", "930105  45.5  12000", "STOCK DJ-30", "last"})},
        QuoteCase{"ColumnMode", kQuoteconv, Args("IBM.TXT", "ZEM.DAT", {"C03", "C15", "C25"}),
                  Columns(25, {{2, "930105"}, {14, "45.5"}}) + "12,000\r\n", "",
                  Console({"PROCESSING INPUT FROM FILE : IBM.TXT",
                           "APPENDING OUTPUT TO FILE   : ZEM.DAT", "DATE IS IN COLUMN NUMBER   : 3",
                           "CLOSE IS IN COLUMN NUMBER  : 15", "VOLUME IS IN COLUMN NUMBER : 25",
                           "PROCESSING STOCK SYMBOL    : IBM    ", kEnd}),
                  Crlf({"", "STOCK IBM    ", History("01/05/93", "45.50", "12")})},
        // The two programs differ only in whether one blank inside a short field stays.
        QuoteCase{"FractionStaysOneFieldInQuoteconv", kQuoteconv, Args("IBM.TXT", "ZEM.DAT"),
                  "01/05/93 45 1/4 1200\r\n01/05/93 45 1200\r\n", "",
                  FieldConsole("IBM.TXT", "ZEM.DAT", "IBM    "),
                  Crlf({"", "STOCK IBM    ", History("01/05/93", "45 1/4", "1200"),
                        History("01/05/93", "45 1200", "")})},
        QuoteCase{"EveryBlankEndsAFieldInQuoteconv2", kQuoteconv2, Args("IBM.TXT", "ZEM.DAT"),
                  "01/05/93 45 1/4 1200\r\n01/05/93 45 1200\r\n", "",
                  FieldConsole("IBM.TXT", "ZEM.DAT", "IBM    "),
                  Crlf({"", "STOCK IBM    ", History("01/05/93", "45", "1/4"),
                        History("01/05/93", "45", "1200")})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Both programs are checked. Each refusal exits 1 and each usage error exits 2. ZEM.DAT is named
// as output only by the refused usage runs, and it must keep its bytes.
TEST(Quoteconv, FailuresLeaveTheOutputAsItWas) {
    for (const char* exe : {kQuoteconv, kQuoteconv2}) {
        ScratchDir dir;
        WriteBytes(dir / "IBM.TXT", "930105 45.5 12000\r\n");
        WriteBytes(dir / "ZEM.DAT", "kept\r\n");
        fs::create_directory(dir / "adir");

        // The missing input is reported before anything else and NEW.DAT is not created, so the
        // output is opened only after the input.
        ToolRun run = RunTool(exe, {"NONE.TXT", "NEW.DAT", "F1", "F2", "F3"}, dir.Path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.console, Console({"OPEN FAILED FOR INPUT FILE : NONE.TXT", kEnd}));
        EXPECT_FALSE(fs::exists(dir / "NEW.DAT"));

        // With only two names this is a copy-mode run. The input line is printed first, then the
        // directory named as output fails to open.
        run = RunTool(exe, {"IBM.TXT", "adir"}, dir.Path());
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.console, Console({"PROCESSING INPUT FROM FILE : IBM.TXT",
                                        "OPEN FAILED FOR OUTPUT FILE : adir", kEnd}));

        // Appending to the input itself would feed the run its own output.
        run = RunTool(exe, {"IBM.TXT", "./IBM.TXT", "F1", "F2", "F3"}, dir.Path());
        // "./IBM.TXT" differs from "IBM.TXT" as text, so the check has to match the files
        // themselves, not the argument strings. The input bytes stay unchanged.
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.console, Console({"PROCESSING INPUT FROM FILE : IBM.TXT",
                                        "INPUT AND OUTPUT ARE THE SAME FILE : ./IBM.TXT", kEnd}));
        EXPECT_EQ(ReadBytes(dir / "IBM.TXT"), "930105 45.5 12000\r\n");

        // Wrong usage: the refused argument, then the usage.
        const std::string usage = std::string("\nUsage: ") + fs::path(exe).filename().string();
        // rfind(..., 0) == 0 tests that the console starts with this text. C1 puts the date in
        // column form, so the field-form close F2 is the refused argument.
        run = RunTool(exe, {"IBM.TXT", "ZEM.DAT", "C1", "F2", "F3"}, dir.Path());
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.console.rfind(Console({"INVALID CLOSE POSITION     : F2  (ACCEPTED: F1 TO "
                                             "F9 OR C1 TO C99, ALL IN ONE FORM)"}) +
                                        usage,
                                    0),
                  0u)
            << run.console;
        // A date position in neither form is refused as the date, even though the close and volume
        // are not given at all.
        run = RunTool(exe, {"IBM.TXT", "ZEM.DAT", "D1"}, dir.Path());
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.console.rfind(Console({"INVALID DATE POSITION      : D1  (ACCEPTED: F1 TO "
                                             "F9 OR C1 TO C99, ALL IN ONE FORM)"}) +
                                        usage,
                                    0),
                  0u)
            << run.console;
        // Nothing above wrote to ZEM.DAT.
        EXPECT_EQ(ReadBytes(dir / "ZEM.DAT"), "kept\r\n");
    }
}

// An append that fails part way gives the file back its old length.
TEST(Quoteconv, FailedAppendLeavesTheFileAsItWas) {
    // Each data line comes out as 54 characters plus CRLF, so the 100 lines would append 5600
    // bytes after the header. Instead the run must end with the write-failure line, and ZEM.DAT
    // must hold only its earlier 16 bytes.
    ScratchDir dir;
    std::string input;
    // Volumes 1000 to 1099 keep every line distinct.
    for (int i = 0; i < 100; ++i) input += "01/05/93  45.5  " + std::to_string(1000 + i) + "\r\n";
    WriteBytes(dir / "IBM.TXT", input);
    WriteBytes(dir / "ZEM.DAT", "earlier stocks\r\n");
    ToolRun run = RunTool(kQuoteconv, {"IBM.TXT", "ZEM.DAT", "F1", "F2", "F3"}, dir.Path(), 4096);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.console.ends_with(Console({"WRITE FAILED FOR OUTPUT FILE : ZEM.DAT", kEnd})))
        << run.console;
    EXPECT_EQ(ReadBytes(dir / "ZEM.DAT"), "earlier stocks\r\n");

    // A file the failed run created is removed again.
    run = RunTool(kQuoteconv, {"IBM.TXT", "NEW.DAT", "F1", "F2", "F3"}, dir.Path(), 4096);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_FALSE(fs::exists(dir / "NEW.DAT"));
}

// A line break in the file name would split the STOCK line.
TEST(Quoteconv, LineBreaksInTheFileNameBecomeBlanksInTheSymbol) {
    ScratchDir dir;
    // The newline becomes a blank, and "A B" is padded to seven characters like any dotted name.
    WriteBytes(dir / "A\nB.TXT", "01/05/93  10  1\r\n");
    ToolRun run = RunTool(kQuoteconv, {"A\nB.TXT", "ZEM.DAT", "F1", "F2", "F3"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(ReadBytes(dir / "ZEM.DAT"),
              Crlf({"", "STOCK A B    ", History("01/05/93", "10", "1")}));
}

// A long path is used whole and its base name still gives the symbol.
TEST(Quoteconv, UsesLongFileNamesWhole) {
    // The input path is 79 characters and the output path 105 (70 + 1 + 30 + 4). The console
    // echoes both whole, and the symbol still comes from "AAPL.TXT".
    ScratchDir dir;
    const std::string sub = std::string(70, 'q');
    fs::create_directory(dir / sub);
    const std::string in = sub + "/AAPL.TXT";
    const std::string out = sub + "/" + std::string(30, 'z') + ".DAT";
    WriteBytes(dir / in, "01/05/93  10  1\r\n");
    ToolRun run = RunTool(kQuoteconv, {in, out, "F1", "F2", "F3"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.console, FieldConsole(in, out, "AAPL   "));
    EXPECT_EQ(ReadBytes(dir / out), Crlf({"", "STOCK AAPL   ", History("01/05/93", "10", "1")}));
}

}  // namespace
}  // namespace zem::test
