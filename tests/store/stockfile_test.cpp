/*
 * Checks the stock file codec and the disk calls built on it. EncodeStockFile turns a StockRecord,
 * plus the year and start it is written under, into thirteen CR LF lines: a name line "A", a
 * values line "B", a frame line "C" and ten data lines "g".."p" of 52 days each, with every digit
 * a byte offset by 32. DecodeStockFile fills a record from such bytes against a StockFileFrame of
 * the present. It moves days when the frame calls for it and leaves the record as it was when the
 * lines are not whole. WriteStockFile and LoadIndexRecord are then run through a StockWorkspace on
 * a test directory.
 */
#include "store/stockfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "stock_test_support.h"
#include "store/access.h"
#include "store/stockcache.h"
#include "store/stockfiles.h"

namespace zem {
namespace {

using testing_support::FailingWrites;
using testing_support::StockWorkspace;

// A record with every kind of field filled: days, negative earnings, targets, a name.
StockRecord SampleRecord() {
    StockRecord r{};
    std::memcpy(r.symbol, "IBM    ", 8);
    std::memcpy(r.status, "    ", 4);
    std::memcpy(r.name, "INTL BUSINESS MACH ", 20);
    // A fixed seed keeps the sample, and so every expected byte, the same on each run.
    std::mt19937 rng(5);
    for (int d = 0; d < kDays; ++d) {
        if (d % 7 == 3) continue;  // days without data
        SetDay(r, d, static_cast<std::int32_t>(rng() % 1000000),
               static_cast<std::int32_t>(rng() % (kMaxVolume + 1)));
    }
    // The last day holds the largest close and a volume just under the largest, so the top of both
    // ranges is written and read back.
    SetDay(r, 519, kMaxClose, kMaxVolume - 1);
    // Negative and positive earnings, down to -4999, exercise the signed values of the "B" line.
    r.quarterEps[0] = -25;
    r.quarterEps[1] = 137;
    r.quarterEps[15] = -4999;
    r.epsDate = 1293;
    r.target1Whole = 150;
    r.target2Whole = 9999;
    r.targetCents = 2575;
    r.indexDay = 259;
    r.spare[0] = 7;
    return r;
}

// Tests below mostly use 94, 100, 100, 4, 3, which matches a file written in year 94 with start 3,
// so no day moves.
StockFileFrame Frame(int sysYear, int sysDay, int lastPos, int startPrev, int startCur) {
    return {sysYear, sysDay, lastPos, startPrev, startCur};
}

// Decoding starts from this record; comparing against it byte for byte shows when a failed read
// wrote nothing.
StockRecord Blank() {
    StockRecord r{};
    std::memcpy(r.symbol, "IBM    ", 8);
    std::memcpy(r.status, "    ", 4);
    std::memset(r.name, ' ', 19);
    return r;
}

TEST(StockFile, ThirteenCrLfLinesWithTheNamesNulByte) {
    const std::string bytes = EncodeStockFile(SampleRecord(), 94, 3);
    // Name line: 10 bytes, 19 name bytes, NUL and CR LF = 32. "B": a letter, 24 two-byte values
    // and CR LF = 51. "C": a letter, year, start and CR LF = 5. Each data line: a letter, 52 days
    // of 7 bytes and CR LF = 367.
    ASSERT_EQ(bytes.size(), 32u + 51u + 5u + 10u * 367u);
    int lineEnds = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lineEnds += bytes.compare(i, 2, "\r\n") == 0;
    EXPECT_EQ(lineEnds, 13);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");  // the last data line's end, no empty line
    EXPECT_EQ(bytes.substr(0, 10), "A$ IBM    ");
    // Offset 29 is the 10 leading bytes plus 19 name bytes, so the name's NUL is written as is.
    EXPECT_EQ(bytes[29], '\0');
    // The first two values, -25 and 137, as the test expects them: digits 50 and 25, then 1 and
    // 37, each plus 32.
    EXPECT_EQ(bytes.substr(32, 5),
              std::string("B") + char(50 + 32) + char(25 + 32) + char(1 + 32) + char(37 + 32));
    EXPECT_EQ(bytes.substr(83, 5), std::string("C") + char(94 + 32) + char(3 + 32) + "\r\n");
    // 32 + 51 + 5 = 88 is where the first data line starts; nine lines of 367 later, the tenth
    // starts with 'p'.
    EXPECT_EQ(bytes[88], 'g');
    EXPECT_EQ(bytes[88 + 9 * 367], 'p');
}

TEST(StockFile, WrittenThenReadReproducesRecordAndBytes) {
    const StockRecord original = SampleRecord();
    const std::string bytes = EncodeStockFile(original, 94, 3);
    StockRecord read = Blank();
    ASSERT_TRUE(DecodeStockFile(bytes, Frame(94, 100, 100, 4, 3), read));
    EXPECT_EQ(std::memcmp(read.volCents, original.volCents, sizeof read.volCents), 0);
    EXPECT_EQ(std::memcmp(read.closeWhole, original.closeWhole, sizeof read.closeWhole), 0);
    for (int i = 0; i < kRecordValues; ++i) EXPECT_EQ(read.values()[i], original.values()[i]) << i;
    EXPECT_EQ(std::string(read.name), std::string(original.name));
    // Encoding the decoded record again gives the same bytes, so nothing is lost in either
    // direction.
    EXPECT_TRUE(EncodeStockFile(read, 94, 3) == bytes);
}

TEST(StockFile, ReservedValueIsAlwaysWrittenAsZero) {
    StockRecord r = SampleRecord();
    r.reserved = 77;
    const std::string bytes = EncodeStockFile(r, 94, 3);
    // "B" values start at 33, two bytes each, so value 20 sits at 73; two blanks are a pair of 0
    // digits.
    EXPECT_EQ(bytes.substr(33 + 2 * 20, 2), "  ");  // value 20 of the "B" line
    StockRecord read = Blank();
    ASSERT_TRUE(DecodeStockFile(bytes, Frame(94, 100, 100, 4, 3), read));
    EXPECT_EQ(read.reserved, 0);
    // indexDay still comes back, so the zeroing touches only reserved.
    EXPECT_EQ(read.indexDay, 259);
}

TEST(StockFile, DayDigitsOfACloseAndVolume) {
    StockRecord r{};
    // 1234 splits into close whole 12 and cents 34; the cents join the volume as 5600 * 100 + 34 =
    // 560034.
    SetDay(r, 0, 1234, 5600);  // closeWhole 12, volCents 560034
    const std::string bytes = EncodeStockFile(r, 94, 3);
    // Two digits for 12 (0, 12), then five base-100 digits of 560034: 0, 0, 56, 0, 34.
    const std::string expected = {char(0 + 32),  char(12 + 32), char(0 + 32), char(0 + 32),
                                  char(56 + 32), char(0 + 32),  char(34 + 32)};
    EXPECT_EQ(bytes.substr(89, 7), expected);
}

TEST(StockFile, LineEndBytesInTheNameLineAreWrittenAsBlanks) {
    StockRecord r = SampleRecord();
    // NUL, CR and LF inside the name, and a NUL status byte, would otherwise end or break the
    // line.
    std::memcpy(r.name, "ACME\0\r\nCORP         ", 20);
    r.status[0] = '\0';
    const std::string bytes = EncodeStockFile(r, 94, 3);
    // Each such byte becomes a blank; only the name's last byte, at 29, stays NUL.
    EXPECT_EQ(bytes.substr(0, 32), std::string("A$ IBM    ACME   CORP        \0\r\n", 32));
    StockRecord read = Blank();
    ASSERT_TRUE(DecodeStockFile(bytes, Frame(94, 100, 100, 4, 3), read));
    EXPECT_EQ(std::string(read.name), "ACME   CORP        ");
}

TEST(StockFile, ReadersAcceptLfAndCrLineEnds) {
    const std::string crlf = EncodeStockFile(SampleRecord(), 94, 3);
    for (const char* end : {"\n", "\r"}) {
        std::string other;
        for (std::size_t i = 0; i < crlf.size(); ++i) {
            if (crlf.compare(i, 2, "\r\n") == 0) {
                other += end;
                ++i;
            } else {
                other += crlf[i];
            }
        }
        StockRecord read = Blank();
        ASSERT_TRUE(DecodeStockFile(other, Frame(94, 100, 100, 4, 3), read));
        // A file with LF or CR ends reads back to the same record, which encodes to the CR LF form
        // byte for byte.
        EXPECT_TRUE(EncodeStockFile(read, 94, 3) == crlf) << int(end[0]);
    }
}

TEST(StockFile, OneWeekBehindMovesEveryDayFiveDown) {
    StockRecord r{};
    // Day d gets close d + 1 and volume d, so after a move each day shows where it came from.
    for (int d = 0; d < kDays; ++d) SetDay(r, d, d + 1, d);
    // Same year, start 3 when written, 10 now; and last year's frame against the previous start.
    struct Case {
        int fileYear, fileStart;
        StockFileFrame now;
        bool shifted;
    };
    // Days move only when exactly a week separates the starts: 10 - 3 = 7 in the same year, 11 - 4
    // = 7 against last year's start, with 99 to 0 as one year. 3 against 3, or against 17 (two
    // weeks), moves nothing.
    const Case cases[] = {
        {94, 3, Frame(94, 100, 100, 4, 10), true}, {93, 4, Frame(94, 100, 100, 11, 3), true},
        {99, 4, Frame(0, 100, 100, 11, 3), true},  // across the century
        {94, 3, Frame(94, 100, 100, 4, 3), false}, {94, 3, Frame(94, 100, 100, 4, 17), false},
    };
    for (const Case& c : cases) {
        StockRecord read = Blank();
        ASSERT_TRUE(DecodeStockFile(EncodeStockFile(r, c.fileYear, c.fileStart), c.now, read));
        const int by = c.shifted ? 5 : 0;
        EXPECT_EQ(CloseOf(read, 0), 1 + by) << c.fileYear;
        // The five days taken from the front come back at the end: day 515 gets day 0's close 1,
        // and day 519 gets day 4's volume 4.
        EXPECT_EQ(CloseOf(read, 515), c.shifted ? 1 : 516) << c.fileYear;
        EXPECT_EQ(VolumeOf(read, 519), c.shifted ? 4 : 519) << c.fileYear;
    }
}

// The one-year form: lines G..K hold positions 0..259.
std::string OldForm(int days) {
    // Same name line as the two-year form, NUL included, but with no "B" or "C" line.
    std::string s = "A$ IBM    OLD FORM NAME      ";
    s += '\0';
    s += "\r\n";
    for (int k = 0; k < 5; ++k) {
        s += char('G' + k);
        for (int j = 0; j < 52; ++j) {
            const int d = k * 52 + j;
            // The close is given as two digits; the five volume bytes are blanks, so volume and
            // cents read as 0.
            const int whole = d < days ? 100 + d : 0;  // a close of (100 + d).00
            s += {char(whole / 100 + 32),
                  char(whole % 100 + 32),
                  char(32),
                  char(32),
                  char(32),
                  char(32),
                  char(32)};
        }
        s += "\r\n";
    }
    return s;
}

TEST(StockFile, OldOneYearFormSplitsIntoTheTwoHalves) {
    StockRecord read = Blank();
    // sysDay 40 makes days 0..40 the current year's, and lastPos 300 lies past 260.
    ASSERT_TRUE(DecodeStockFile(OldForm(260), Frame(94, 40, 300, 4, 3), read));
    // Days 0..40 are the current year's, which lastPos 300 places in the upper half.
    for (int j = 0; j <= 40; ++j) {
        EXPECT_EQ(CloseOf(read, 260 + j), (100 + j) * 100) << j;
        EXPECT_EQ(CloseOf(read, j), 0) << j;
    }
    for (int j = 41; j < 260; ++j) {
        EXPECT_EQ(CloseOf(read, j), (100 + j) * 100) << j;
        EXPECT_EQ(CloseOf(read, 260 + j), 0) << j;
    }
    EXPECT_EQ(std::string(read.name), "OLD FORM NAME      ");
    // With lastPos in the lower half the current days stay and the previous year moves up.
    StockRecord lower = Blank();
    ASSERT_TRUE(DecodeStockFile(OldForm(260), Frame(94, 40, 40, 4, 3), lower));
    // With lastPos 40, day 40 keeps close 140.00 and day 41 moves to 301.
    EXPECT_EQ(CloseOf(lower, 40), 140 * 100);
    EXPECT_EQ(CloseOf(lower, 41), 0);
    EXPECT_EQ(CloseOf(lower, 260 + 41), 141 * 100);
}

TEST(StockFile, MissingLastDataLineKeepsTheBlankRecord) {
    const std::string bytes = EncodeStockFile(SampleRecord(), 94, 3);
    const StockRecord blank = Blank();
    // Cuts remove the last CR LF only, the last 100 bytes, all but part of the name line, and
    // everything.
    for (const std::size_t cut :
         {bytes.size() - 2, bytes.size() - 100, std::size_t{40}, std::size_t{0}}) {
        StockRecord read = blank;
        EXPECT_FALSE(DecodeStockFile(bytes.substr(0, cut), Frame(94, 100, 100, 4, 3), read)) << cut;
        EXPECT_EQ(std::memcmp(&read, &blank, sizeof read), 0) << cut;
    }
}

// The lines of a file as written (CR LF ends), and the file made of some of them.
std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < bytes.size();) {
        // Every line is taken to end in CR LF, as EncodeStockFile writes them.
        const std::size_t end = bytes.find("\r\n", p);
        lines.push_back(bytes.substr(p, end - p));
        p = end + 2;
    }
    return lines;
}

