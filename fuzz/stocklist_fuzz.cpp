// The stock list in each data mode (directory listing of mode R and P, the title and symbol
// lines of mode T, the fixed columns of mode M), read into a store and its cache loaded.
#include "fuzz/support.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/stockfiles.h"
#include "store/stocklist.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    for (const int mode : {kModeR, kModeP, kModeT, kModeM}) {
        (void)ParseStockList(text, mode);
        fuzz::MemoryFiles files;
        files.files[fuzz::InRoot("ZEM2W/BASENAME")] = std::string(text);
        Store st;
        st.fs = &files;
        st.rootDir = std::string(fuzz::kRoot);
        st.startDir = fuzz::InRoot("ZEM2W");
        st.dataMode = mode;
        st.cacheSize = 13;
        st.namesSize = 26;
        st.sysYear = 94;
        st.sysDay = 100;
        st.lastPos = 100;
        CompleteYearStarts(st);
        if (!AllocateStore(st, nullptr)) continue;
        if (LoadCache(st) != 0) continue;
        st.currentSymbol = st.stockCount;
        (void)MoveCacheWindow(st);
    }
    return 0;
}
