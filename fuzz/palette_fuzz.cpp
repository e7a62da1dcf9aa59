// A palette file as the demo workspace's: its entry count sets the number of colours, which
// the colour file that follows is read for.
#include "fuzz/support.h"
#include "store/colorfile.h"
#include "store/palette.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFiles files;
    files.files = fuzz::DemoFiles();
    files.files[fuzz::InRoot("ZEM2W/PALETTE.ZEM")] = std::string(fuzz::AsText(data, size));
    Store st;
    if (fuzz::OpenDemo(st, files).ok()) (void)WriteColorFile(st);
    return 0;
}