TEST(StockFile, WholeOnlyWithItsDataLinesInOrderEachOnce) {
    const std::vector<std::string> l = FileLines(EncodeStockFile(SampleRecord(), 94, 3));
    ASSERT_EQ(l.size(), 13u);
    auto file = [&](std::initializer_list<int> picks) {
        std::string out;
        for (const int i : picks) out += l[static_cast<std::size_t>(i)] + "\r\n";
        return out;
    };
    // Data line i of the file (3..7) as the one-year form's "G".."K".
    auto upper = [&](int i) {
        // A data line from 3..7 with its letter changed to "G".."K" becomes a line of the one-year
        // form.
        return std::string(1, static_cast<char>('G' + i - 3)) +
               l[static_cast<std::size_t>(i)].substr(1);
    };
    // The name, values and frame lines may be left out, but each data line must appear once and in
    // order, with nothing after the last. The one-year form is whole on its own, and mixing it
    // with two-year lines is not.
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"as written", file({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), true},
        {"without name, values and frame lines", file({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), true},
        {"a middle line lost", file({0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}), false},
        {"a line twice", file({0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12}), false},
        {"two lines swapped", file({0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12}), false},
        {"the last line first", file({0, 1, 2, 12, 3, 4, 5, 6, 7, 8, 9, 10, 11}), false},
        {"a line after the last", file({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3}), false},
        {"a name line among the data", file({0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12}), false},
        {"first line became K, tail lost", "K" + l[0].substr(1) + "\r\n" + file({1, 2}), false},
        {"one-year form", file({0, 1, 2}) + upper(3) + "\r\n" + upper(4) + "\r\n" + upper(5) +
                              "\r\n" + upper(6) + "\r\n" + upper(7) + "\r\n",
         true},
        {"both forms", file({0, 1, 2}) + upper(3) + "\r\n" + file({4, 5, 6, 7, 8, 9, 10, 11, 12}),
         false},
    };
    for (const auto& c : cases) {
        StockRecord read = Blank();
        EXPECT_EQ(DecodeStockFile(c.bytes, Frame(94, 100, 100, 4, 3), read), c.whole) << c.name;
        if (!c.whole) {
            const StockRecord blank = Blank();
            EXPECT_EQ(std::memcmp(&read, &blank, sizeof read), 0) << c.name;
        }
    }
}

