// The index file of the demo workspace, read at opening (a damaged one is rebuilt) and read
// again afterwards.
#include "fuzz/support.h"
#include "store/stockfiles.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFiles files;
    files.files = fuzz::DemoFiles();
    const std::string path = fuzz::InRoot("ZEM2W/INDEX.DAT");
    files.files[path] = std::string(fuzz::AsText(data, size));
    Store st;
    if (!fuzz::OpenDemo(st, files, /*colors=*/false).ok()) return 0;
    files.files[path] = std::string(fuzz::AsText(data, size));
    (void)LoadIndexRecord(st);
    return 0;
}
