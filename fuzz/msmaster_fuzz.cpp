// A MetaStock MASTER file converted to a stock list, which is then read in data mode M.
#include <vector>

#include "convert/msconv.h"
#include "fuzz/support.h"
#include "store/stocklist.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MasterConversion conversion = ConvertMaster(std::vector<std::uint8_t>(data, data + size));
    std::string list;
    for (const std::string& line : conversion.lines) list += line + "\r\n";
    (void)ParseStockList(list, kModeM);
    return 0;
}