TEST(StockFile, GarbageNeverLeavesTheRecordsLimits) {
    std::mt19937 rng(9);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(4000 + rng() % 4000, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        // Letters that start data lines, so that garbage digits get read.
        for (std::size_t i = 0; i < bytes.size(); i += 1 + rng() % 500)
            bytes[i] = "\ngp\rBCA"[rng() % 7];
        StockRecord read = Blank();
        (void)DecodeStockFile(bytes, Frame(94, 100, 100, 4, 3), read);
        for (int d = 0; d < kDays; ++d) {
            // Whatever the input, each close stays within 0..9999 and no volume goes negative.
            ASSERT_GE(read.closeWhole[d], 0);
            ASSERT_LE(read.closeWhole[d], 9999);
            ASSERT_GE(read.volCents[d], 0);
        }
    }
}

// --- WriteStockFile and LoadIndexRecord on disk ----------------------------------------

TEST(StockFileWrite, WritesTheSymbolsFileAndClearsItsStatus) {
    StockWorkspace ws(kModeR);
    ws.st.sysYear = 94;
    // With these settings the written file is expected to carry year 94 and start 3.
    ws.st.yearStart = {7, 5, 3, 2};
    ws.st.currentSymbol = 1;
    ws.st.workRecord = SampleRecord();
    ws.st.workRecord.status[0] = '*';
    ws.st.curRecord = &ws.st.workRecord;
    ASSERT_EQ(WriteStockFile(ws.st), 0);
    std::string expected = EncodeStockFile(SampleRecord(), 94, 3);
    // Byte 2 of the file holds status[0]; after the write the record's own status byte is a blank.
    expected[2] = '*';
    EXPECT_EQ(ws.dir.Read("DATA/IBM.DAT"), expected);
    EXPECT_EQ(ws.st.workRecord.status[0], ' ');
}

