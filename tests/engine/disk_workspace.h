#pragma once
// A workspace of real stock files in a unique temporary directory, for the cross-symbol tests
// and the cross-symbol benchmark: ROOT/ZEM2W holds the stock list, ROOT/DATA the stock files of
// symbols S1 .. Sn in data mode R. The Store reads them through a file system that counts the
// stock files it opens. No test framework here, so that bench/ can use it too.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/stockfile.h"
#include "store/stockfiles.h"
#include "store/store.h"

namespace zem::family_test {

class CountingDisk : public DiskFileSystem {
  public:
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override {
        if (path.ends_with(".DAT")) ++stockReads;
        return DiskFileSystem::ReadFile(path, maxBytes);
    }
    int stockReads = 0;
};

class DiskWorkspace {
  public:
    using Fill =
        std::function<void(int symbol, int row, std::int32_t& close, std::int32_t& volume)>;

    // Writes n symbols whose row r holds what fill gives, then loads the first cache window.
    DiskWorkspace(int symbols, int cacheSize, const Fill& fill, int lastPos = 300) {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("zem_engineB_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "ZEM2W");
        std::filesystem::create_directories(root_ / "DATA");
        st.fs = &disk;
        st.rootDir = root_.string();
        st.startDir = (root_ / "ZEM2W").string();
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.logEnabled = 0;
        st.cacheSize = cacheSize;
        st.namesSize = 520;
        st.maxColumns = 10;
        st.maxTables = 10;
        st.symbolRows = 520;
        st.sysYear = 94;
        st.sysDay = lastPos % kYearDays;
        st.lastPos = lastPos;
        CompleteYearStarts(st);
        allocated = AllocateStore(st, nullptr);

        std::string list;
        for (int s = 1; s <= symbols; ++s) {
            std::string sym = "S";  // (appended: GCC 12 misreports "S" + to_string at -O3)
            sym += std::to_string(s);
            list += sym + " DAT 3758 12-01-94 4:10p\r\n";
            StockRecord rec;
            MakeBlankRecord(st, rec, sym);
            for (int r = 0; r < kDays; ++r) {
                std::int32_t close = 0, volume = 0;
                fill(s, r, close, volume);
                SetDay(rec, DayIndexOfRow(st, r), close, volume);
            }
            Write("DATA/" + sym + ".DAT", EncodeStockFile(rec, st.sysYear, st.yearStart[2]));
        }
        Write("ZEM2W/BASENAME", list);
        loaded = LoadCache(st) == 0;
    }
    ~DiskWorkspace() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    DiskWorkspace(const DiskWorkspace&) = delete;
    DiskWorkspace& operator=(const DiskWorkspace&) = delete;

    // Defines table 0 as one column (then a null column), selects `symbol`, computes.
    void Compute(const std::array<std::int16_t, kColumnParams>& params, int symbol) {
        for (int c = 0; c < st.maxColumns; ++c)
            st.columns[static_cast<std::size_t>(c)] = ColumnDef{};
        for (std::size_t i = 0; i < kColumnParams; ++i) st.columns[0].params[i] = params[i];
        st.columns[1].params[0] = 1;  // null: the run ends here
        st.currentTable = 0;
        SelectSymbol(st, SelectMode::kLoad, symbol);
        ComputeTable(st, eng);
    }

    CountingDisk disk;
    Store st;
    Engine eng;
    bool allocated = false;
    bool loaded = false;

  private:
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream out(root_ / rel, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path root_;
};

}  // namespace zem::family_test
