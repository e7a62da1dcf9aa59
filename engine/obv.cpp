// ON BALANCE VOLUME: the running sum of the volume of rising days less that of falling days, in
// shares, from 0 at the oldest row.
#include <array>

#include "engine/daychange.h"
#include "engine/families.h"

namespace zem {
namespace {

// Each row's signed volume (0 without both closes) and whether it has both closes, compared as
// ForEachDayChange compares (one day without a close bridged). The direction is -1, 0 or 1
// times the volume, not a branch: whether a close rose is as hard to foresee as the market. No
// step depends on the one before, so the loop is vectorised.
ZEM_LOOP_BODY void SignedVolumesBody(const DaySeries& s, std::int64_t* moved,
                                     std::int32_t* compared) {
    for (std::size_t r = 1; r < kDays; ++r) {
        const std::int32_t before = s.close[r - 1];
        const std::int32_t prevClose = (before == 0 && r >= 2) ? s.close[r - 2] : before;
        const std::int32_t close = s.close[r];
        const std::int32_t both = (prevClose > 0) & (close > 0);
        const std::int32_t direction = (close > prevClose) - (close < prevClose);
        moved[r] = std::int64_t{direction * both} * s.volume[r];
        compared[r] = both;
    }
}

void SignedVolumesGeneric(const DaySeries& s, std::int64_t* moved, std::int32_t* compared) {
    SignedVolumesBody(s, moved, compared);
}

ZEM_AVX2_COPY void SignedVolumesAvx2(const DaySeries& s, std::int64_t* moved,
                                     std::int32_t* compared) {
    SignedVolumesBody(s, moved, compared);
}

}  // namespace

void OnBalanceVolume(ColumnContext& ctx) {
    const DaySeries& s = ctx.Series();
    std::array<std::int64_t, kDays> moved;
    std::array<std::int32_t, kDays> compared;
    if (ctx.eng.vectorPath == VectorPath::kAvx2) {
        SignedVolumesAvx2(s, moved.data(), compared.data());
    } else {
        SignedVolumesGeneric(s, moved.data(), compared.data());
    }
    // The running sum, as CumulativeSeries keeps it: rows without both closes add nothing.
    auto row = ctx.Row();
    row[0] = kNoData;
    std::int64_t acc = 0;
    for (std::size_t r = 1; r < kDays; ++r) {
        acc += moved[r];
        row[r] = compared[r] ? ClampToCell(acc) : kNoData;
    }
}

}  // namespace zem
