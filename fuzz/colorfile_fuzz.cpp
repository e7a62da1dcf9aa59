// A colour file read for 16, 64 and 256 colours (one and two digits per slot), written back.
#include "fuzz/support.h"
#include "store/colorfile.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const int colors : {16, 64, 256}) {
        Store st;
        st.maxColors = colors;
        ApplyColorFile(st, fuzz::AsText(data, size));
        (void)EncodeColorFile(st);
    }
    return 0;
}
