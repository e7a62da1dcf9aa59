// The earnings file merged into the demo workspace's cache.
#include "fuzz/support.h"
#include "store/access.h"
#include "store/earnings.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Workspace w = fuzz::OpenedDemo();
    // The fuzz input replaces the earnings file before LoadEarnings reads it.
    w.files.files[fuzz::InRoot("ZEM2W/EPS.ZEM")] = std::string(fuzz::AsText(data, size));
    Store& st = w.st;
    st.earningsWindow = 0;
    LoadEarnings(st);
    // Loading each symbol 1 .. stockCount runs every stock through the merged earnings cache.
    for (int s = 1; s <= st.stockCount; ++s) (void)SelectSymbol(st, SelectMode::kLoad, s);
    return 0;
}
