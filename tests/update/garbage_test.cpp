// Damaged quote files: any bytes, in every layout, are read to the end without harm.
#include <gtest/gtest.h>

#include <random>

#include "update_fixture.h"

namespace zem::update_test {
namespace {

TEST(GarbageQuotes, EveryLayoutReadsAnyBytesToTheEnd) {
    std::mt19937 rng(12345);
    // Bytes biased toward what the layouts look for: digits, '/', ':', '.', blanks, letters.
    const std::string alphabet = "0123456789/:. ,$NOTHSIBMGXYZssue\t\r\n\x01\xff{}";
    const struct {
        int type, source;
    } runs[] = {{kDailyUpdate, kDowJones},      {kDailyUpdate, kGenie},
                {kDailyUpdate, kCompuServe},    {kDailyUpdate, kProdigy},
                {kHistoricalUpdate, kDowJones}, {kHistoricalUpdate, kCompuServe}};
    for (const auto& run : runs) {
        Workspace ws({"IBM", "GM", "XYZ", "S"}, 5);
        std::string text;
        for (int i = 0; i < 20000; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
        // Some lines that reach deep into the readers: symbol headers and dated lines.
        for (int i = 0; i < 200; ++i) {
            text += "STOCK IBM\nIssue: GM\n" + ws.Date(static_cast<int>(rng() % 101)) + " " +
                    std::to_string(rng()) + "  " + std::to_string(rng() % 100) + "/" +
                    std::to_string(rng() % 10) + "\n";
            for (int j = 0; j < 80; ++j) text.push_back(alphabet[rng() % alphabet.size()]);
        }
        ws.root.Write("ZEM2W/QUOTES.LOG", text);
        ws.Run(run.type, run.source);
        EXPECT_EQ(ws.u.phase, RunPhase::kIdle);
        for (int n = 1; n <= 4; ++n) {
            const StockRecord rec = ws.OnDisk(n);
            for (int d = 0; d < kDays; ++d) {
                EXPECT_LE(CloseOf(rec, d), kMaxClose);
                EXPECT_GE(CloseOf(rec, d), 0);
                EXPECT_GE(VolumeOf(rec, d), 0);
            }
        }
    }
}

}  // namespace
}  // namespace zem::update_test
