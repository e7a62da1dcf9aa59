/*
 * Reads at most 256 entry slots of a MetaStock master file into memory, then turns each entry
 * counted in byte 0 into one stock-list line, which is written to an output file that is created
 * anew. An entry whose field count lies outside 1-9 produces no line; a console line names it
 * instead. ConvertMasterFile keeps a fixed order: open, read, size check, same-file check, create
 * the output, write, then commit. Any failure stops the run with status 1 and leaves the old stock
 * list as it was.
 */
#include "convert/msconv.h"

#include <cstdio>

#include "convert/arguments.h"
#include "convert/console.h"
#include "convert/inputline.h"
#include "convert/outputfile.h"
#include "convert/usage.h"

namespace zem {

namespace {

// Master file: byte 0 the entry count, 53-byte entries from offset 53 (entry r at 53 * r).
constexpr std::size_t kHeaderBytesRead = 52;
constexpr std::size_t kEntrySize = 53;
// The entry count is a single byte, so it can name at most 255 entries.
constexpr std::size_t kMaxEntries = 255;
// Entry bytes used.
constexpr std::size_t kFileNumber = 0;
constexpr std::size_t kFieldCount = 4;
constexpr std::size_t kName = 7, kNameSize = 16;
constexpr std::size_t kSymbol = 36, kSymbolSize = 7;
// An entry's line is written once its byte 43 has been read.
constexpr std::size_t kEntryBytesNeeded = 44;
// Stock list line: text columns 0-31, then the field count and the file number.
constexpr std::size_t kTextColumns = 32;
constexpr std::size_t kSymbolColumn = 17;

constexpr std::string_view kEndOfConversion = "End Of MetaStock File Conversion";

constexpr ConverterHelp kHelp = {
    "msconv",
    "msconv [MASTER [STOCKLIST]]\n"
    "Turns the MASTER file of a MetaStock data directory into the stock list with which the\n"
    "workstation reads that directory in data mode M (start-list key #20=M).\n"
    "\n"
    "  MASTER     the master file to read (default MASTER)\n"
    "  STOCKLIST  the stock list to write, replaced whole (default BASENAME)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Example:\n"
    "  msconv /data/metastock/MASTER ZEM2W/BASENAME\n"
    "\n"
    "Progress and errors go to standard error. Exit status: 0 done, 1 a file could not be\n"
    "read or written.\n"};

// A CR or LF in a name or symbol would split the stock-list line.
char ListByte(std::uint8_t b) { return b == '\r' || b == '\n' ? ' ' : static_cast<char>(b); }

std::vector<std::uint8_t> ReadMaster(ByteReader& in) {
    std::vector<std::uint8_t> bytes;
    // 53 * 256 = 13568 bytes: the header slot plus 255 entries. A shorter file stops at its end.
    const std::size_t wanted = kEntrySize * (kMaxEntries + 1);
    for (int c; bytes.size() < wanted && (c = in.Next()) >= 0;) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}

int ConvertMasterFile(const ConverterArgs& args) {
    std::optional<ByteReader> input = OpenInput(args.input);
    if (!input) {
        ShowMessage("Open Failed For Input File : ", args.input);
        return 1;
    }
    ShowMessage("Processing MetaStock Input MASTER File : ", args.input);
    std::vector<std::uint8_t> master = ReadMaster(*input);
    // The read error is checked before the size, so a failed read is never reported as an empty
    // file.
    if (input->Failed()) {
        ShowMessage("Read Failed For Input File : ", args.input);
        return 1;
    }
    if (master.size() < kHeaderBytesRead) {
        ShowMessage("Input File Empty : ", args.input);
        return 1;
    }
    // This check comes before CreateAnew, whose rename would otherwise replace the master file
    // being read.
    if (IsSameFile(*input, args.output)) {
        ShowMessage("Input And Output Are The Same File : ", args.output);
        return 1;
    }
    OutputFile output;
    if (!output.CreateAnew(args.output)) {
        ShowMessage("Open Failed For Output File : ", args.output);
        return 1;
    }
    ShowMessage("Converting Output To File              : ", args.output);
    MasterConversion conversion = ConvertMaster(master);
    for (const std::string& line : conversion.lines) output.WriteLine(line);
    // Skipped entries are reported only after all their neighbours' lines have been queued, so
    // they do not interleave with output.
    for (const std::string& skipped : conversion.skipped) ShowMessage(skipped);
    if (!output.Commit()) {
        ShowMessage("Write Failed For Output File : ", args.output);
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<std::string> StockListLine(const std::uint8_t* entry) {
    int fieldCount = entry[kFieldCount];
    // A count of 12 would print two digits and push the file number one column right.
    if (fieldCount < 1 || fieldCount > 9) return std::nullopt;
    std::string text(kTextColumns, ' ');
    for (std::size_t i = 0; i < kNameSize; ++i) text[i] = ListByte(entry[kName + i]);
    for (std::size_t i = 0; i < kSymbolSize; ++i) {
        text[kSymbolColumn + i] = ListByte(entry[kSymbol + i]);
    }
    // A NUL ends the text early, as it always has: the Windows program passes such a short
    // line over.
    text.resize(text.find('\0') == std::string::npos ? kTextColumns : text.find('\0'));
    char numbers[16];
    // With a field count of 7 and file number 3 this gives "7   3", columns 32-36. At most 5
    // characters are needed, because the file number is at most 255.
    std::snprintf(numbers, sizeof numbers, "%d%4d", fieldCount, int{entry[kFileNumber]});
    return text + numbers;
}

std::string EntrySymbol(const std::uint8_t* entry) {
    std::string symbol;
    for (std::size_t i = 0; i < kSymbolSize && entry[kSymbol + i] != 0; ++i) {
        symbol += ListByte(entry[kSymbol + i]);
    }
    // For an all-blank or empty symbol, find_last_not_of gives npos, and npos + 1 wraps to 0,
    // which erases everything.
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    return symbol;
}

MasterConversion ConvertMaster(const std::vector<std::uint8_t>& master) {
    MasterConversion conversion;
    // An empty vector counts as zero entries, so entry byte 0 is never read from it.
    const std::size_t entries = master.empty() ? 0 : master[0];
    for (std::size_t r = 1; r <= entries; ++r) {
        // The end of the file stops the list at once; an entry cut short gives no line.
        if (master.size() < kEntrySize * r + kEntryBytesNeeded) break;
        const std::uint8_t* entry = master.data() + kEntrySize * r;
        if (std::optional<std::string> line = StockListLine(entry)) {
            conversion.lines.push_back(*line);
        } else {
            conversion.skipped.push_back("Entry " + std::to_string(r) + " Skipped, Field Count " +
                                         std::to_string(entry[kFieldCount]) + " : " +
                                         EntrySymbol(entry));
        }
    }
    return conversion;
}

int RunMsconv(int argc, const char* const argv[]) {
    if (AnswerHelpOrVersion(argc, argv, kHelp)) return 0;
    ArgumentRules rules{"MASTER", "BASENAME", false, {}};
    int status = ConvertMasterFile(ReadConverterArgs(argc, argv, rules));
    // The closing line is shown whatever the status.
    ShowMessage(kEndOfConversion);
    return status;
}

}  // namespace zem
