/*
 * Tests the readers of foreign stock data. Four-byte MBF and IEEE numbers decode to hundredths,
 * truncated toward zero and saturated at kDecodedLimit. Dates are read from MBF numbers or from
 * day counts. Whole loads in modes P, T and M go from a stock list and data files through
 * LoadCache into records read back with LoadRecord, CloseOf and VolumeOf. Helpers build the files
 * byte for byte; the last tests run against MetaStock sets of the shared test data and skip when
 * those are absent.
 */
#include "store/foreign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "stock_test_support.h"
#include "store/access.h"
#include "store/mbf.h"
#include "store/parmfile.h"
#include "store/stockfiles.h"
#include "store/workspace.h"

namespace zem {
namespace {

using testing_support::Append;
using testing_support::Ieee;
using testing_support::Mbf;
using testing_support::StockWorkspace;

std::int64_t MbfOf(std::array<std::uint8_t, 4> b) { return MbfHundredths(b.data()); }
std::int64_t IeeeOf(std::array<std::uint8_t, 4> b) { return IeeeHundredths(b.data()); }

// floor(|v| * 100) of the exact value, signed, with long double (64-bit mantissa: exact here).
std::int64_t ExactHundredths(long double v) {
    // Truncates toward zero, so -1.239 gives -123 and 1.239 gives 123.
    const long double t = std::floor(std::fabs(v) * 100.0L);
    return static_cast<std::int64_t>(v < 0 ? -t : t);
}

TEST(ForeignNumbers, MbfDecodesKnownBytes) {
    struct Case {
        std::array<std::uint8_t, 4> bytes;
        std::int64_t hundredths;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0},              // zero
        {{0x12, 0x34, 0x56, 0x00}, 0},              // exponent 0 is zero whatever the mantissa
        {{0x40, 0x4A, 0x06, 0x95}, 110010400},      // 1100104: 4 January 2010
        {{0xBA, 0x49, 0x5C, 0x80}, 86},             // 0.8605 of a real file
        {{0x80, 0x47, 0x46, 0x92}, 20303800},       // 203038 shares
        {{0x00, 0x00, 0x00, 0x81}, 100},            // 1.0
        {{0x00, 0x00, 0x80, 0x81}, -100},           // -1.0: sign in bit 7 of byte 2
        {{0x00, 0x00, 0x00, 0x7E}, 12},             // 0.125, below the old 0.25 floor
        {{0x00, 0x00, 0x00, 0x79}, 0},              // 1/256: below a hundredth
        {{0x00, 0x00, 0x00, 0x96}, 209715200},      // 2^21, above the old ceiling
        {{0x00, 0x00, 0x00, 0xFF}, kDecodedLimit},  // saturates, never overflows
    };
    // A failure shows the exponent byte of the case.
    for (const Case& c : cases) EXPECT_EQ(MbfOf(c.bytes), c.hundredths) << int(c.bytes[3]);
}

TEST(ForeignNumbers, MbfIsExactForEveryExponent) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = rng();
        // Exponent bytes run from 0x60 to 0xAF, so each one in between is tried with random
        // mantissas and signs.
        std::array<std::uint8_t, 4> b{std::uint8_t(bits), std::uint8_t(bits >> 8),
                                      std::uint8_t(bits >> 16), std::uint8_t(0x60 + i % 0x50)};
        // The mantissa has an implied top bit of 2^23 above the 23 bits of bytes 0 to 2. So
        // exponent byte 129 with zero bits gives 2^23 * 2^(129 - 152) = 1.0.
        const long double mant = 8388608.0L + ((b[2] & 0x7F) << 16 | b[1] << 8 | b[0]);
        long double v = std::ldexp(mant, b[3] - 152);
        if (b[2] & 0x80) v = -v;
        // The exact value is saturated the same way as the decoder's result.
        const std::int64_t exact =
            std::clamp(ExactHundredths(v), -kDecodedLimit, kDecodedLimit);  // saturated
        EXPECT_EQ(MbfOf(b), exact) << i;
    }
}

