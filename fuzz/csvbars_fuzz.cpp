// The CSV file of `zem import`, read in each date format, with and without named columns.
#include <sstream>

#include "fuzz/support.h"
#include "import/csvbars.h"

using namespace zem;

namespace {

// Traps as soon as the reader hands over a row that breaks its bounds: close 1 .. 999999, volume 0
// .. 9999999, month 1 .. 12, day 1 .. 31, and a date that Weekday rates 5 or below.
class CountingSink : public csvimport::RowSink {
  public:
    // Accepts every header, so every row is read and checked.
    bool Header(bool) override { return true; }
    void Row(std::string_view symbol, const csvimport::CsvBar& bar) override {
        if (bar.close < 1 || bar.close > 999999 || bar.volume < 0 || bar.volume > 9999999 ||
            bar.month < 1 || bar.month > 12 || bar.day < 1 || bar.day > 31 ||
            csvimport::Weekday(bar.year, bar.month, bar.day) > 5)
            __builtin_trap();
        // Adds the symbol length plus one for each good row, and one for each bad row, so the
        // count depends on every row delivered.
        rows += symbol.size() + 1;
    }
    void BadRow(std::int64_t, std::string_view, const std::string&) override { ++rows; }
    std::size_t rows = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using csvimport::CsvDateFormat;
    for (const CsvDateFormat format :
         {CsvDateFormat::kAuto, CsvDateFormat::kIso, CsvDateFormat::kUs, CsvDateFormat::kEu}) {
        std::istringstream in{std::string(fuzz::AsText(data, size))};
        csvimport::CsvOptions options;
        options.format = format;
        // Only the kEu pass names its own columns; the other three passes read without named
        // columns.
        if (format == CsvDateFormat::kEu) {
            options.dateColumn = "Datum";
            options.closeColumn = "Schlusskurs";
            options.volumeColumn = "Stuecke";
        }
        CountingSink sink;
        (void)csvimport::ReadCsvBars(in, options, sink);
    }
    return 0;
}
