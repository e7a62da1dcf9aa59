// ComputeTable on a ten-column day table for one symbol: price, three moving averages, RSI,
// stochastic, CCI, DX, +DI and on-balance volume over the 520-day ring, beside the same nine
// indicators written the way a floating-point indicator library computes them.
#include "engine/engine.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/kinds.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/store.h"

namespace {

using namespace zem;

void SetColumn(Store& st, int c, int code, std::initializer_list<std::pair<int, int>> params) {
    ColumnDef& def = st.columns[static_cast<std::size_t>(c)];
    def = ColumnDef{};
    def.params[0] = static_cast<std::int16_t>(code);
    def.params[6] = 260;
    def.params[7] = 260;
    for (auto [i, v] : params) def.params[i] = static_cast<std::int16_t>(v);
}

// One symbol with a deterministic random walk of closes and volumes, a few days without data.
void FillStore(Store& st) {
    st.stockCount = 1;
    st.cacheSize = 5;
    st.maxColumns = 10;
    st.maxTables = 1;
    st.lastPos = 300;
    bool shrunk = false;
    AllocateStore(st, &shrunk);
    std::uint32_t seed = 12345;
    std::int32_t close = 5000;
    for (int d = 0; d < kDays; ++d) {
        seed = seed * 1103515245u + 12345u;
        close += static_cast<std::int32_t>((seed >> 16) % 201) - 100;
        if (close < 100) close = 100;
        const std::int32_t volume = 10000 + static_cast<std::int32_t>((seed >> 8) % 90000);
        SetDay(st.cache[0], d, d % 97 == 13 ? 0 : close, volume);
    }
    SetColumn(st, 0, kStockPrice, {});
    SetColumn(st, 1, kStockPrice, {{1, 10}});        // simple 10 days
    SetColumn(st, 2, kStockPrice, {{1, 300 + 20}});  // weighted 20 days
    SetColumn(st, 3, kStockPrice, {{1, 600 + 50}});  // exponential 50 days
    SetColumn(st, 4, kWilderRsi, {{3, 14}});
    SetColumn(st, 5, kLaneStochastic, {{3, 14}});
    SetColumn(st, 6, kCommodityChannel, {{3, 20}, {6, 14}});
    SetColumn(st, 7, kDirectionalMovement, {{3, 14}, {6, 14}});
    SetColumn(st, 8, kPositiveDirectional, {{3, 14}, {6, 14}});
    SetColumn(st, 9, kOnBalanceVolume, {});
}

void BM_DayTableTenColumns(benchmark::State& state) {
    Store st;
    FillStore(st);
    Engine eng;
    eng.Allocate(st.maxColumns);
    SelectSymbol(st, SelectMode::kLoad, 1);
    for (auto _ : state) {
        ComputeTable(st, eng);
        benchmark::DoNotOptimize(eng.columnWork.data());
    }
    state.SetItemsProcessed(state.iterations() * 10 * kDays);
}
BENCHMARK(BM_DayTableTenColumns)->Unit(benchmark::kMicrosecond);

// One column of the ten alone (the next column null), to see where the time goes.
void BM_SingleColumn(benchmark::State& state) {
    Store st;
    FillStore(st);
    const auto column = static_cast<std::size_t>(state.range(0));
    st.columns[0] = st.columns[column];
    SetColumn(st, 1, kNull, {});
    Engine eng;
    eng.Allocate(st.maxColumns);
    SelectSymbol(st, SelectMode::kLoad, 1);
    for (auto _ : state) {
        ComputeTable(st, eng);
        benchmark::DoNotOptimize(eng.columnWork.data());
    }
}
BENCHMARK(BM_SingleColumn)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// The float baseline: plain double-precision O(n) indicators over the days with data, one
// function per indicator as a library offers them (each recomputes what it needs, as +DI and
// DX do the directional movement), on arrays prepared once.
struct FloatInput {
    std::vector<double> close;
    std::vector<double> volume;
};

FloatInput FloatInputOf(const Store& st) {
    FloatInput in;
    for (int d = 0; d < kDays; ++d) {
        const std::int32_t c = CloseOf(st.cache[0], DayIndexOfRow(st, d));
        if (c <= 0) continue;
        in.close.push_back(c / 100.0);
        in.volume.push_back(VolumeOf(st.cache[0], DayIndexOfRow(st, d)));
    }
    return in;
}

void FloatSma(const double* x, int n, int w, double* out) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        if (i >= w) sum -= x[i - w];
        out[i] = i + 1 >= w ? sum / w : NAN;
    }
}

