/*
 * Tests how an index record is built from stock records. AddToIndex scales each symbol's closes so
 * its latest close becomes 100.00 and its volumes so its average volume becomes 100, adding them
 * into IndexSums with a per-day count of contributing symbols. StoreIndexDays then divides the
 * sums by the counts into a record, clamping at the largest close and volume. PlainSums restates
 * the scaling in plain 64-bit arithmetic as a reference for random records. The last test runs
 * ComputeIndexAverage over a seven-stock workspace and checks the written INDEX.DAT and its
 * progress lines.
 */
#include "store/indexaverage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "stock_test_support.h"
#include "store/access.h"
#include "store/stockfile.h"
#include "store/stockfiles.h"

namespace zem {
namespace {

using testing_support::RecordingReporter;
using testing_support::StockWorkspace;

constexpr int kLastPos = 100;

// Days lastPos - n + 1 .. lastPos with the given close and volume.
StockRecord Days(int n, int close, int volume) {
    // Value-initialised, so every day outside the filled range has close 0, which AddToIndex
    // counts as no data.
    StockRecord r{};
    for (int k = 0; k < n; ++k) SetDay(r, kLastPos - k, close, volume);
    return r;
}

TEST(IndexAverage, NormalisesToTheLatestCloseAndTheAverageVolume) {
    IndexSums sums;
    ASSERT_TRUE(AddToIndex(Days(20, 1000, 1000), kLastPos, sums));
    StockRecord b = Days(20, 2000, 500);
    // Day 90 lies inside the filled days 81..100, so this overwrites one of them; B's base stays
    // 20.00, making 30.00 scale to 3000 * 10000 / 2000 = 15000.
    SetDay(b, 90, 3000, 1000);  // one day at 30.00 on twice the volume
    ASSERT_TRUE(AddToIndex(b, kLastPos, sums));
    StockRecord index{};
    StoreIndexDays(sums, index);
    EXPECT_EQ(CloseOf(index, kLastPos), 10000);  // both at their latest price
    EXPECT_EQ(CloseOf(index, 90), 12500);        // (100.00 + 150.00) / 2
    // B's average volume is (19 * 500 + 1000) / 20 = 525: 1000 -> 190, 500 -> 95.
    EXPECT_EQ(VolumeOf(index, 90), (100 + 190) / 2);
    // A's volumes all equal its average, so each scales to 100.
    EXPECT_EQ(VolumeOf(index, kLastPos), (100 + 95) / 2);
    EXPECT_EQ(CloseOf(index, kLastPos - 20), 0);  // no symbol had data
}

TEST(IndexAverage, SymbolsWithoutARecentCloseOrTenDaysAreLeftOut) {
    IndexSums sums;
    // Nine days of data is one short of the ten a symbol needs.
    EXPECT_FALSE(AddToIndex(Days(9, 1000, 10), kLastPos, sums));
    StockRecord old = Days(20, 1000, 10);
    // Zeroing the latest three positions leaves no nonzero close within the two days back that the
    // base search allows.
    for (int k = 0; k < 3; ++k) SetDay(old, kLastPos - k, 0, 0);
    EXPECT_FALSE(AddToIndex(old, kLastPos, sums));
    // The base may lie two days back, and positions wrap below 0.
    StockRecord wrapped{};
    // From lastPos 1 the search wraps past 0 and finds its base two days back at 519, so 5.00 at
    // day 515 scales to 100.00.
    for (int d = 510; d < 520; ++d) SetDay(wrapped, d, 500, 10);
    EXPECT_TRUE(AddToIndex(wrapped, 1, sums));
    EXPECT_EQ(sums.price[515], 10000);
}

TEST(IndexAverage, HighClosesAgainstALowBase) {
    IndexSums sums;
    StockRecord r = Days(20, 50000, 1);  // base 500.00
    SetDay(r, 90, 200000, 1);            // 2000.00: c * 10 / (base / 1000)
    ASSERT_TRUE(AddToIndex(r, kLastPos, sums));
    // 2000.00 is four times the base, giving 200000 * 10 / 50 = 40000, that is 400.00.
    EXPECT_EQ(sums.price[90], 200000 * 10 / 50);
    IndexSums low;
    StockRecord cheap = Days(20, 900, 1);  // base 9.00
    // With a base of 9.00, base / 1000 is 0, so day 90 is skipped while the other days still
    // count.
    SetDay(cheap, 90, 150000, 1);          // 1500.00 cannot be normalised: left out
    ASSERT_TRUE(AddToIndex(cheap, kLastPos, low));
    EXPECT_EQ(low.count[90], 0);
    EXPECT_EQ(low.count[91], 1);
}

// The sums as plain 64-bit division gives them, for records of any bits.
IndexSums PlainSums(const StockRecord& r, int lastPos) {
    IndexSums sums;
    std::int64_t base = 0;
    for (int back = 0; back < 3 && base <= 0; ++back)
        base = CloseOf(r, (lastPos - back + kDays) % kDays);
    std::int64_t volumeSum = 0;
    int days = 0;
    for (int d = 0; d < kDays; ++d)
        if (CloseOf(r, d) > 0) volumeSum += VolumeOf(r, d), ++days;
    if (base <= 0 || days < 10) return sums;
    const std::int64_t average = volumeSum / days;
    for (int d = 0; d < kDays; ++d) {
        const std::int64_t c = CloseOf(r, d);
        // A close above 1000.00 needs base / 1000 as divisor, which is 0 for bases under 10.00, so
        // such days are skipped.
        if (c <= 0 || (c > 100000 && base / 1000 == 0)) continue;
        sums.price[d] += c <= 100000 ? c * 10000 / base : c * 10 / (base / 1000);
        // A zero average gives a volume of 0 instead of dividing by zero.
        sums.volume[d] += average == 0 ? 0 : std::int64_t{VolumeOf(r, d)} * 100 / average;
        sums.count[d] += 1;
    }
    return sums;
}

// The normalising divisions are exact at the extremes of a record: bases of 0.01 and of the
// largest close, closes at the 1000.00 bound, the largest volumes, and negative volumes that a
// damaged file could carry.
TEST(IndexAverage, NormalisesExactlyForAnyRecord) {
    std::mt19937 random(23);
    // The edge values include 0, negatives and the type limits; random picks mix them with
    // ordinary values per day.
    const std::int16_t wholes[] = {0, 1, 999, 1000, 32767, -1};
    const std::int32_t volumes[] = {0, 99, 100, 2147483647, 2147483600, -2147483647 - 1, -100};
    for (int trial = 0; trial < 400; ++trial) {
        StockRecord r{};
        for (int d = 0; d < kDays; ++d) {
            const unsigned pick = random();
            r.closeWhole[d] = pick % 3 == 0 ? wholes[random() % std::size(wholes)]
                                            : static_cast<std::int16_t>(random() % 33000);
            r.volCents[d] = pick % 5 == 0 ? volumes[random() % std::size(volumes)]
                                          : static_cast<std::int32_t>(random() % 2000000000);
            // Every fourth trial forces all volume fields non-negative and below 2000000000.
            if (trial % 4 == 0) r.volCents[d] = std::abs(r.volCents[d] % 2000000000);
        }
        // A random lastPos makes the base search wrap below position 0 in some trials.
        const int lastPos = static_cast<int>(random() % kDays);
        if (trial % 7 == 0) r.closeWhole[lastPos] = 0, r.volCents[lastPos] = 1;  // base 0.01
        if (trial % 7 == 1) r.closeWhole[lastPos] = 32767, r.volCents[lastPos] = 99;
        IndexSums sums;
        (void)AddToIndex(r, lastPos, sums);
        const IndexSums plain = PlainSums(r, lastPos);
        ASSERT_EQ(sums.price, plain.price) << trial;
        ASSERT_EQ(sums.volume, plain.volume) << trial;
        ASSERT_EQ(sums.count, plain.count) << trial;
    }
}

TEST(IndexAverage, SumsIn64BitsAndClampsWhatItStores) {
    IndexSums sums;
    // 100000 * 10000 / 1 gives 1e9 per add, so five adds reach 5e9, beyond 32 bits.
    StockRecord r = Days(20, 1, 1);  // base 0.01
    SetDay(r, 90, 100000, 1);        // 1000.00: normalised 1e9 hundredths
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(AddToIndex(r, kLastPos, sums));
    EXPECT_EQ(sums.price[90], 5'000'000'000);
    StockRecord index{};
    StoreIndexDays(sums, index);
    EXPECT_EQ(CloseOf(index, 90), kMaxClose);
    IndexSums volumes;
    // With a count of 1 the stored volume is the sum itself, 9e9, far above any storable volume.
    volumes.price[3] = 199;
    volumes.volume[3] = 9'000'000'000;
    volumes.count[3] = 1;
    StoreIndexDays(volumes, index);
    EXPECT_EQ(CloseOf(index, 3), 199);
    EXPECT_EQ(VolumeOf(index, 3),
              kMaxVolume - 1);  // the largest volume a .99 close leaves room for
    // The clamped value must not wrap into a negative field.
    EXPECT_GT(index.volCents[3], 0);
}

TEST(ComputeIndexAverage, RebuildsAndWritesTheIndexFile) {
    StockWorkspace ws(kModeR, 5);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(94, kLastPos, false);
    RecordingReporter reporter;
    ws.st.reporter = &reporter;
    ws.st.startupShowing = true;
    std::string list;
    for (int i = 1; i <= 7; ++i) {
        const std::string sym = "S" + std::to_string(i);
        list += sym + " DAT 1\r\n";
        // Stock i closes at 10.00 * i with volume 100 * i, so each scales to 100.00 and 100 and
        // the index must too.
        ws.Stock(sym, Days(20, 1000 * i, 100 * i));
    }
    ws.List(list);
    // Only the first six symbols are averaged; currentSymbol 7 shows the call resets it to 0.
    ws.st.indexCount = 6;  // symbol 7 is not in the index
    ws.st.currentSymbol = 7;
    ASSERT_EQ(MoveCacheWindow(ws.st), 0);
    ASSERT_EQ(ComputeIndexAverage(ws.st), 0);
    EXPECT_EQ(ws.st.currentSymbol, 0);
    EXPECT_EQ(ws.st.curRecord, &ws.st.indexRecord);
    EXPECT_EQ(CloseOf(ws.st.indexRecord, kLastPos), 10000);
    EXPECT_EQ(VolumeOf(ws.st.indexRecord, kLastPos), 100);
    EXPECT_EQ(ws.st.indexRecord.indexDay, kLastPos);
    EXPECT_EQ(ws.st.indexRecord.epsDate, 94 + 1198);
    EXPECT_EQ(std::string(ws.st.indexRecord.symbol), "INDEX  ");
    EXPECT_EQ(std::string(ws.st.indexRecord.name), "ZEM/2 INDEX AVG    ");
    const std::string file = ws.dir.Read("ZEM2W/INDEX.DAT");
    EXPECT_TRUE(file == EncodeStockFile(ws.st.indexRecord, 94, ws.st.yearStart[2]));
    int computing = 0;
    for (const std::string& line : reporter.lines)
        computing += line.rfind("CALCULATING STOCK INDEX:(", 0) == 0 ? 1 : 0;
    // One progress line per indexed symbol, the last counting to 0006.
    EXPECT_EQ(computing, 6);
    EXPECT_EQ(reporter.lines.back(), "CALCULATING STOCK INDEX:(0006)");
}

}  // namespace
}  // namespace zem
