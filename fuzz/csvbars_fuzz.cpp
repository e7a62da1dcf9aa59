// The CSV file of `zem import`, read in each date format, every year kept.
#include <sstream>

#include "cli/csvbars.h"
#include "fuzz/support.h"

using namespace zem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cli::CsvDateFormat;
    for (const CsvDateFormat format :
         {CsvDateFormat::kAuto, CsvDateFormat::kIso, CsvDateFormat::kUs, CsvDateFormat::kEu}) {
        std::istringstream in{std::string(fuzz::AsText(data, size))};
        (void)cli::ReadCsvBars(in, format, [](int) { return true; });
    }
    return 0;
}
