// Script generation from the three templates.
#include "update/script.h"

#include <gtest/gtest.h>

#include <cstring>

#include "update_fixture.h"

namespace zem::update_test {
namespace {

std::vector<std::string> TenSymbols() {
    std::vector<std::string> s;
    for (int i = 1; i <= 10; ++i) s.push_back("S" + std::to_string(i));
    return s;
}

class Script : public ::testing::Test {
  protected:
    Workspace ws{TenSymbols()};
    // Writes the templates under the names the Workspace assigned. Template 1 is copied once
    // before, template 2 once per group of stocks, and template 3 once after.
    void Templates(std::string_view one, std::string_view two, std::string_view three) {
        ws.root.Write("ZEM2W/ASP1.ASP", one);
        ws.root.Write("ZEM2W/ASP2.ASP", two);
        ws.root.Write("ZEM2W/ASP3.ASP", three);
    }
    std::string Output() { return ws.root.Read("ZEM2W/DAY.ASP"); }
    // Script generation reads no quote source, so 0 is passed.
    void Run() { ws.Run(kGenerateScript, 0); }
};

TEST_F(Script, GroupsOfThreeRepeatTheLastSymbolAtTheEnd) {
    // $$S1 and $$S2 each take the next stock in list order. Past S10, $$S2 repeats the last
    // symbol, which gives the final S10 S10 S10.
    Templates("login\r\n", "ask $$S1 $$S2 $$S2\r\n", "bye\r\n");
    Run();
    EXPECT_EQ(
        Output(),
        "login\r\nask S1 S2 S3\r\nask S4 S5 S6\r\nask S7 S8 S9\r\nask S10 S10 S10\r\nbye\r\n");
    const std::vector<std::string> expected = {
        ">>> ZEM/2 Script File Generation",
        ">>> Stock List  = BASENAME",
        ">>> ZEM Script Generation In Progress",
        ">>> Output Script File  = DAY.ASP",
        ">>> Input Script File 1 = ASP1.ASP",
        ">>> Input Script File 2 = ASP2.ASP",
        "... Generating Script File For Symbol 10",
        ">>> Input Script File 3 = ASP3.ASP",
        ">>> Script Generation End",
    };
    // The progress line is overwritten for each stock, so only its last text, for symbol 10, stays
    // recorded.
    EXPECT_EQ(ws.reporter.lines, expected);
    // The update mode returns to 0 once the job ends.
    EXPECT_EQ(ws.st.updateMode, 0);
}

TEST_F(Script, OneSymbolPerCopyAndTextCopiedUnchanged) {
    // Only $$S1 and $$S2 are markers; $$S3, $$S, $$X and lone dollars are copied as text. Each
    // bare line feed is written as carriage return plus line feed.
    Templates("", "q $$S1 $ $$ $$X $$S3 $$S\n", "");
    Run();
    std::string expected;
    for (int i = 1; i <= 10; ++i) expected += "q S" + std::to_string(i) + " $ $$ $$X $$S3 $$S\r\n";
    EXPECT_EQ(Output(), expected);
}

TEST_F(Script, CharactersReadWhileLookingForAMarkerAreNotReadAgain) {
    // "$$$" and "$$S$" are written as read; the "$" they end with starts no marker, so neither
    // "$$$$S1" nor "$$S$$S2" holds one and the template is copied once.
    Templates("", "a $$$$S1 b $$S$$S2 c\n", "");
    Run();
    EXPECT_EQ(Output(), "a $$$$S1 b $$S$$S2 c\r\n");
}

TEST_F(Script, ATemplateWithoutMarkersIsCopiedOnce) {
    // With no markers, template 2 is copied a single time rather than once per stock.
    Templates("a\n", "b\n", "c\n");
    Run();
    EXPECT_EQ(Output(), "a\r\nb\r\nc\r\n");
}

TEST_F(Script, AskingPastTheLastStockEndsTheCopy) {
    // Three "$$S1" in a copy: the fourth copy asks for S10, then would ask for stock 11.
    Templates("", "$$S1,$$S1,$$S1;\n", "end\n");
    Run();
    // Unlike $$S2, a $$S1 past the last stock ends the copy where it stands, and template 3
    // follows.
    EXPECT_EQ(Output(), "S1,S2,S3;\r\nS4,S5,S6;\r\nS7,S8,S9;\r\nS10,end\r\n");
}

TEST_F(Script, MissingTemplatesAreReported) {
    Templates("open\n", "$$S1\n", "");
    std::filesystem::remove(ws.root.Path("ZEM2W/ASP3.ASP"));
    Run();
    // A missing template 3 is reported on screen and also appended to the log, and the output
    // keeps what template 1 gave.
    EXPECT_TRUE(ws.reporter.Has("*** Open Failed For Input Script File 3"));
    EXPECT_EQ(Output().substr(0, 6), "open\r\n");
    EXPECT_EQ(Output().find("end"), std::string::npos);
    EXPECT_NE(ws.Log().find("\r\n*** Open Failed For Input Script File 3"), std::string::npos);

    std::filesystem::remove(ws.root.Path("ZEM2W/ASP2.ASP"));
    // Clears the recorded lines so the checks below see only the second run.
    ws.reporter.lines.clear();
    Run();
    EXPECT_TRUE(ws.reporter.Has("*** Open Failed For Input Script File 2"));
    // Without template 2 the job stops before opening template 3, leaving only template 1's text.
    EXPECT_FALSE(ws.reporter.Has(">>> Input Script File 3 = ASP3.ASP"));
    EXPECT_EQ(Output(), "open\r\n");
}

TEST(ScriptSymbols, AnInnerBlankEndsTheSymbol) {
    Workspace ws({"IBM"});
    SelectSymbol(ws.st, SelectMode::kLoad, 1);
    // Gives symbol 1 a key with an inner blank and stores the record so the generator reads that
    // key.
    std::memcpy(ws.st.workRecord.symbol, "BRK A  ", 7);
    StoreRecord(ws.st, 1);
    ws.root.Write("ZEM2W/ASP1.ASP", "");
    ws.root.Write("ZEM2W/ASP2.ASP", "[$$S1]");
    ws.root.Write("ZEM2W/ASP3.ASP", "");
    ws.Run(kGenerateScript, 0);
    // Only BRK is written, and a template without a line feed gets no line end added.
    EXPECT_EQ(ws.root.Read("ZEM2W/DAY.ASP"), "[BRK]");
}

}  // namespace
}  // namespace zem::update_test
