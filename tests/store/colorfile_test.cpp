/*
 * Tests the palette and colour files. It covers reading RGB lines with clamping, setting maxColors
 * from the palette's entry count, and decoding and encoding colour slots at one or two characters
 * each. It also checks that a failed colour write leaves both the file on disk and the changed
 * flag as they were.
 */
#include "store/colorfile.h"

#include <gtest/gtest.h>

#include "store/palette.h"
#include "store/paths.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::FailingWrites;
using testing_support::TempDir;

TEST(Palette, UsableLinesAndClamping) {
    // Components above 255 are clamped to 255 and those below 0 to 0.
    auto rgb = ParsePaletteLine("RGB(300,-12,128)");
    ASSERT_TRUE(rgb);
    EXPECT_EQ(*rgb, (Rgb{255, 0, 128}));
    EXPECT_EQ(*ParsePaletteLine("RGx(001,002,003) comment"), (Rgb{1, 2, 3}));
    // The match is case-sensitive, and the unpadded form is refused while three-digit fields pass.
    EXPECT_FALSE(ParsePaletteLine("rgb(001,002,003)"));
    EXPECT_FALSE(ParsePaletteLine("RGB(1,2,3)"));
    EXPECT_EQ(*ParsePaletteLine("RGB(010,020,"), (Rgb{10, 20, 0}));  // a cut line reads 0
}

// A comment header line comes first, then lines from RGB(100,000,000) upward, each ended by CR LF
// except, optionally, the last.
std::string PaletteText(int lines, bool terminateLast = true) {
    std::string s = "; palette\r\n";
    for (int i = 0; i < lines; ++i) {
        s += "RGB(" + std::to_string(100 + i) + ",000,000)";
        if (i + 1 < lines || terminateLast) s += "\r\n";
    }
    return s;
}

TEST(Palette, EntryCountSetsMaxColors) {
    Store st;
    ApplyPaletteFile(st, PaletteText(10));
    EXPECT_EQ(st.maxColors, 16);
    ApplyPaletteFile(st, PaletteText(40));
    EXPECT_EQ(st.maxColors, 40);
    ApplyPaletteFile(st, PaletteText(40, false));  // an unterminated last line is dropped
    EXPECT_EQ(st.maxColors, 39);
    // Ten entries still give 16 colours, and 300 entries are capped at 235.
    ApplyPaletteFile(st, PaletteText(150) + PaletteText(150));
    EXPECT_EQ(st.maxColors, 235);
}

TEST(Palette, SkippedWithSixteenColours) {
    Store st;
    st.fileNames[kPaletteFile] = "\\NOWHERE\\PALETTE.ZEM";
    EXPECT_EQ(ReadPaletteFile(st), 0);
    st.maxColors = 256;
    // With 256 colours the absent palette file is read, and the read fails with 4.
    EXPECT_EQ(ReadPaletteFile(st), 4);
}

TEST(ColorFile, SixteenColoursOneCharacterPerSlot) {
    Store st;
    std::string line = "a";
    for (int i = 0; i < 32; ++i) line.push_back(static_cast<char>(32 + i % 16));
    line[5] = '0';  // 48 - 32 = 16, clamped to 15
    ApplyColorFile(st, line + "\r\nb");
    EXPECT_EQ(st.colorSlots[0], 0);
    EXPECT_EQ(st.colorSlots[4], 15);
    EXPECT_EQ(st.colorSlots[31], 15);
    line[5] = '/';
    // Encoding writes 15 back as '/', which is 47 - 32, and keeps the rest of the file.
    EXPECT_EQ(EncodeColorFile(st), line + "\r\nb");
}

TEST(ColorFile, WideColoursRoundTripByteForByte) {
    Store st;
    st.maxColors = 256;
    std::string file = "a";
    for (int i = 0; i < 32; ++i) {
        // Each slot takes two characters, its high and low nibble each plus 32, so slot 31 holds
        // 31 * 7 = 217.
        file.push_back(static_cast<char>(32 + (i * 7) / 16));
        file.push_back(static_cast<char>(32 + (i * 7) % 16));
    }
    file += "\r\nb";
    ApplyColorFile(st, file);
    EXPECT_EQ(st.colorSlots[31], 217);
    EXPECT_EQ(EncodeColorFile(st), file);
    st.maxColors = 40;  // a palette of 40: numbers above 39 are clamped on write
    EXPECT_EQ(EncodeColorFile(st).substr(1 + 2 * 31, 2), "\"'");  // 39 = 2 * 16 + 7
}

TEST(ColorFile, ShortLinesAndTheFailedWrite) {
    TempDir dir;
    dir.Write("ZEM2W/START.ZEM", "");
    Store st;
    SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
    st.colorSlots.fill(3);
    // '!' is 33, so slot 0 becomes 1, while the other slots keep 3; no colour file exists yet, so
    // the read then fails with 4.
    ApplyColorFile(st, "a!\r\nb\r\n");  // slot 0 from the first line; "b" changes nothing
    EXPECT_EQ(st.colorSlots[0], 1);
    EXPECT_EQ(st.colorSlots[1], 3);
    EXPECT_EQ(ReadColorFile(st), 4);
    ASSERT_EQ(WriteColorFile(st), 0);
    const std::string written = dir.Read("ZEM2W/C01.ZEM");
    FailingWrites failing;
    st.fs = &failing;
    st.colorSlots.fill(9);
    st.colorsChanged = 1;
    // The failed write returns 4, leaves colorsChanged set and keeps the file written before.
    EXPECT_EQ(WriteColorFile(st), 4);
    EXPECT_EQ(st.colorsChanged, 1);
    EXPECT_EQ(dir.Read("ZEM2W/C01.ZEM"), written);
    st.fs = nullptr;
    // Back on the default file system, the earlier file restores slot 0 to 1.
    ASSERT_EQ(ReadColorFile(st), 0);
    EXPECT_EQ(st.colorSlots[0], 1);
}

}  // namespace
}  // namespace zem
