// A stock file decoded in several calendar frames (lower and upper half of the ring, the
// first and last trading day, one week behind), written back and decoded again: whatever reads
// as whole must read back whole with the same days. The corpus holds damaged files (data lines
// lost, repeated, out of order, of both forms) that must read as damaged.
#include "fuzz/support.h"
#include "store/calendar.h"
#include "store/stockfile.h"

using namespace zem;

namespace {

struct FrameCase {
    int sysYear;
    int sysDay;
    bool upper;
};

StockFileFrame MakeFrame(const FrameCase& c) {
    Store st;
    st.sysYear = c.sysYear;
    st.sysDay = c.sysDay;
    st.lastPos = c.sysDay + (c.upper ? kYearDays : 0);
    CompleteYearStarts(st);
    return FrameOf(st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const StockFileFrame kFrames[] = {MakeFrame({94, 100, false}), MakeFrame({26, 0, true}),
                                             MakeFrame({99, 259, true}), MakeFrame({0, 37, false})};
    const std::string_view bytes = fuzz::AsText(data, size);
    for (const StockFileFrame& frame : kFrames) {
        StockRecord rec{};
        if (!DecodeStockFile(bytes, frame, rec)) continue;
        const std::string again = EncodeStockFile(rec, frame.sysYear, frame.yearStartCur);
        StockRecord back{};
        // A whole file written back reads back whole, with the same days.
        if (!DecodeStockFile(again, frame, back)) __builtin_trap();
        for (int d = 0; d < kDays; ++d)
            if (back.closeWhole[d] != rec.closeWhole[d] || back.volCents[d] != rec.volCents[d])
                __builtin_trap();
    }
    return 0;
}
