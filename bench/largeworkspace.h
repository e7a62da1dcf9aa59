#pragma once
// The workspace of the large-file benches: 520 symbols with empty stock files in a temporary
// directory, the store opened on it with the whole list in the cache, and what the benches
// report of the process (the size of the generated file, the peak resident memory).
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/stockfiles.h"

namespace zem::bench {

inline constexpr int kLargeSymbols = 520;

// AAAA, BAAA, ...: four letters for symbol n.
inline std::string LargeSymbol(int n) {
    std::string s;
    for (int v = n; s.size() < 4; v /= 26) s.push_back(static_cast<char>('A' + v % 26));
    return s;
}

// The resident high-water mark of the process.
inline double PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

// The size of the generated file: the megabytes in environment variable name, 1 GB without it.
inline std::size_t TargetBytes(const char* name) {
    const char* mb = std::getenv(name);
    return static_cast<std::size_t>(mb != nullptr ? std::atol(mb) : 1024) << 20;
}

class LargeWorkspace {
  public:
    explicit LargeWorkspace(const std::string& name) {
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_bench_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "ZEM2W");
        std::filesystem::create_directories(dir_ / "DATA");
        st.fs = &disk;
        st.rootDir = dir_.string();
        st.startDir = (dir_ / "ZEM2W").string();
        st.fileNames[kDataDir] = "\\DATA\\";
        st.fileNames[kStockList] = "BASENAME";
        st.fileNames[kLogFile] = "LOG.ZEM";
        st.cacheSize = kLargeSymbols;
        st.sysYear = 94;
        st.sysDay = 100;
        st.lastPos = 100;
        st.logEnabled = 0;
        CompleteYearStarts(st);
        std::string list;
        for (int n = 1; n <= kLargeSymbols; ++n)
            list += LargeSymbol(n) + "  DAT  3200 01-01-94 12:00a\r\n";
        std::ofstream(dir_ / "ZEM2W/BASENAME", std::ios::binary) << list;
        AllocateStore(st, nullptr);
        st.cacheFirst = 1;
        LoadCache(st);
    }
    ~LargeWorkspace() { std::filesystem::remove_all(dir_); }
    LargeWorkspace(const LargeWorkspace&) = delete;
    LargeWorkspace& operator=(const LargeWorkspace&) = delete;

    std::filesystem::path Path(const std::string& relative) const { return dir_ / relative; }

    std::size_t bytes = 0;  // of the generated file
    DiskFileSystem disk;
    Store st;

  private:
    std::filesystem::path dir_;
};

}  // namespace zem::bench