TEST(ForeignNumbers, IeeeDecodesTruncatingToHundredths) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    EXPECT_EQ(IeeeOf(Ieee(12345.0f)), 1234500);
    EXPECT_EQ(IeeeOf(Ieee(19.99f)), 1998);  // 19.9899997...: truncated, not rounded
    EXPECT_EQ(IeeeOf(Ieee(0.125f)), 12);
    EXPECT_EQ(IeeeOf(Ieee(0.05f)), 5);  // below the old 0.125 floor
    EXPECT_EQ(IeeeOf(Ieee(3.0e6f)), 300000000);
    EXPECT_EQ(IeeeOf(Ieee(-5.0f)), -500);
    EXPECT_EQ(IeeeOf(Ieee(0.0f)), 0);
    EXPECT_EQ(IeeeOf(Ieee(1e-40f)), 0);  // denormal
    // Infinity and NaN decode as 0, not as the limit.
    EXPECT_EQ(IeeeOf(Ieee(inf)), 0);
    EXPECT_EQ(IeeeOf(Ieee(nan)), 0);
    EXPECT_EQ(IeeeOf(Ieee(1e30f)), kDecodedLimit);
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        // The mask keeps sign and mantissa; exponents 90 to 169 are then set from bit 23 up,
        // covering values from 2^-37 to below 2^43.
        const std::uint32_t bits = rng() & 0x807FFFFFu;
        const std::uint32_t exponent = 90 + static_cast<std::uint32_t>(i % 80);
        float f = 0;
        const std::uint32_t all = bits | exponent << 23;
        std::memcpy(&f, &all, 4);
        const std::int64_t exact =
            std::clamp(ExactHundredths(static_cast<long double>(f)), -kDecodedLimit, kDecodedLimit);
        EXPECT_EQ(IeeeOf(Ieee(f)), exact) << i;
    }
}

TEST(ForeignDates, MbfDatesOfBothCenturies) {
    // A leading 1 before YYMMDD marks the years from 2000 on, so 1100104 reads back as year 10 and
    // 970923 as 97.
    const ForeignDate d2010 = MbfDate(Mbf(1100104).data());
    EXPECT_TRUE(d2010.valid);
    EXPECT_EQ(d2010.year, 10);
    EXPECT_EQ(d2010.month, 1);
    EXPECT_EQ(d2010.day, 4);
    const ForeignDate d1997 = MbfDate(Mbf(970923).data());
    EXPECT_EQ(d1997.year, 97);
    EXPECT_EQ(d1997.month, 9);
    EXPECT_EQ(d1997.day, 23);
    // 29 February 2000 counts as valid.
    const ForeignDate d2000 = MbfDate(Mbf(1000229).data());
    EXPECT_TRUE(d2000.valid);
    EXPECT_EQ(d2000.year, 0);
    EXPECT_EQ(d2000.month, 2);
    EXPECT_EQ(d2000.day, 29);
}

// Dates stored below 2^20 (1953..1999) read as the three-byte rule reads them.
TEST(ForeignDates, OldDatesMatchTheThreeByteRule) {
    for (int yy = 53; yy <= 99; ++yy) {
        for (int mm = 1; mm <= 12; ++mm) {
            for (int dd = 1; dd <= 31; dd += 3) {
                const auto b = Mbf(yy * 10000 + mm * 100 + dd);
                // The expected value rebuilds the number from its mantissa bytes plus 524288,
                // which is 2^19. This holds for 530101 to 991231, since they lie between 2^19 and
                // 2^20.
                const int value = b[2] * 4096 + b[1] * 16 + b[0] / 16 + 524288;
                const ForeignDate d = MbfDate(b.data());
                ASSERT_TRUE(d.valid);
                EXPECT_EQ(d.day, value % 100);
                EXPECT_EQ(d.month, value / 100 % 100);
                EXPECT_EQ(d.year, value / 10000 % 100);
            }
        }
    }
}