TEST(StockFileWrite, FailedWriteKeepsTheOldFile) {
    StockWorkspace ws(kModeR);
    FailingWrites failing;
    // Every write through FailingWrites fails: the call returns 4, sets status 4 and keeps the old
    // file.
    ws.st.fs = &failing;
    ws.dir.Write("DATA/IBM.DAT", "old bytes");
    ws.st.currentSymbol = 1;
    ws.st.workRecord = SampleRecord();
    EXPECT_EQ(WriteStockFile(ws.st), 4);
    EXPECT_EQ(ws.st.status, 4);
    EXPECT_EQ(ws.dir.Read("DATA/IBM.DAT"), "old bytes");
}

TEST(StockFileWrite, ReadOnlyModesWriteOnlyTheIndex) {
    // In mode M a symbol's file is not written, though the call returns 0; with currentSymbol 0
    // the index record still goes to ZEM2W/INDEX.DAT.
    StockWorkspace ws(kModeM);
    ws.st.currentSymbol = 1;
    ws.st.workRecord = SampleRecord();
    EXPECT_EQ(WriteStockFile(ws.st), 0);
    EXPECT_FALSE(ws.dir.Exists("DATA/IBM.DAT"));
    ws.st.currentSymbol = 0;
    ws.st.indexRecord = SampleRecord();
    ws.st.curRecord = &ws.st.indexRecord;
    EXPECT_EQ(WriteStockFile(ws.st), 0);
    EXPECT_TRUE(ws.dir.Exists("ZEM2W/INDEX.DAT"));
    ws.st.indexRecord = StockRecord{};
    ASSERT_EQ(LoadIndexRecord(ws.st), 0);
    EXPECT_EQ(CloseOf(ws.st.indexRecord, 519), kMaxClose);
    EXPECT_EQ(ws.st.indexRecord.indexDay, 259);
}

