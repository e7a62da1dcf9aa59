// The windowed families compute every row's window in one sliding pass. Here each is checked,
// bit for bit, against a row-by-row walk written the way the indicator is described (walk back
// from the row over days with data until enough are found), on ragged random series and on
// periods from hostile to beyond the ring. Market breadth is checked against a pass that selects
// every ranked symbol again for every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "engine/helpers.h"
#include "family_fixture.h"

namespace zem::family_test {
namespace {

using Series = std::array<std::int32_t, kDays>;
using Wide = std::int64_t;

// Per-row copies of one symbol's close, volume and raw packed volCents, in row order (row 0 the
// oldest), so the reference walks can index by row instead of by ring position.
struct Days {
    Series close{};
    Series volume{};
    Series packed{};
};

// Each row goes through DayIndexOfRow once. Close and volume come from the accessors, while packed
// reads rec.volCents at that index directly, because ease of movement divides by the packed sum.
Days RowsOf(const Store& st, const StockRecord& rec) {
    Days d;
    for (int r = 0; r < kDays; ++r) {
        const int p = DayIndexOfRow(st, r);
        d.close[r] = CloseOf(rec, p);
        d.volume[r] = VolumeOf(rec, p);
        d.packed[r] = rec.volCents[p];
    }
    return d;
}

// One walk back from row r over days with data, until `want` are found or row 0 is passed.
struct Walk {
    // found counts only days with a close above 0. lo starts at kMaxClose so the first close found
    // lowers it. first is the newest close found. lastExamined is the last row looked at, with or
    // without data, and stays -1 when the loop never runs (from below 0 or want 0 or less).
    int found = 0;
    Wide hi = 0, lo = kMaxClose, first = 0, volume = 0, packed = 0;
    int lastExamined = -1;
};

// Example: rows 5, 4 and 3 hold closes 10, 0 and 8, and want is 2 from row 5. Row 5 is found and
// sets first 10, row 4 is skipped, row 3 is found and the walk stops, giving hi 10, lo 8 and
// lastExamined 3.
Walk WalkBack(const Days& d, int from, int want) {
    Walk w;
    for (int k = from; k >= 0 && w.found < want; --k) {
        w.lastExamined = k;
        if (d.close[k] <= 0) continue;
        if (w.found == 0) w.first = d.close[k];
        ++w.found;
        w.hi = std::max<Wide>(w.hi, d.close[k]);
        w.lo = std::min<Wide>(w.lo, d.close[k]);
        w.volume += d.volume[k];
        w.packed += d.packed[k];
    }
    return w;
}

// Two passes. The first turns each close into its change from the previous close with data,
// looking back at most two rows. The second sums the last n changes at each row into up * 10000 /
// total.
Series Rsi(const Days& d, int n) {
    Series x{}, out{};
    for (int r = 0; r < kDays; ++r) x[r] = d.close[r] > 0 ? d.close[r] : kNoData;
    // Walking downward leaves x[r - 1] and x[r - 2] still holding closes when row r reads them.
    for (int r = kDays - 1; r >= 1; --r) {
        if (x[r] == kNoData) continue;
        std::int32_t q = x[r - 1];
        // At row 1 there is no row r - 2, so an empty row 0 gives no change.
        if (q == kNoData && r != 1) q = x[r - 2];
        x[r] = q != kNoData ? x[r] - q : kNoData;
    }
    x[0] = kNoData;
    out[0] = kNoData;
    for (int r = kDays - 1; r >= 1; --r) {
        out[r] = kNoData;
        // With n of 0, taken == n holds but total stays 0. With a negative n, taken never equals
        // n. Either way every row stays kNoData.
        if (r < n || x[r] == kNoData) continue;
        Wide up = 0, total = 0;
        int taken = 0;
        for (int k = r; k > 0 && taken < n; --k) {
            if (x[k] == kNoData) continue;
            ++taken;
            up += std::max(x[k], 0);
            total += std::abs(x[k]);
        }
        // Example: changes +30 and -10 give up 30 and total 40, so 7500.
        if (taken == n && total != 0) out[r] = ClampToCell(up * 10000 / total);
    }
    return out;
}

// Row r has data, so first is row r's own close. Example: close 15 in a window with lo 10 and hi
// 20 gives 5000. A flat window or fewer than n days gives no data.
Series Stochastic(const Days& d, int n) {
    Series out{};
    for (int r = 0; r < kDays; ++r) {
        out[r] = kNoData;
        if (d.close[r] <= 0) continue;
        const Walk w = WalkBack(d, r, n);
        if (w.found == n && w.lo < w.hi)
            out[r] = ClampToCell((w.first - w.lo) * 10000 / (w.hi - w.lo));
    }
    return out;
}

// Three stages: a typical value t over window w, its distance dev from the mean of up to m values
// of t, then dev over 1.5 times the mean absolute dev. When m is below 2, t is returned alone.
Series Cci(const Days& d, int w, int m) {
    Series t{}, dev{}, out{};
    for (int r = 0; r < kDays; ++r) {
        t[r] = kNoData;
        if (d.close[r] <= 0) continue;
        const Walk k = WalkBack(d, r, w);
        // Example: close 30, hi 30 and lo 24 give (84) * 10 / 3 = 280.
        if (k.found >= 1) t[r] = ClampToCell((d.close[r] + k.hi + k.lo) * 10 / 3);
    }
    if (m < 2) return t;
    for (int r = kDays - 1; r >= 0; --r) {
        dev[r] = kNoData;
        if (t[r] == kNoData) continue;
        Wide sum = 0;
        int taken = 0;
        for (int k = r; k > 0 && taken < m; --k) {
            if (t[k] != kNoData) sum += t[k], ++taken;
        }
        if (taken > 0) dev[r] = ClampToCell(t[r] - sum / taken);
    }
    for (int r = kDays - 1; r >= 0; --r) {
        out[r] = kNoData;
        // Rows below both w + m and 50 stay no data, even when dev exists.
        if (dev[r] == kNoData || !(r >= w + m || r >= 50)) continue;
        Wide sum = 0;
        int taken = 0;
        for (int k = r; k > 0 && taken < m; --k) {
            if (dev[k] != kNoData) sum += std::abs(dev[k]), ++taken;
        }
        if (taken == 0) continue;
        // The mean is truncated before scaling: a sum of 100 over 3 values gives 33 * 15 / 10 =
        // 49.
        const Wide md15 = sum / taken * 15 / 10;
        if (sum > 0 && md15 > 0) out[r] = ClampToCell(dev[r] * Wide{10000} / md15);
    }
    return out;
}

// The two windows of directional movement and ease of movement: the first n days with data at
// or before r, then up to n more before the last day the first walk examined.
std::pair<Walk, Walk> TwoWindows(const Days& d, int r, int n) {
    // The second window starts one row below the last row the first window examined, so the two
    // windows never share a row.
    const Walk one = WalkBack(d, r, n);
    Walk two;
    // If the first window found nothing or ended on row 0, two keeps found 0 and callers skip the
    // row.
    if (one.found > 0 && one.lastExamined > 0) two = WalkBack(d, one.lastExamined - 1, n);
    return {one, two};
}

// Index 0 is directional movement, index 1 the positive indicator, and index 2 the negative
// indicator.
std::array<Series, 3> Directional(const Days& d, int w, int m) {
    std::array<std::int32_t, kRowLength> tr{}, pdm{}, mdm{};
    for (int r = 0; r < kDays; ++r) {
        tr[r] = pdm[r] = mdm[r] = kNoData;
        if (d.close[r] <= 0) continue;
        const auto [one, two] = TwoWindows(d, r, w);
        if (one.found == 0 || two.found == 0) continue;
        Wide plus = std::max<Wide>(one.hi - two.hi, 0);
        Wide minus = std::max<Wide>(two.lo - one.lo, 0);
        // Only the larger move survives, and a tie zeroes plus: plus 5 and minus 5 leave minus at
        // 5.
        if (plus <= minus)
            plus = 0;
        else
            minus = 0;
        // True range is the largest of the newer window's range and its extremes' distances from
        // the older window's newest close.
        const Wide range = std::max({std::abs(one.hi - one.lo), std::abs(one.hi - two.first),
                                     std::abs(one.lo - two.first)});
        tr[r] = ClampToCell(range * 100);
        pdm[r] = ClampToCell(plus * 100);
        mdm[r] = ClampToCell(minus * 100);
    }
    if (m > 1) {
        SimpleAverage(tr, kDays, m);
        SimpleAverage(mdm, kDays, m);
        SimpleAverage(pdm, kDays, m);
    }
    std::array<Series, 3> out{};
    for (int r = 0; r < kDays; ++r) {
        out[0][r] = out[1][r] = out[2][r] = kNoData;
        // A zero true range is skipped, since both indicators divide by it.
        if (tr[r] == kNoData || pdm[r] == kNoData || mdm[r] == kNoData || tr[r] == 0) continue;
        const Wide pdi = Wide{pdm[r]} * 10000 / tr[r];
        const Wide mdi = Wide{mdm[r]} * 10000 / tr[r];
        // Example: pdi 6000 and mdi 2000 give 4000 * 10000 / 8000 = 5000.
        if (pdi + mdi != 0) out[0][r] = ClampToCell(std::abs((pdi - mdi) * 10000 / (pdi + mdi)));
        out[1][r] = ClampToCell(pdi);
        out[2][r] = ClampToCell(mdi);
    }
    return out;
}

Series VolumeAccumulator(const Days& d, int n) {
    Series out{};
    for (int r = 0; r < kDays; ++r) {
        out[r] = kNoData;
        if (d.close[r] <= 0) continue;
        const Walk w = WalkBack(d, r, n);
        // Distance of the close from the window's midpoint, weighted by the window's summed volume
        // and divided by 100.
        out[r] = ClampToCell((d.close[r] - (w.hi + w.lo) / 2) * w.volume / 100);
    }
    Wide acc = 0;
    for (auto& v : out) {
        // The running total skips empty cells: 5, ND, -2 becomes 5, ND, 3. acc keeps the unclamped
        // sum while each cell gets the clamped one.
        if (v != kNoData) v = ClampToCell(acc += v);
    }
    return out;
}

Series Wvad(const Days& d, int w, int m) {
    Series one{}, out{};
    for (int r = 0; r < kDays; ++r) {
        one[r] = kNoData;
        if (d.close[r] <= 0) continue;
        const Walk k = WalkBack(d, r, w);
        // The close of the oldest row the walk reached, or 0 when that row is empty or no row was
        // examined.
        const Wide last = k.lastExamined >= 0 ? std::max(d.close[k.lastExamined], 0) : 0;
        if (k.found >= 1 && k.hi != k.lo)
            one[r] = ClampToCell((d.close[r] - last) * k.volume / (k.hi - k.lo));
    }
    if (m <= 1) return one;
    // f is the first row with a value, or kDays - 1 when there is none.
    int f = kDays - 1;
    for (int r = 0; r < kDays; ++r) {
        if (one[r] != kNoData) {
            f = r;
            break;
        }
    }
    for (int r = kDays - 1; r >= 0; --r) {
        out[r] = kNoData;
        // Output starts only at f + m + w or at f + 50, whichever comes first.
        if (one[r] == kNoData || !(r >= f + m + w || r >= f + 50)) continue;
        Wide sum = 0;
        int added = 0;
        for (int k = r; k > 0 && added < m; --k) {
            if (one[k] != kNoData) sum += one[k], ++added;
        }
        // Up to m values ending at row r are summed, not averaged. k > 0 leaves row 0 out.
        if (added > 0) out[r] = ClampToCell(sum);
    }
    return out;
}

Series EaseOfMovement(const Days& d, int n) {
    Series out{};
    for (int r = 0; r < kDays; ++r) {
        out[r] = kNoData;
        if (d.close[r] <= 0) continue;
        const auto [one, two] = TwoWindows(d, r, n);
        // A packed sum of 0 or less would make the divisor meaningless, so the row stays empty.
        if (one.found == 0 || two.found == 0 || one.packed <= 0) continue;
        const Wide move = (one.hi + one.lo) / 2 - (two.hi + two.lo) / 2;
        out[r] = ClampToCell(move * (one.hi - one.lo) * 10000 / one.packed);
    }
    return out;
}

// Ragged data: runs of days without data, flat stretches, jumps, large and zero volumes.
void RandomData(FamilyStore& fs, int s, unsigned seed) {
    std::mt19937 gen(seed);
    std::int32_t close = 2000;
    for (int r = 0; r < kDays; ++r) {
        // Per row, 8% of rolls leave the row empty, the next 12% keep the close, 3% jump, and the
        // rest drift by -100..+100 within 1..kMaxClose. Rolls below 30 draw volume up to
        // kMaxVolume - 1; the others draw below 50000.
        const unsigned roll = gen() % 100;
        if (roll < 8) {
            fs.SetRow(s, r, 0, 0);
            continue;
        }
        if (roll < 20) {
            // flat
        } else if (roll < 23) {
            close = static_cast<std::int32_t>(100 + gen() % 900000);
        } else {
            close = std::clamp<std::int32_t>(close + static_cast<std::int32_t>(gen() % 201) - 100,
                                             1, kMaxClose);
        }
        const auto volume =
            static_cast<std::int32_t>(roll < 30 ? gen() % kMaxVolume : gen() % 50000);
        fs.SetRow(s, r, close, volume);
    }
}

// Series and Row return exactly kDays cells, so the copy fills the array.
Series AsSeries(const std::vector<std::int32_t>& v) {
    Series s{};
    std::copy(v.begin(), v.end(), s.begin());
    return s;
}

// Periods from negative through 0 and 1 up to the full ring and past it.
const int kPeriods[] = {-1, 0, 1, 2, 3, 5, 14, 60, 259, 520, 600};
// Used for both w and m in every combination, 36 pairs per seed.
const int kPairs[] = {0, 1, 2, 14, 30, 300};

TEST(FamilyReference, SlidingWindowsMatchRowByRowWalks) {
    for (unsigned seed : {1u, 2u, 3u}) {
        // Seed 2 puts lastPos at 519 and the others at 77, so the ring wraps at different rows.
        FamilyStore fs(1, seed == 2 ? 519 : 77);
        RandomData(fs, 1, seed);
        if (seed == 3) fs.SetRow(1, 0, 0);  // short windows that end on an empty row 0
        const Days d = RowsOf(fs.st, fs.Record(1));
        for (int n : kPeriods) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " n " << n);
            // Single-period kinds read the period from params[3]. The paired kinds below put m in
            // params[3] and w in params[6].
            EXPECT_EQ(AsSeries(fs.Series(Col(kWilderRsi, {{3, n}}))), Rsi(d, n));
            EXPECT_EQ(AsSeries(fs.Series(Col(kLaneStochastic, {{3, n}}))), Stochastic(d, n));
            EXPECT_EQ(AsSeries(fs.Series(Col(kVolumeAccumulator, {{3, n}}))),
                      VolumeAccumulator(d, n));
            EXPECT_EQ(AsSeries(fs.Series(Col(kEaseOfMovement, {{3, n}}))), EaseOfMovement(d, n));
        }
        for (int w : kPairs) {
            for (int m : kPairs) {
                SCOPED_TRACE(::testing::Message() << "seed " << seed << " w " << w << " m " << m);
                const std::initializer_list<std::pair<int, int>> p = {{3, m}, {6, w}};
                EXPECT_EQ(AsSeries(fs.Series(Col(kCommodityChannel, p))), Cci(d, w, m));
                EXPECT_EQ(AsSeries(fs.Series(Col(kWvad, p))), Wvad(d, w, m));
                const auto dm = Directional(d, w, m);
                // The three directional kinds are computed together in one table and compared
                // column by column.
                fs.Compute({Col(kDirectionalMovement, p), Col(kPositiveDirectional, p),
                            Col(kNegativeDirectional, p)});
                EXPECT_EQ(AsSeries(fs.Row(0)), dm[0]);
                EXPECT_EQ(AsSeries(fs.Row(1)), dm[1]);
                EXPECT_EQ(AsSeries(fs.Row(2)), dm[2]);
            }
        }
    }
}

