// The engine's two copies of its widest loops (any x86-64, and AVX2) give the same cells: random
// walks with gaps and extreme closes, every kind over hostile parameters, both copies on the same
// store, ColumnWork and ColumnResults compared whole.
#include "engine/vectorpath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "family_fixture.h"

namespace zem::family_test {
namespace {

void FillWalks(FamilyStore& fs, int symbols, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int s = 1; s <= symbols; ++s) {
        std::int32_t close = 100 + static_cast<std::int32_t>(rng() % 500000);
        for (int r = 0; r < kDays; ++r) {
            const std::uint32_t roll = rng() % 100;
            close += static_cast<std::int32_t>(rng() % 2001) - 1000;
            close = std::clamp(close, 1, kMaxClose);
            const std::int32_t shown = roll < 8 ? 0 : roll < 10 ? kMaxClose : close;
            fs.SetRow(s, r, shown, static_cast<std::int32_t>(rng() % 2000000));
        }
    }
}

std::vector<std::vector<Column>> Tables(std::uint32_t seed) {
    const int codes[] = {20,  21,  22,  23,  24,  25,  26,  30,  40,  41,  42,  43,  44,  50,
                         51,  52,  53,  54,  80,  81,  82,  83,  85,  100, 101, 102, 103, 110,
                         120, 121, 140, 150, 151, 152, 153, 161, 180, 181, 182, 183};
    const int values[] = {0, 1, 2, 3, 5, 9, 14, 20, 50, 259, 260, 261, 300 + 20, 600 + 19, 999, -5};
    std::mt19937 rng(seed);
    std::vector<std::vector<Column>> tables;
    for (int t = 0; t < 40; ++t) {
        std::vector<Column> table;
        for (int c = 0; c < 9; ++c) {
            Column col = Col(codes[rng() % std::size(codes)]);
            for (std::size_t i = 1; i < kColumnParams; ++i)
                col.params[i] = static_cast<std::int16_t>(values[rng() % std::size(values)]);
            table.push_back(col);
        }
        tables.push_back(table);
    }
    // The statistics at a full ring and at a comparison's rows, and the directional family.
    tables.push_back({Col(kStockPrice), Col(kDirectionalMovement, {{3, 14}, {6, 14}}),
                      Col(kPositiveDirectional, {{3, 14}, {6, 14}}),
                      Col(kNegativeDirectional, {{3, 1}, {6, 3}})});
    // A day table as people build one: the three averages, the oscillators and the volume.
    tables.push_back({Col(kStockPrice), Col(kStockPrice, {{1, 10}}), Col(kStockPrice, {{1, 320}}),
                      Col(kStockPrice, {{1, 650}}), Col(kWilderRsi, {{3, 14}}),
                      Col(kLaneStochastic, {{3, 14}}), Col(kCommodityChannel, {{3, 20}, {6, 14}}),
                      Col(kDirectionalMovement, {{3, 14}, {6, 14}}),
                      Col(kPositiveDirectional, {{3, 14}, {6, 14}}), Col(kOnBalanceVolume)});
    return tables;
}

TEST(VectorPath, BothCopiesGiveTheSameCells) {
    if (HostVectorPath() != VectorPath::kAvx2) GTEST_SKIP() << "this processor has no AVX2";
    constexpr int kSymbols = 6;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        FamilyStore generic(kSymbols), wide(kSymbols);
        FillWalks(generic, kSymbols, seed);
        FillWalks(wide, kSymbols, seed);
        generic.eng.vectorPath = VectorPath::kGeneric;
        wide.eng.vectorPath = VectorPath::kAvx2;
        for (const auto& table : Tables(seed)) {
            for (int symbol : {1, 4}) {
                generic.Compute(table, symbol);
                wide.Compute(table, symbol);
                ASSERT_EQ(generic.eng.columnWork, wide.eng.columnWork) << "seed " << seed;
                ASSERT_EQ(generic.eng.columnResults, wide.eng.columnResults) << "seed " << seed;
            }
        }
    }
}

}  // namespace
}  // namespace zem::family_test
