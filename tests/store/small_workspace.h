#pragma once
// A small installation laid out like the real one: ROOT/ZEM2W/START.ZEM and the files it names,
// with n symbols in data mode R whose closes rise by a cent a day over the last 30 days.

#include <cstring>
#include <string>

#include "store/access.h"
#include "store/calendar.h"
#include "store/parmfile.h"
#include "store/stockfile.h"
#include "workspace_fixture.h"

namespace zem::testing_support {

inline constexpr int kSmallSysYear = 26;
inline constexpr int kSmallSysDay = 100;

inline std::string SmallStartList() {
    return "; small workspace\r\n"
           "#01=\\ZEM2W\\BASENAME\r\n#02=\\ZEM2W\\DATA\\\r\n#03=\\ZEM2W\\PARMS.ZEM\r\n"
           "#04=\\ZEM2W\\TABLE.ZEM\r\n#05=\\ZEM2W\\LOG.ZEM\r\n#06=\\ZEM2W\\EPS.ZEM\r\n"
           "#07=\\ZEM2W\\NOTES\\\r\n#11=\\ZEM2W\\C01.ZEM\r\n#12=\\ZEM2W\\C02.ZEM\r\n"
           "#19=\\ZEM2W\\PALETTE.ZEM\r\n#24=5\r\n#26=10\r\n";
}

inline std::string SmallSymbol(int i) { return "S" + std::to_string(i); }

// Writes the workspace under dir; returns the host path of the start list.
inline std::string WriteSmallWorkspace(const TempDir& dir, int symbols) {
    Store frame;
    frame.sysYear = kSmallSysYear;
    frame.sysDay = kSmallSysDay;
    frame.lastPos = kSmallSysDay;
    frame.yearStart = {0, 0, 0, 0};
    CompleteYearStarts(frame);
    dir.Write("ZEM2W/START.ZEM", SmallStartList());
    dir.Write("ZEM2W/PARMS.ZEM", EncodeParameterFile(frame));
    dir.Write("ZEM2W/TABLE.ZEM", "");
    dir.Write("ZEM2W/C01.ZEM", "a" + std::string(32, '\'') + "\r\nb");
    std::string list = " Volume in drive C has no label\r\n Directory of C:\\ZEM2W\\DATA\r\n\r\n";
    for (int i = 1; i <= symbols; ++i) {
        const std::string sym = SmallSymbol(i);
        list += sym + std::string(9 - sym.size(), ' ') + "DAT      3758 12-01-26  4:10p\r\n";
        StockRecord rec;
        MakeBlankRecord(frame, rec, sym);
        const std::string name = "COMPANY " + std::to_string(i);
        std::memcpy(rec.name, name.data(), name.size());
        for (int back = 0; back < 30; ++back)
            SetDay(rec, kSmallSysDay - back, 1000 * i + 100 - back, 1000 + i);
        dir.Write("ZEM2W/DATA/" + sym + ".DAT",
                  EncodeStockFile(rec, frame.sysYear, frame.yearStart[2]));
    }
    list += "       " + std::to_string(symbols) + " file(s)     123456 bytes\r\n";
    dir.Write("ZEM2W/BASENAME", list);
    return dir.Path("ZEM2W/START.ZEM");
}

// A Dow Jones daily quote line for the small workspace's update day (05/25/26) with volume 1,000.
inline std::string DailyQuote(const std::string& sym, const std::string& close) {
    std::string line = sym;
    line.resize(9, ' ');
    line += "05/25/26";
    line.resize(48, ' ');
    line += close;
    line.resize(60, ' ');
    return line + "1,000\r\n";
}

}  // namespace zem::testing_support
