// A notes file read for a symbol.
#include "fuzz/support.h"
#include "store/notes.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFiles files;
    // The input becomes the whole text of JSPR.NOT under the start directory set below, named
    // after the symbol that ReadNotes is asked for.
    files.files[fuzz::InRoot("ZEM2W/NOTES/JSPR.NOT")] = std::string(fuzz::AsText(data, size));
    Store st;
    // Every read of the store goes to the in-memory files, never to the disk.
    st.fs = &files;
    st.rootDir = std::string(fuzz::kRoot);
    st.startDir = fuzz::InRoot("ZEM2W");
    (void)ReadNotes(st, "JSPR");
    return 0;
}