TEST(StockFileWrite, SymbolUnfitForAPathIsSkippedAndLogged) {
    // A symbol with "..", a slash, a colon, a backslash or a control byte is refused with 4 and a
    // "***" log line that leaves the control byte out.
    for (const char* symbol : {"..     ", "A/B    ", "C:X    ", "A\\B    ", "X\x01Y    "}) {
        StockWorkspace ws(kModeR);
        ws.st.currentSymbol = 1;
        ws.st.workRecord = SampleRecord();
        std::memcpy(ws.st.workRecord.symbol, symbol, 7);
        EXPECT_EQ(WriteStockFile(ws.st), 4) << symbol;
        EXPECT_NE(ws.Log().find("\r\n*** "), std::string::npos) << symbol;
        EXPECT_EQ(ws.Log().find('\x01'), std::string::npos);
    }
}

TEST(StockFileWrite, MissingOrCutIndexFileIsStatus4) {
    StockWorkspace ws(kModeR);
    EXPECT_EQ(LoadIndexRecord(ws.st), 4);
    const std::string full = EncodeStockFile(SampleRecord(), 94, 3);
    ws.dir.Write("ZEM2W/INDEX.DAT", full.substr(0, 1000));
    // The record is filled first, so the zero fields below show that a cut file still clears it.
    ws.st.indexRecord = SampleRecord();
    EXPECT_EQ(LoadIndexRecord(ws.st), 4);  // due for a rebuild, not taken as computed
    EXPECT_EQ(CloseOf(ws.st.indexRecord, 519), 0);
    EXPECT_EQ(ws.st.indexRecord.indexDay, 0);
}

}  // namespace
}  // namespace zem
