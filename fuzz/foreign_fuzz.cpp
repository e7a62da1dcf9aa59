// A P, T or MetaStock data file (five and seven fields) decoded into the 520-day window of
// the demo workspace's calendar, then scaled and composed into a record.
#include "fuzz/support.h"
#include "store/calendar.h"
#include "store/foreign.h"

using namespace zem;

namespace {

Store FrameStore() {
    Store st;
    st.sysYear = 26;
    st.sysDay = 100;
    st.lastPos = 360;
    CompleteYearStarts(st);
    return st;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Store st = FrameStore();
    static constexpr std::pair<int, int> kForms[] = {
        {kModeP, 7}, {kModeT, 6}, {kModeM, 5}, {kModeM, 7}};
    for (const auto& [mode, listed] : kForms) {
        ForeignSeries series =
            DecodeForeignFile(fuzz::AsText(data, size), mode, ForeignFields(mode, listed), st);
        ScaleWholeVolumes(series);
        StockRecord rec{};
        ComposeForeignDays(series, rec);
    }
    return 0;
}