void FloatWma(const double* x, int n, int w, double* out) {
    const double weights = w * (w + 1) / 2.0;
    double plain = 0;
    double weighted = 0;
    for (int i = 0; i < n; ++i) {
        weighted += w * x[i] - plain;
        plain += x[i];
        if (i >= w) plain -= x[i - w];
        out[i] = i + 1 >= w ? weighted / weights : NAN;
    }
}

void FloatEma(const double* x, int n, int w, double* out) {
    const double alpha = 2.0 / (w + 1);
    double e = x[0];
    out[0] = NAN;
    for (int i = 1; i < n; ++i) {
        e += alpha * (x[i] - e);
        out[i] = i + 1 >= w ? e : NAN;
    }
}

void FloatRsi(const double* x, int n, int w, double* out) {
    std::array<double, kDays> up;
    std::array<double, kDays> move;
    double upSum = 0;
    double moveSum = 0;
    out[0] = NAN;
    for (int i = 1; i < n; ++i) {
        const double d = x[i] - x[i - 1];
        up[i] = d > 0 ? d : 0;
        move[i] = std::fabs(d);
        upSum += up[i];
        moveSum += move[i];
        if (i > w) {
            upSum -= up[i - w];
            moveSum -= move[i - w];
        }
        out[i] = i >= w && moveSum > 0 ? 100.0 * upSum / moveSum : NAN;
    }
}

// Highest and lowest of the last w values through two monotonic queues.
void FloatExtremes(const double* x, int n, int w, double* hi, double* lo) {
    std::array<int, kDays> qh;
    std::array<int, kDays> ql;
    int hh = 0, ht = 0, lh = 0, lt = 0;
    for (int i = 0; i < n; ++i) {
        while (ht > hh && x[qh[ht - 1]] <= x[i]) --ht;
        qh[ht++] = i;
        if (qh[hh] <= i - w) ++hh;
        while (lt > lh && x[ql[lt - 1]] >= x[i]) --lt;
        ql[lt++] = i;
        if (ql[lh] <= i - w) ++lh;
        hi[i] = x[qh[hh]];
        lo[i] = x[ql[lh]];
    }
}

void FloatStochastic(const double* x, int n, int w, double* out) {
    std::array<double, kDays> hi;
    std::array<double, kDays> lo;
    FloatExtremes(x, n, w, hi.data(), lo.data());
    for (int i = 0; i < n; ++i)
        out[i] = i + 1 >= w && hi[i] > lo[i] ? 100.0 * (x[i] - lo[i]) / (hi[i] - lo[i]) : NAN;
}

void FloatCci(const double* x, int n, int m, int w, double* out) {
    std::array<double, kDays> hi;
    std::array<double, kDays> lo;
    std::array<double, kDays> tp;
    std::array<double, kDays> dev;
    FloatExtremes(x, n, w, hi.data(), lo.data());
    double tpSum = 0;
    double devSum = 0;
    for (int i = 0; i < n; ++i) {
        tp[i] = (x[i] + hi[i] + lo[i]) / 3.0;
        tpSum += tp[i];
        if (i >= m) tpSum -= tp[i - m];
        dev[i] = tp[i] - tpSum / std::min(i + 1, m);
        devSum += std::fabs(dev[i]);
        if (i >= m) devSum -= std::fabs(dev[i - m]);
        const double md = devSum / std::min(i + 1, m);
        out[i] = i + 1 >= m + w && md > 0 ? dev[i] / (0.015 * md) : NAN;
    }
}

// True range and the two directional movements, smoothed over m days.
void FloatMovement(const double* x, int n, int m, int w, double* tr, double* pdm, double* mdm) {
    std::array<double, kDays> hi;
    std::array<double, kDays> lo;
    std::array<double, 3 * kDays> raw{};
    FloatExtremes(x, n, w, hi.data(), lo.data());
    for (int i = w; i < n; ++i) {
        double plus = std::max(hi[i] - hi[i - w], 0.0);
        double minus = std::max(lo[i - w] - lo[i], 0.0);
        if (plus <= minus) {
            plus = 0;
        } else {
            minus = 0;
        }
        const double f2 = x[i - w];
        raw[static_cast<std::size_t>(i)] =
            std::max({hi[i] - lo[i], std::fabs(hi[i] - f2), std::fabs(lo[i] - f2)});
        raw[static_cast<std::size_t>(kDays + i)] = plus;
        raw[static_cast<std::size_t>(2 * kDays + i)] = minus;
    }
    FloatSma(raw.data(), n, m, tr);
    FloatSma(raw.data() + kDays, n, m, pdm);
    FloatSma(raw.data() + 2 * kDays, n, m, mdm);
}

