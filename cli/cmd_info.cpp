// zem info: the configuration echo, the stock count, every symbol with its last close and
// volume, and the index average's last value.
#include <cstdio>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "store/access.h"
#include "store/parmfile.h"

namespace zem::cli {

namespace {

// The most recent day with a close, counting back from lastPos over the ring; -1 when none.
int LastDayWithClose(const Store& st, const StockRecord& rec) {
    for (int back = 0; back < kDays; ++back) {
        const int d = ((st.lastPos - back) % kDays + kDays) % kDays;
        if (CloseOf(rec, d) > 0) return d;
    }
    return -1;
}

std::string Price(std::int32_t hundredths) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld.%2.2ld", static_cast<long>(hundredths / 100),
                  static_cast<long>(hundredths % 100));
    return buf;
}

std::string SymbolLine(const Store& st, int number, const StockRecord& rec) {
    const int d = LastDayWithClose(st, rec);
    const std::int32_t close = d < 0 ? 0 : CloseOf(rec, d);
    const std::int32_t volume = d < 0 ? 0 : VolumeOf(rec, d);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%4d %-7.7s %-19.19s %8s %9ld", number, rec.symbol, rec.name,
                  Price(close).c_str(), static_cast<long>(volume));
    return buf;
}

}  // namespace

int RunInfo(const Args& args, std::ostream& out, std::ostream& err) {
    Store st;
    if (!OpenForCommand(st, args, /*colors=*/false, err)) return kExitFailed;
    const std::string echo = ConfigurationEcho(st);
    out << echo.substr(1) << '\n';  // the log's lines, each of which begins with a line feed
    out << "Stock Count    = " << st.stockCount << '\n';
    for (int s = 1; s <= st.stockCount; ++s) {
        if (SelectSymbol(st, SelectMode::kLoad, s) != s) {
            err << "zem: symbol " << s << " could not be loaded\n";
            return kExitFailed;
        }
        out << SymbolLine(st, s, *st.curRecord) << '\n';
    }
    const int d = LastDayWithClose(st, st.indexRecord);
    out << "Index Average  = " << Price(d < 0 ? 0 : CloseOf(st.indexRecord, d)) << '\n';
    return kExitOk;
}

}  // namespace zem::cli
