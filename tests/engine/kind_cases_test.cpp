// Runs every registered kind case, checks that every kind has one, and tries hostile
// parameters on every kind.
#include <gtest/gtest.h>

#include <set>

#include "engine/families.h"
#include "kind_cases.h"

namespace zem::testing {

// Function-local statics are built on first use, so registrations from other files' static
// initialisers find them ready whatever order those files initialise in.
std::vector<KindCase>& KindCaseRegistry() {
    static std::vector<KindCase> cases;
    return cases;
}

std::set<int>& CoveredKindCodes() {
    static std::set<int> codes;
    return codes;
}

namespace {

// Each case gets a fresh fixture and its columns from 0. It writes data only if it has a callback,
// computes with tableSymbol selected, and stops at the first cell that differs.
void RunCase(const KindCase& kc) {
    EngineFixture fx(kc.symbols, kc.maxColumns);
    int c = 0;
    for (const Col& col : kc.columns) fx.SetColumn(c++, col);
    if (kc.data) kc.data(fx);
    fx.Compute(kc.tableSymbol);
    for (const Expect& e : kc.expect) {
        const auto row = e.results ? fx.eng.Results(e.column) : fx.eng.Work(e.column);
        for (int r = e.first; r <= e.last; ++r) {
            ASSERT_EQ(row[r], e.value) << kc.name << ": column " << e.column << " cell " << r;
        }
    }
}

TEST(KindCases, AuthoritativeCasesHold) {
    ASSERT_FALSE(KindCaseRegistry().empty());
    for (const KindCase& kc : KindCaseRegistry()) {
        SCOPED_TRACE(kc.name);
        RunCase(kc);
    }
}

TEST(KindCases, EveryKindHasACase) {
    std::set<int> covered = CoveredKindCodes();
    // A kind counts as covered either by a registered case or by a RegisterCoverage entry.
    for (const KindCase& kc : KindCaseRegistry()) covered.insert(kc.code);
    for (const KindInfo& k : Kinds()) {
        EXPECT_TRUE(covered.count(k.code)) << "no case for kind " << k.code << " " << k.name;
    }
}

// Every cell a computation fills is either no data or a storable value.
void ExpectCellsSound(EngineFixture& fx, int column) {
    // Only the first rowCount cells of the column are checked.
    const int rows = fx.eng.rowCount[static_cast<std::size_t>(column)];
    const auto work = fx.Row(column);
    for (int r = 0; r < rows; ++r) {
        if (work[r] != kNoData) {
            ASSERT_GE(work[r], kCellMin) << "cell " << r;
            ASSERT_LE(work[r], kCellMax) << "cell " << r;
        }
    }
}

// Every 7th row (r % 7 == 3) is empty, rows with r % 11 == 0 hold kMaxClose, and the rest stay
// within 100..149. Every 13th row gets volume kMaxVolume - 1. The quarterEps entries take the
// int16 extremes.
void HostileData(EngineFixture& fx) {
    for (int s = 1; s <= fx.st.stockCount; ++s) {
        for (int r = 0; r < kDays; ++r) {
            // Gaps, the largest close and volume, and flat runs.
            const int close = (r % 7 == 3) ? 0 : (r % 11 == 0 ? kMaxClose : 100 + (r * s) % 50);
            // The largest volume that still fits beside 99 hundredths of a close.
            fx.SetRow(s, r, close, r % 13 == 0 ? kMaxVolume - 1 : (r * 37) % 5000);
        }
        fx.Record(s).quarterEps[0] = 32767;
        fx.Record(s).quarterEps[1] = -32768;
        fx.Record(s).quarterEps[2] = 32767;
    }
}

// Each kind gets each of params 1..12 set to each value twice: once over preset params 3, 6 and 7,
// and once alone. All four columns must stay sound, and the selected symbol must still be 1.
TEST(KindCases, HostileParametersOnEveryKind) {
    const int values[] = {0, 1, -1, 2, 259, 260, 520, 999, -32768, 32767};
    for (const KindInfo& k : Kinds()) {
        for (int param = 1; param <= 12; ++param) {
            for (int v : values) {
                SCOPED_TRACE(::testing::Message() << k.name << " params[" << param << "]=" << v);
                EngineFixture fx(3, 10);
                HostileData(fx);
                fx.SetTable({{kStockPrice, {}},
                             {kStockVolume, {}},
                             {k.code, {{3, 5}, {6, 1}, {7, 2}, {param, v}}},
                             {k.code, {{param, v}}}});
                fx.Compute(1);
                for (int c = 0; c < 4; ++c) ExpectCellsSound(fx, c);
                ASSERT_EQ(fx.st.heldSymbol, 1);
            }
        }
    }
}

}  // namespace
}  // namespace zem::testing
