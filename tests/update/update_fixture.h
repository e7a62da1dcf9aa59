#pragma once
// A workspace on disk for the update tests: a drive root in a temporary directory holding
// ZEM2W/ (start directory, stock list, log, quote file, templates) and DATA/ (stock files), a
// store with its cache loaded, and a reporter that records what the screen would show.

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/stockfile.h"
#include "store/stockfiles.h"
#include "store/store.h"
#include "store/workspace_fixture.h"
#include "update/datestep.h"
#include "update/updatejob.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem::update_test {

using TempRoot = testing_support::TempDir;

// What the screen would show: status lines with trailing blanks trimmed (an overwrite replaces
// the last line), and the statistics fields.
class RecordingReporter : public UpdateReporter {
  public:
    void StatusLine(int row, std::string_view line, bool overwrite) override {
        std::string text(line);
        text.erase(text.find_last_not_of(' ') + 1);
        if (overwrite && !lines.empty())
            lines.back() = text;
        else
            lines.push_back(text);
        rows.push_back(row);
    }
    void StatsFieldChanged(StatsField field, std::string_view text) override {
        fields[static_cast<int>(field)] = std::string(text);
    }
    bool Has(std::string_view text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.starts_with(prefix)) ++n;
        return n;
    }
    std::vector<std::string> lines;
    std::vector<int> rows;
    std::string fields[4];
};

// A line with texts placed at fixed columns.
inline std::string Cols(std::initializer_list<std::pair<int, std::string_view>> parts) {
    std::string line;
    for (const auto& [col, text] : parts) {
        if (line.size() < static_cast<std::size_t>(col))
            line.resize(static_cast<std::size_t>(col), ' ');
        line.replace(static_cast<std::size_t>(col), text.size(), text);
    }
    return line;
}

class Workspace {
  public:
    // Symbols in list order; the SystemDate is trading day sysDay of 94, in the lower half.
    explicit Workspace(std::vector<std::string> symbols, int cacheSize = 52, int sysDay = 100,
                       bool upper = false, int namesSize = 520)
        : log(st, &reporter), symbols_(std::move(symbols)) {
        st.fs = &disk;
        st.rootDir = root.Path();
        st.startDir = root.Path("ZEM2W");
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.fileNames[kLogFile] = "LOG.ZEM";
        st.fileNames[kQuoteFile] = "QUOTES.LOG";
        st.fileNames[kScript1] = "ASP1.ASP";
        st.fileNames[kScript2] = "ASP2.ASP";
        st.fileNames[kScript3] = "ASP3.ASP";
        st.fileNames[kScriptOut] = "DAY.ASP";
        st.fileNames[kParmsFile] = "PARMS.ZEM";
        st.logEnabled = 1;
        st.cacheSize = cacheSize;
        st.namesSize = namesSize;
        st.sysYear = 94;
        st.sysDay = sysDay;
        st.lastPos = sysDay + (upper ? kYearDays : 0);
        CompleteYearStarts(st);
        std::string list;
        for (const auto& s : symbols_) list += s + "      DAT      3200 01-01-94  12:00a\r\n";
        root.Write("ZEM2W/BASENAME", list);
        root.Write("DATA/.keep", "");
        root.Write("ZEM2W/LOG.ZEM", "\r\nStart ZEM/2 V2.2 for Windows");
        AllocateStore(st, nullptr);
        st.cacheFirst = 1;
        LoadCache(st);
    }

    // The "mm/dd/yy" of trading day t of trading year yy.
    std::string Date(int t, int yy = 94) {
        const CalendarDate d = DateOf(st, 0, t, yy);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%2.2d/%2.2d/%2.2d", d.month, d.day, d.year);
        return buf;
    }
    // The "yymmdd" of trading day t.
    std::string Compact(int t, int yy = 94) {
        const CalendarDate d = DateOf(st, 0, t, yy);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%2.2d%2.2d%2.2d", d.year, d.month, d.day);
        return buf;
    }

    void Quotes(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        root.Write("ZEM2W/QUOTES.LOG", text);
    }

    // Puts closes (hundredths) and volumes into a symbol's stock file and reloads the cache.
    void SetDays(int n, const std::vector<std::tuple<int, int, int>>& days) {
        SelectSymbol(st, SelectMode::kLoad, n);
        for (const auto& [d, close, volume] : days) SetDay(st.workRecord, d, close, volume);
        StoreRecord(st, n);
        WriteStockFile(st);
    }

    // The record of symbol n as its stock file holds it.
    StockRecord OnDisk(int n) {
        StockRecord rec{};
        MakeBlankRecord(st, rec, symbols_[static_cast<std::size_t>(n - 1)]);
        DecodeStockFile(root.Read("DATA/" + symbols_[static_cast<std::size_t>(n - 1)] + ".DAT"),
                        FrameOf(st), rec);
        return rec;
    }
    bool HasFile(int n) {
        return root.Exists("DATA/" + symbols_[static_cast<std::size_t>(n - 1)] + ".DAT");
    }
    std::string Log() { return root.Read("ZEM2W/LOG.ZEM"); }

    // Chooses the update as the update-date screen does and runs the whole job.
    void Run(int type, int source) {
        ChooseUpdate(st, u, type, source);
        RunUpdateJob(st, u, log);
    }

    TempRoot root;
    DiskFileSystem disk;
    Store st;
    RecordingReporter reporter;
    UpdateState u;
    UpdateLog log;

  private:
    std::vector<std::string> symbols_;
};

}  // namespace zem::update_test
