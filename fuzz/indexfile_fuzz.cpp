// The index file of the demo workspace, read and selected.
#include "fuzz/support.h"
#include "store/access.h"
#include "store/stockfiles.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Workspace w = fuzz::OpenedDemo();
    w.files.files[fuzz::InRoot("ZEM2W/INDEX.DAT")] = std::string(fuzz::AsText(data, size));
    Store& st = w.st;
    if (LoadIndexRecord(st) == 0) (void)SelectSymbol(st, SelectMode::kLoad, 0);
    return 0;
}
