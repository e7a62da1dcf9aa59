// The start list: read alone, then as the start list of the demo workspace, whose whole
// opening (parameter, palette, colour and table files, cache, index) follows what it sets.
#include "fuzz/support.h"
#include "store/parmfile.h"
#include "store/paths.h"
#include "store/startlist.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    {
        Store st;
        ApplyStartList(st, text);
        for (int slot = 0; slot < kFileSlots; ++slot) (void)DirectorySlotName(st, slot);
    }
    fuzz::MemoryFiles files;
    files.files = fuzz::DemoFiles();
    files.files[fuzz::InRoot("ZEM2W/START.ZEM")] = std::string(text);
    Store st;
    if (fuzz::OpenDemo(st, files).ok()) (void)ConfigurationEcho(st);
    return 0;
}