void FloatPlusDi(const double* x, int n, int m, int w, double* out) {
    std::array<double, 3 * kDays> s;
    double* tr = s.data();
    double* pdm = tr + n;
    FloatMovement(x, n, m, w, tr, pdm, pdm + n);
    for (int i = 0; i < n; ++i) out[i] = i >= w + m && tr[i] > 0 ? 100.0 * pdm[i] / tr[i] : NAN;
}

void FloatDx(const double* x, int n, int m, int w, double* out) {
    std::array<double, 3 * kDays> s;
    double* tr = s.data();
    double* pdm = tr + n;
    double* mdm = pdm + n;
    FloatMovement(x, n, m, w, tr, pdm, mdm);
    for (int i = 0; i < n; ++i) {
        const double pdi = 100.0 * pdm[i] / tr[i];
        const double mdi = 100.0 * mdm[i] / tr[i];
        out[i] = i >= w + m && tr[i] > 0 && pdi + mdi > 0
                     ? 100.0 * std::fabs(pdi - mdi) / (pdi + mdi)
                     : NAN;
    }
}

void FloatObv(const double* x, const double* v, int n, double* out) {
    double acc = 0;
    out[0] = 0;
    for (int i = 1; i < n; ++i) {
        if (x[i] > x[i - 1]) acc += v[i];
        if (x[i] < x[i - 1]) acc -= v[i];
        out[i] = acc;
    }
}

// The nine indicators of the day table into nine output rows of n values.
void FloatDayTable(const FloatInput& in, std::vector<double>& out) {
    const int n = static_cast<int>(in.close.size());
    const double* x = in.close.data();
    const auto row = [&](int i) { return out.data() + static_cast<std::size_t>(i * n); };
    FloatSma(x, n, 10, row(0));
    FloatWma(x, n, 20, row(1));
    FloatEma(x, n, 50, row(2));
    FloatRsi(x, n, 14, row(3));
    FloatStochastic(x, n, 14, row(4));
    FloatCci(x, n, 20, 14, row(5));
    FloatDx(x, n, 14, 14, row(6));
    FloatPlusDi(x, n, 14, 14, row(7));
    FloatObv(x, in.volume.data(), n, row(8));
}

void BM_FloatBaseline(benchmark::State& state) {
    Store st;
    FillStore(st);
    const FloatInput in = FloatInputOf(st);
    std::vector<double> out(9 * in.close.size());
    for (auto _ : state) {
        FloatDayTable(in, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FloatBaseline)->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The table and the float baseline in turn, 50 of each per round, so that both see the same
// machine: CPU microseconds of each and their ratio (table / float; at most 1 is the aim).
void BM_TableVersusFloat(benchmark::State& state) {
    Store st;
    FillStore(st);
    Engine eng;
    eng.Allocate(st.maxColumns);
    SelectSymbol(st, SelectMode::kLoad, 1);
    const FloatInput in = FloatInputOf(st);
    std::vector<double> out(9 * in.close.size());
    constexpr int kRound = 50;
    double table = 0;
    double baseline = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        for (int i = 0; i < kRound; ++i) {
            ComputeTable(st, eng);
            benchmark::DoNotOptimize(eng.columnWork.data());
        }
        const double t1 = ThreadSeconds();
        for (int i = 0; i < kRound; ++i) {
            FloatDayTable(in, out);
            benchmark::DoNotOptimize(out.data());
        }
        table += t1 - t0;
        baseline += ThreadSeconds() - t1;
    }
    const double rounds = static_cast<double>(state.iterations()) * kRound;
    state.counters["table_us"] = table / rounds * 1e6;
    state.counters["float_us"] = baseline / rounds * 1e6;
    state.counters["ratio"] = baseline > 0 ? table / baseline : 0;
}
BENCHMARK(BM_TableVersusFloat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
