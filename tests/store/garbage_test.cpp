// Every text reader of the store keeps its limits on hostile input: random bytes, very long
// lines, files cut anywhere. Run under the sanitizers, these find reads out of bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "store/access.h"
#include "store/colorfile.h"
#include "store/earnings.h"
#include "store/palette.h"
#include "store/parmfile.h"
#include "store/startlist.h"
#include "store/tablefile.h"

namespace zem {
namespace {

// With lineish set, each byte below 40 is swapped for one of the 22 characters of the literal, b %
// 22 keeping the index inside them, so the text carries keys, digits and line ends.
std::string RandomBytes(std::mt19937& rng, std::size_t n, bool lineish) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(n, '\0');
    for (char& c : s) {
        int b = byte(rng);
        if (lineish && b < 40) b = "#x-tCcy\r\n0123456789=$a"[b % 22];
        c = static_cast<char>(b);
    }
    return s;
}

TEST(Garbage, ReadersSurviveRandomAndCutInput) {
    // A fixed seed replays the same inputs on every run, so a failure reproduces.
    std::mt19937 rng(20261212);
    // A well-formed sample; cutting it at round % size yields truncations at many different
    // points.
    const std::string good = "#24=100\r\n#27=12\r\nx:%$#$#  &\r\ny!!    $ !!\r\n"
                             "t$$1000NAME                       \r\n"
                             "C" + std::string(26, '!') + std::string(27, 'N') + "\r\n";
    for (int round = 0; round < 300; ++round) {
        // Lengths grow by 7 per round, up to 2093 bytes; even rounds bias the bytes toward
        // line-like text.
        std::string text = RandomBytes(rng, static_cast<std::size_t>(round * 7), round % 2 == 0);
        // Every third round uses a prefix of the sample instead; round 0 gives an empty text.
        if (round % 3 == 0) text = good.substr(0, static_cast<std::size_t>(round) % good.size());
        // Every fiftieth round overrides both with a 5000-character line and a 401-character line
        // without a line end.
        if (round % 50 == 0) text = std::string(5000, 'C') + "\n" + std::string(401, 't');
        Store st;
        st.logEnabled = 0;
        ApplyStartList(st, text);
        EXPECT_GE(st.maxTables, 10);
        EXPECT_LE(st.maxTables, 100);
        EXPECT_GE(st.maxColumns, 10);
        EXPECT_LE(st.maxColumns, 28);
        (void)ApplyParameterFile(st, text);
        EXPECT_GE(st.rangeIndex, 0);
        EXPECT_LE(st.rangeIndex, 15);
        ASSERT_TRUE(AllocateTables(st));
        st.fileNames[kTableFile] = "";
        (void)InitTables(st);
        ApplyTableFile(st, text);
        EXPECT_LT(st.lastTable, st.maxTables);
        ApplyPaletteFile(st, text);
        ApplyColorFile(st, text);
        // Each color slot must stay a valid index below maxColors.
        for (auto slot : st.colorSlots) {
            EXPECT_GE(slot, 0);
            EXPECT_LT(slot, st.maxColors);
        }
        (void)ParseEarningsValues(text);
        (void)ParseEpsDate(text);
    }
}

}  // namespace
}  // namespace zem
