#pragma once
// msconv: a MetaStock master file into the stock list of data mode M
// (docs/formats/master.md).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zem {

// One entry's line of the stock list: name in columns 0-15, symbol in 17-23, the field count in
// column 32 and the file number right-aligned in columns 33-36. Nothing when the entry's field
// count is not a single digit 1-9 (its line would move the file number out of its columns).
// entry holds at least the entry's bytes 0-43.
std::optional<std::string> StockListLine(const std::uint8_t* entry);

// The entry's symbol for a console line: up to a NUL, trailing blanks dropped.
std::string EntrySymbol(const std::uint8_t* entry);

// The stock list lines and console lines of a master file's bytes (at least the 52 header
// bytes).
struct MasterConversion {
    std::vector<std::string> lines;
    std::vector<std::string> skipped;  // console lines of entries passed over
};
MasterConversion ConvertMaster(const std::vector<std::uint8_t>& master);

int RunMsconv(int argc, const char* const argv[]);

}  // namespace zem
