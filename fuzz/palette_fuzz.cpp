// A palette file as the demo workspace's: its entry count sets the number of colours, which
// the colour file that follows is read for.
#include "fuzz/support.h"
#include "store/colorfile.h"
#include "store/palette.h"
#include "store/workspace.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Workspace w = fuzz::OpenedDemo();
    w.files.files[fuzz::InRoot("ZEM2W/PALETTE.ZEM")] = std::string(fuzz::AsText(data, size));
    Store& st = w.st;
    st.maxColors = 256;  // as the demo's start list asks
    if (StartReadColors(st).ok()) (void)WriteColorFile(st);
    return 0;
}