TEST(ForeignDates, NumbersThatAreNoDates) {
    const std::array<std::uint8_t, 4> header{0x00, 0x00, 0x85, 0x00};  // words 0 and 133
    const std::array<std::uint8_t, 4> bigHeader{0x00, 0x00, 0x85, 0x01};
    // Neither form of the data file's header record reads as a date.
    EXPECT_FALSE(MbfDate(header.data()).valid);
    EXPECT_FALSE(MbfDate(bigHeader.data()).valid);
    // What the three-byte rule made of the header: month 90, day 56.
    EXPECT_FALSE(MbfDate(Mbf(1069056).data()).valid);
    EXPECT_FALSE(MbfDate(Mbf(1101301).data()).valid);  // month 13
    EXPECT_FALSE(MbfDate(Mbf(1100100).data()).valid);  // day 0
    EXPECT_FALSE(MbfDate(Mbf(1100132).data()).valid);  // day 32
    // A negative number is no date either.
    EXPECT_FALSE(MbfDate(Mbf(-970923).data()).valid);
}

TEST(ForeignDates, DayNumbersOfModeP) {
    struct Case {
        int number;
        bool valid;
        int year, month, day;
    };
    // Number 2557 is 1 January 1990 and 2556 is refused. The number just after 1990's 365 days is
    // invalid before 1991 begins, and 6940 is past the last accepted day.
    const Case cases[] = {
        {2556, false, 0, 0, 0},       {2557, true, 90, 1, 1},
        {2557 + 58, true, 90, 2, 28}, {2557 + 59, true, 90, 3, 1},  // 1990 has a 28-day February
        {2557 + 365, false, 0, 0, 0},  // day 366 of the block's first year: "December 32"
        {2557 + 366, true, 91, 1, 1}, {3288 + 59, true, 92, 2, 29},
        {4018, true, 94, 1, 1},       {4020, true, 94, 1, 3},
        {5479, true, 98, 1, 1},       {6939, true, 1, 12, 31},  // year 101 wraps to 01
        {6940, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The numbers are two-byte values, as they sit at the head of each mode-P record.
        const ForeignDate d = DayNumberDate(static_cast<std::uint16_t>(c.number));
        EXPECT_EQ(d.valid, c.valid) << c.number;
        if (!c.valid) continue;
        EXPECT_EQ(d.year, c.year) << c.number;
        EXPECT_EQ(d.month, c.month) << c.number;
        EXPECT_EQ(d.day, c.day) << c.number;
    }
}

// --- loaders ---------------------------------------------------------------------------

std::string PRecord(int dayNumber, float close, float volume) {
    // Two bytes of day number, low byte first, then six IEEE floats: three fixed prices, the
    // close, the volume and a zero.
    std::string r;
    r.push_back(static_cast<char>(dayNumber & 0xFF));
    r.push_back(static_cast<char>(dayNumber >> 8));
    for (float v : {1.0f, 2.0f, 0.5f, close, volume, 0.0f}) Append(r, Ieee(v));
    return r;
}

// Five-field records are 20 bytes: the date, two prices, the close and the volume. Seven-field
// records add an open and an open interest for 28.
std::string MRecord(int fields, double date, double close, double volume) {
    std::string r;
    Append(r, Mbf(date));
    if (fields == 7) Append(r, Mbf(1.0));  // open
    for (double v : {2.0, 0.5, close, volume}) Append(r, Mbf(v));
    if (fields == 7) Append(r, Mbf(0));  // open interest
    return r;
}

// The 28-byte first record of a MetaStock data file: words 0 and records + 1.
std::string MHeader(int records) {
    std::string h(28, '\0');
    // Bytes 2 and 3 hold records + 1, low byte first.
    h[2] = static_cast<char>((records + 1) & 0xFF);
    h[3] = static_cast<char>((records + 1) >> 8);
    return h;
}

// A mode-M listing line: name 0-15, symbol 17-23, fields 32, file number 33-36.
std::string MLine(const std::string& name, const std::string& symbol, int fields, int file) {
    char line[64];
    // The widths put the name at 0-15, a space, the symbol at 17-23 and eight spaces. Then come
    // the field digit at 32 and the file number right-aligned in 33-36.
    std::snprintf(line, sizeof line, "%-16.16s %-7.7s        %d%4d\r\n", name.c_str(),
                  symbol.c_str(), fields, file);
    return line;
}

TEST(ForeignLoader, ModePKeepsWholeVolumesAndClosesAtTheirDay) {
    StockWorkspace ws(kModeP);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(94, 100, false);  // 3 January 1994 is trading day 0, at position 0
    // The listing's title line yields no symbol; the IBM line names the file IBM.PRO in the data
    // folder.
    ws.List(" Volume in drive C is DATA\r\nIBM      PRO     2048 01-02-94  10:00a\r\n");
    ws.dir.Write("DATA/IBM.PRO", PRecord(4020, 12.5f, 12345.0f) + PRecord(4021, 12.75f, 300.0f) +
                                     PRecord(4022, 13.0f, 410.5f));
    // LoadCache returns 0 when the load succeeds.
    ASSERT_EQ(LoadCache(ws.st), 0);
    EXPECT_EQ(ws.st.stockCount, 1);
    ASSERT_EQ(LoadRecord(ws.st, 1), 1);
    const StockRecord& r = ws.st.workRecord;
    // Day number 4020 is 3 January 1994, trading day 0 at position 0, and 12.5 becomes 1250
    // hundredths.
    EXPECT_EQ(CloseOf(r, 0), 1250);
    EXPECT_EQ(VolumeOf(r, 0), 12345);  // most volumes whole: the file counted shares
    EXPECT_EQ(CloseOf(r, 1), 1275);
    // 410.5 shares lose their fraction once the mostly whole volumes are scaled from hundredths to
    // shares.
    EXPECT_EQ(VolumeOf(r, 2), 410);
    EXPECT_EQ(std::string(r.symbol), "IBM    ");
}

TEST(ForeignLoader, FractionalVolumesStayInHundredths) {
    ForeignSeries s;
    s.close[0] = s.close[1] = s.close[2] = 100;
    s.volume[0] = 1050;  // 10.50
    s.volume[1] = 2025;
    s.volume[2] = 300;
    // Two of the three volumes have cents, so all stay in hundredths.
    ScaleWholeVolumes(s);
    EXPECT_EQ(s.volume[0], 1050);
    EXPECT_EQ(s.volume[2], 300);
}

TEST(ForeignLoader, ModeTReadsHeaderNameAndFiveValueRecords) {
    StockWorkspace ws(kModeT);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(94, 100, true);  // the current year in the upper half
    ws.List("SYMBOLS\r\n\r\nAAPL\r\n1999\r\nIBM\r\n");
    // The header's first 19 bytes become the record's name.
    std::string file = "INTL BUSINESS MACH..XXXX";  // 24-byte header
    for (double date : {940103.0, 940104.0}) {
        Append(file, Mbf(date));
        // Each record is the date and five values; the third is read as the close and the fourth
        // as the volume.
        for (double v : {2.0, 1.0, 51.25, 7000.0, 0.0}) Append(file, Mbf(v));
    }
    // Mode T keeps each file in a folder named for the symbol's first letter, with the extension
    // NDX.
    ws.dir.Write("DATA/I/IBM.NDX", file);
    ASSERT_EQ(LoadCache(ws.st), 0);
    EXPECT_EQ(ws.st.stockCount, 2);  // the title and the digit line yield nothing
    ASSERT_EQ(LoadRecord(ws.st, 2), 2);
    // With the current year in the upper half, 3 January 1994 lands at position 260 and the 4th at
    // 261.
    EXPECT_EQ(CloseOf(ws.st.workRecord, 260), 5125);
    EXPECT_EQ(VolumeOf(ws.st.workRecord, 261), 7000);
    EXPECT_EQ(std::string(ws.st.workRecord.name), std::string("INTL BUSINESS MACH."));
    // AAPL has no file: logged, blank record kept.
    EXPECT_NE(ws.Log().find("\r\nOpen failed for file \\DATA\\A\\AAPL.NDX"), std::string::npos);
}

TEST(ForeignLoader, ModeMFieldCountsAndDatesOfBothCenturies) {
    StockWorkspace ws(kModeM);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(10, 134, true);  // 9 July 2010
    // The third line is too short for the fixed columns and yields no symbol.
    ws.List(MLine("FIVE FIELDS", "FIVE", 5, 12) + MLine("SEVEN FIELDS", "SEVEN", 7, 3) +
            "SHORT LINE        7 4\r\n");
    // The five-field file's header is cut to that file's 20-byte record size.
    ws.dir.Write("DATA/F12.DAT", MHeader(1).substr(0, 20) +
                                     MRecord(5, 1100104, 4.5, 1000));  // 5 fields: 20 bytes each
    ws.dir.Write("DATA/F3.DAT", MHeader(2) + MRecord(7, 1100105, 0.1875, 3000) +
                                    MRecord(7, 1100106, 14.75, 31119140));
    ASSERT_EQ(LoadCache(ws.st), 0);
    EXPECT_EQ(ws.st.stockCount, 2);
    ASSERT_EQ(LoadRecord(ws.st, 1), 1);
    // quarterEps carries the file number 12 and the field count 5 from the listing.
    EXPECT_EQ(ws.st.workRecord.quarterEps[0], 12);
    EXPECT_EQ(ws.st.workRecord.quarterEps[1], 5);
    EXPECT_EQ(std::string(ws.st.workRecord.name, 16), "FIVE FIELDS     ");
    EXPECT_EQ(CloseOf(ws.st.workRecord, 260), 450);
    EXPECT_EQ(VolumeOf(ws.st.workRecord, 260), 1000);
    ASSERT_EQ(LoadRecord(ws.st, 2), 2);
    EXPECT_EQ(CloseOf(ws.st.workRecord, 261), 18);  // 0.1875: below the old 0.25 floor
    EXPECT_EQ(VolumeOf(ws.st.workRecord, 261), 3000);
    // 31119140 shares do not fit: the largest volume the day can hold with a close of .75.
    EXPECT_EQ(CloseOf(ws.st.workRecord, 262), 1475);
    // The close's 75 cents share the field with the volume: 21474835 * 100 + 75 = 2147483575 fits
    // in 32 bits, while 21474836 would not.
    EXPECT_EQ(VolumeOf(ws.st.workRecord, 262), 21474835);
    EXPECT_GT(ws.st.workRecord.volCents[262], 0);
}

TEST(ForeignLoader, ComposeClampsToWhatTheRecordHolds) {
    ForeignSeries s;
    s.close[0] = 1234567;  // 12345.67
    s.volume[0] = 1;
    s.close[1] = 1234;  // .34: the full 21474836 fits
    s.volume[1] = 5'000'000'000;
    s.close[2] = 1299;  // .99: one share less fits
    s.volume[2] = 21474836;
    StockRecord r{};
    ComposeForeignDays(s, r);
    // 12345.67 is above what the record holds and is cut to kMaxClose.
    EXPECT_EQ(CloseOf(r, 0), kMaxClose);
    // With 34 cents, 21474836 * 100 + 34 = 2147483634 still fits in 32 bits, so the volume is cut
    // only to kMaxVolume.
    EXPECT_EQ(VolumeOf(r, 1), kMaxVolume);
    EXPECT_EQ(CloseOf(r, 1), 1234);
    // With 99 cents, one share fewer fits.
    EXPECT_EQ(VolumeOf(r, 2), kMaxVolume - 1);
    EXPECT_EQ(CloseOf(r, 2), 1299);
}

TEST(ForeignLoader, DamagedFilesNeverCrash) {
    StockWorkspace ws(kModeM);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(10, 134, true);
    std::string list;
    for (int f = 1; f <= 4; ++f)
        list += MLine("N" + std::to_string(f), "S" + std::to_string(f), 7, f);
    ws.List(list);
    std::mt19937 rng(3);
    std::string garbage(5000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());
    ws.dir.Write("DATA/F1.DAT", garbage);
    // F1 holds 5000 random bytes and F3 is empty. F2's only record is one byte short of 28, and F4
    // has three stray bytes after a whole record.
    ws.dir.Write("DATA/F2.DAT", MHeader(1) + MRecord(7, 1100104, 3.0, 100).substr(0, 27));
    ws.dir.Write("DATA/F3.DAT", "");
    ws.dir.Write("DATA/F4.DAT", MHeader(1) + MRecord(7, 1100104, 3.0, 100) + "xyz");
    ASSERT_EQ(LoadCache(ws.st), 0);
    for (int s = 1; s <= 4; ++s) {
        ASSERT_EQ(LoadRecord(ws.st, s), s);
        for (int d = 0; d < kDays; ++d) {
            // Whatever the files held, every day stays within the ranges of the packed fields.
            ASSERT_GE(ws.st.workRecord.closeWhole[d], 0);
            ASSERT_LE(ws.st.workRecord.closeWhole[d], 9999);
            ASSERT_GE(ws.st.workRecord.volCents[d], 0);
        }
    }
    ASSERT_EQ(LoadRecord(ws.st, 2), 2);
    EXPECT_EQ(CloseOf(ws.st.workRecord, 260), 0);  // the cut record is dropped
    ASSERT_EQ(LoadRecord(ws.st, 4), 4);
    // The trailing bytes of F4 do not stop its whole record from loading.
    EXPECT_EQ(CloseOf(ws.st.workRecord, 260), 300);
}

TEST(ForeignLoader, ModeTHeaderShorterThan24Bytes) {
    StockWorkspace ws(kModeT);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(94, 100, false);
    ws.List("TITLE\nIBM\n");
    ws.dir.Write("DATA/I/IBM.NDX", "SHORT");
    ASSERT_EQ(LoadCache(ws.st), 0);
    ASSERT_EQ(LoadRecord(ws.st, 1), 1);
    // A header too short to hold the name leaves the blank name of 19 spaces.
    EXPECT_EQ(std::string(ws.st.workRecord.name), std::string(19, ' '));
}

// --- the MetaStock sets of the shared test data ---------------------------------------

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixed-column stock list of a MASTER file: 53-byte entries after a 53-byte header; entry
// byte 0 file number, 4 field count, 7-22 name, 36-42 symbol.
std::string StockListOfMaster(const std::string& master) {
    std::string list;
    // The first byte counts the entries, and an empty file gives none.
    const int n = master.empty() ? 0 : static_cast<unsigned char>(master[0]);
    for (int r = 1; r <= n; ++r) {
        const std::size_t at = 53 * static_cast<std::size_t>(r);
        // An entry running past the end of the file ends the list.
        if (at + 43 > master.size()) break;
        std::string line(40, ' ');
        line.replace(0, 16, master, at + 7, 16);
        line.replace(17, 7, master, at + 36, 7);
        // The line is cut at 32, so the field count and file number land in the columns MLine
        // uses.
        line.resize(32);
        char tail[16];
        std::snprintf(tail, sizeof tail, "%d%4d\r\n", static_cast<unsigned char>(master[at + 4]),
                      static_cast<unsigned char>(master[at]));
        list += line + tail;
    }
    return list;
}

std::string MetaStockSet(const char* name) {
    const std::string dir = std::string(ZEM_TEST_DATA) + "/metastock/" + name;
    // An empty path means the set is absent, and the calling test skips.
    return std::filesystem::exists(dir + "/MASTER") ? dir : std::string();
}

// A store reading a MetaStock set in mode M: drive root is the sets' folder.
void UseSet(StockWorkspace& ws, const std::string& dir, const char* name) {
    // The drive root is the parent of the set, and the data folder is the set's own name in
    // backslash form.
    ws.st.rootDir = std::filesystem::path(dir).parent_path().string();
    ws.st.fileNames[kDataDir] = std::string("\\") + name + "\\";
    ws.List(StockListOfMaster(ReadBytes(dir + "/MASTER")));
}

TEST(MetaStockSets, Daily2010LoadsEveryRecordWith2010Closes) {
    const std::string dir = MetaStockSet("daily2010");
    if (dir.empty()) GTEST_SKIP() << "no MetaStock test data";
    StockWorkspace ws(kModeM, 260);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(10, 134, true);  // Friday 9 July 2010, the last day of the set
    UseSet(ws, dir, "daily2010");
    ASSERT_EQ(LoadCache(ws.st), 0);
    ASSERT_EQ(ws.st.stockCount, 255);
    int days = 0;
    int closedOnLastDay = 0;
    for (int s = 1; s <= 255; ++s) {
        ASSERT_EQ(LoadRecord(ws.st, s), s);
        for (int d = 0; d < kDays; ++d) {
            if (CloseOf(ws.st.workRecord, d) <= 0) continue;
            ASSERT_GE(d, 260) << "only 2010 days, all in the current year's half";
            ++days;
        }
        // Counts the symbols with a close on lastPos, the last day of the set.
        if (CloseOf(ws.st.workRecord, ws.st.lastPos) > 0) ++closedOnLastDay;
    }
    EXPECT_EQ(days, 31616);  // every record of the set, none lost to the date reading
    EXPECT_GT(closedOnLastDay, 200);
    ASSERT_EQ(LoadRecord(ws.st, 1), 1);
    EXPECT_EQ(std::string(ws.st.workRecord.symbol), "ASR    ");
    // Truncated to 86 hundredths at position 260, day 0 of 2010 in the upper half.
    EXPECT_EQ(CloseOf(ws.st.workRecord, 260), 86);  // 0.8605 on 4 January 2010
    EXPECT_EQ(VolumeOf(ws.st.workRecord, 260), 203038);
    // No data file of the set failed to open.
    EXPECT_EQ(ws.Log().find("Open failed"), std::string::npos);
}

// The whole start sequence on a MetaStock set: start list in mode M, the stock list made from
// its MASTER file, the index average over its symbols.
TEST(MetaStockSets, Daily2010OpensAsAModeMWorkspace) {
    const std::string dir = MetaStockSet("daily2010");
    if (dir.empty()) GTEST_SKIP() << "no MetaStock test data";
    testing_support::TempDir work;
    Store frame;
    frame.sysYear = 10;
    frame.sysDay = 134;  // Friday 9 July 2010
    // lastPos puts day 134 in the upper half of the ring, where the current year's days are kept.
    frame.lastPos = 134 + kYearDays;
    CompleteYearStarts(frame);
    // The start list points at the files written below and at the set's folder, and chooses mode
    // M.
    work.Write("ZEM2W/START.ZEM",
               "#01=BASENAME\r\n#02=\\daily2010\\\r\n#03=PARMS.ZEM\r\n#04=TABLE.ZEM\r\n"
               "#05=LOG.ZEM\r\n#20=M\r\n#24=260\r\n");
    // The parameter file carries the calendar frame of 9 July 2010 built above.
    work.Write("ZEM2W/PARMS.ZEM", EncodeParameterFile(frame));
    work.Write("ZEM2W/TABLE.ZEM", "");
    work.Write("ZEM2W/BASENAME", StockListOfMaster(ReadBytes(dir + "/MASTER")));
    Store st;
    WorkspaceOptions options;
    options.startList = work.Path("ZEM2W/START.ZEM");
    options.root = std::filesystem::path(dir).parent_path().string();
    const StartStatus status = OpenWorkspace(st, options);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(st.dataMode, kModeM);
    EXPECT_EQ(st.stockCount, 255);
    int plausible = 0;
    for (int s = 1; s <= st.stockCount; ++s) {
        // Selecting each symbol loads it and makes it the current record.
        ASSERT_EQ(SelectSymbol(st, SelectMode::kLoad, s), s);
        const int close = CloseOf(*st.curRecord, st.lastPos);
        if (close > 0 && close <= kMaxClose) ++plausible;
    }
    EXPECT_GT(plausible, 200);  // 2010 closes on the last day of the set
    EXPECT_EQ(CloseOf(st.indexRecord, st.lastPos), 10000);  // all at their latest price
    EXPECT_GT(CloseOf(st.indexRecord, kYearDays), 0);       // and on 4 January 2010
    // Opening the workspace also wrote the index data file.
    EXPECT_TRUE(work.Exists("ZEM2W/INDEX.DAT"));
}

TEST(MetaStockSets, Heads255Reads2005To2007Days) {
    const std::string dir = MetaStockSet("heads255");
    if (dir.empty()) GTEST_SKIP() << "no MetaStock test data";
    StockWorkspace ws(kModeM, 260);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(7, 184, false);  // Friday 21 September 2007 (the year starts 8 January)
    UseSet(ws, dir, "heads255");
    ASSERT_EQ(LoadCache(ws.st), 0);
    ASSERT_EQ(ws.st.stockCount, 255);
    int days = 0;
    for (int s = 1; s <= 255; ++s) {
        ASSERT_EQ(LoadRecord(ws.st, s), s);
        // Counts every day with a close across all 255 symbols.
        for (int d = 0; d < kDays; ++d) days += CloseOf(ws.st.workRecord, d) > 0 ? 1 : 0;
    }
    EXPECT_EQ(days, 25);  // the records dated 26 September 2005 .. 21 September 2007
}

TEST(MetaStockSets, Bigvol40VolumesAbove2To21) {
    const std::string dir = MetaStockSet("bigvol40");
    if (dir.empty()) GTEST_SKIP() << "no MetaStock test data";
    StockWorkspace ws(kModeM, 52);
    ASSERT_TRUE(ws.allocated);
    ws.Frame(13, 245, true);  // Monday 16 December 2013
    UseSet(ws, dir, "bigvol40");
    ASSERT_EQ(LoadCache(ws.st), 0);
    ASSERT_EQ(ws.st.stockCount, 40);
    int found = 0;
    for (int s = 1; s <= 40; ++s) {
        ASSERT_EQ(LoadRecord(ws.st, s), s);
        const StockRecord& r = ws.st.workRecord;
        // In mode M, quarterEps[0] holds the data file number.
        const int file = r.quarterEps[0];
        for (int d = 0; d < kDays; ++d) {
            if (CloseOf(r, d) <= 0) continue;
            ++found;
            if (file == 26) {  // 1 October 2013: 7.90, 5,590,308 shares
                EXPECT_EQ(CloseOf(r, d), 790);
                EXPECT_EQ(VolumeOf(r, d), 5590308);
            } else {  // 16 December 2013: 14.97, 31,119,140 shares, more than a day holds
                EXPECT_EQ(file, 28);
                EXPECT_EQ(d, ws.st.lastPos);
                EXPECT_EQ(CloseOf(r, d), 1497);
                // With 97 cents, 21474835 is the largest volume that fits beside them, since
                // 21474836 * 100 + 97 passes 2^31 - 1.
                EXPECT_EQ(VolumeOf(r, d), 21474835);
            }
        }
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace zem
