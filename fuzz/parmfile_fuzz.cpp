// The parameter file as the demo workspace's: the calendar frame it sets drives the loading of
// every stock file and the index.
#include "fuzz/support.h"
#include "store/parmfile.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFiles files;
    files.files = fuzz::DemoFiles();
    files.files[fuzz::InRoot("ZEM2W/PARMS.ZEM")] = std::string(fuzz::AsText(data, size));
    Store st;
    if (fuzz::OpenDemo(st, files, /*colors=*/false).ok()) (void)WriteParameterFile(st);
    return 0;
}