// Every row asks every ranked symbol, selecting it again each time.
Series BreadthRowByRow(FamilyStore& fs, int code) {
    // The slow path re-selects every ranked symbol for every row. An advance adds day t's volume,
    // while a decline adds the volume of the comparison day q.
    Series out{};
    for (int r = 0; r < kDays; ++r) {
        Wide adv = 0, dec = 0, advVol = 0, decVol = 0;
        for (int s = 1; s <= std::min(fs.st.stockCount, fs.st.rankCount); ++s) {
            SelectSymbol(fs.st, SelectMode::kLoad, s);
            const StockRecord& rec = *fs.st.curRecord;
            // The select still runs for row 0 before it is skipped, since row 0 has no earlier
            // day.
            if (r == 0) continue;
            const int t = DayIndexOfRow(fs.st, r);
            int q = DayIndexOfRow(fs.st, r - 1);
            // An empty previous day falls back one more row, but only from row 2 on.
            if (CloseOf(rec, q) == 0 && r >= 2) q = DayIndexOfRow(fs.st, r - 2);
            if (CloseOf(rec, t) <= 0 || rec.closeWhole[q] <= 0) continue;
            if (CloseOf(rec, t) > CloseOf(rec, q)) ++adv, advVol += VolumeOf(rec, t);
            if (CloseOf(rec, t) < CloseOf(rec, q)) ++dec, decVol += VolumeOf(rec, q);
        }
        switch (code) {
            case kAdvances:
                out[r] = ClampToCell(adv * 100);
                break;
            case kDeclines:
                out[r] = ClampToCell(dec * 100);
                break;
            case kAdvancingVolume:
                out[r] = ClampToCell(advVol);
                break;
            case kDecliningVolume:
                out[r] = ClampToCell(decVol);
                break;
            default:
                // Integer math, left to right. Example: adv 4, dec 2, decVol 500 and advVol 1000
                // give 400 / 2 * 500 / 1000 = 100. Any zero count or volume gives no data.
                out[r] = (adv == 0 || dec == 0 || advVol == 0 || decVol == 0)
                             ? kNoData
                             : ClampToCell(adv * 100 / dec * decVol / advVol);
        }
    }
    return out;
}

TEST(FamilyReference, BreadthSymbolBySymbolMatchesRowByRow) {
    FamilyStore fs(9, 400);
    for (int s = 1; s <= 9; ++s) RandomData(fs, s, 10u + static_cast<unsigned>(s));
    // Only symbols 1..8 are ranked. The tables are computed with symbol 9 selected, which counts
    // toward nothing.
    fs.st.rankCount = 8;
    for (int code : {kAdvances, kDeclines, kAdvancingVolume, kDecliningVolume, kArmsIndex}) {
        SCOPED_TRACE(code);
        const auto fast = AsSeries(fs.Series(Col(code), 9));
        EXPECT_EQ(fast, BreadthRowByRow(fs, code));
    }
}

}  // namespace
}  // namespace zem::family_test
