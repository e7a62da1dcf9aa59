#pragma once
// A workspace on disk for the stock-file tests: a store whose start list lives in ZEM2W/ of a
// temporary drive root, with the data directory \DATA\ and a log file, and byte builders for
// the numbers of foreign data files.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/stockfile.h"
#include "store/store.h"
#include "workspace_fixture.h"

namespace zem::testing_support {

class StockWorkspace {
  public:
    explicit StockWorkspace(int dataMode, int cacheSize = 52) {
        st.fs = &disk;
        st.rootDir = dir.Path();
        st.startDir = dir.Path("ZEM2W");
        dir.Write("ZEM2W/.keep", "");
        dir.Write("DATA/.keep", "");
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.fileNames[kLogFile] = "LOG.ZEM";
        st.logEnabled = 1;
        st.dataMode = dataMode;
        st.cacheSize = cacheSize;
        st.namesSize = 520;
        allocated = AllocateStore(st, nullptr);
    }

    // The SystemDate sysDay of trading year sysYear, the current year in the upper half when
    // upper is set; year starts from the calendar.
    void Frame(int sysYear, int sysDay, bool upper) {
        st.sysYear = sysYear;
        st.sysDay = sysDay;
        st.lastPos = sysDay + (upper ? kYearDays : 0);
        st.yearStart = {};
        CompleteYearStarts(st);
    }

    void List(const std::string& text) { dir.Write("ZEM2W/BASENAME", text); }
    // Writes the own stock file of a symbol in the current frame.
    void Stock(const std::string& symbol, const StockRecord& rec) {
        dir.Write("DATA/" + symbol + ".DAT", EncodeStockFile(rec, st.sysYear, st.yearStart[2]));
    }
    std::string Log() const { return dir.Read("ZEM2W/LOG.ZEM"); }

    TempDir dir;
    DiskFileSystem disk;
    Store st;
    bool allocated = false;
};

// MBF single precision bytes of v (0.1mmm x 2^(e-128), sign in bit 7 of byte 2), built
// through frexp so that the test does not share the decoder's bit arithmetic.
inline std::array<std::uint8_t, 4> Mbf(double v) {
    if (v == 0) return {0, 0, 0, 0};
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // 0.5 <= m < 1
    const auto mant = static_cast<std::uint32_t>(std::ldexp(m, 24)) & 0x7FFFFFu;
    return {static_cast<std::uint8_t>(mant), static_cast<std::uint8_t>(mant >> 8),
            static_cast<std::uint8_t>((mant >> 16) | (v < 0 ? 0x80 : 0)),
            static_cast<std::uint8_t>(e + 128)};
}

// Collects the status lines of long loads.
class RecordingReporter : public StoreReporter {
  public:
    void StatusLine(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

inline std::array<std::uint8_t, 4> Ieee(float v) {
    std::array<std::uint8_t, 4> b{};
    std::memcpy(b.data(), &v, 4);  // the test machines are little-endian
    return b;
}

inline void Append(std::string& out, const std::array<std::uint8_t, 4>& b) {
    out.append(reinterpret_cast<const char*>(b.data()), 4);
}

}  // namespace zem::testing_support
