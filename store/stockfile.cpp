#include "store/stockfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "store/offset32.h"
#include "store/textlines.h"

namespace zem {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr int kNameColumn = 10;  // name line: "A", "$", status, 7 symbol characters, name
constexpr int kEpsValues = 16;   // the first 16 values may be negative (earnings)
constexpr int kNegativeBase = 5000;
constexpr int kReservedValue = 20;  // the values' reserved word, always written as 0
static_assert(offsetof(StockRecord, reserved) - offsetof(StockRecord, quarterEps) ==
              2 * kReservedValue);
constexpr int kShiftDays = 5;

void PutPair(std::string& out, int v) {
    PutPair32(out, std::clamp(v, 0, 9999));  // wider values would produce line-end bytes
}

// Text fields of the name line: a line-end byte inside would cut the line short and lose the
// name, so such bytes are written as blanks.
void PutText(std::string& out, std::string_view text) {
    for (const char c : text) out.push_back(c == '\0' || c == '\r' || c == '\n' ? ' ' : c);
}

void ReadDataLine(std::string_view line, int k, StockRecord& rec) {
    // A whole line, as written, is read in place without a bounds check per character.
    if (line.size() >= 1 + static_cast<std::size_t>(kDaysPerLine * kDayChars)) {
        const char* c = line.data() + 1;
        for (int j = 0; j < kDaysPerLine; ++j, c += kDayChars) {
            const int d = k * kDaysPerLine + j;
            std::int64_t cents = 0;
            for (std::size_t q = 2; q < 7; ++q) cents = cents * 100 + Value32(c[q]);
            rec.closeWhole[d] =
                static_cast<std::int16_t>(std::clamp(Value32(c[0]) * 100 + Value32(c[1]), 0, 9999));
            rec.volCents[d] = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(cents, 0, std::numeric_limits<std::int32_t>::max()));
        }
        return;
    }
    for (int j = 0; j < kDaysPerLine; ++j) {
        const std::size_t p = 1 + static_cast<std::size_t>(j * kDayChars);
        const int d = k * kDaysPerLine + j;
        std::int64_t cents = 0;
        for (std::size_t q = 2; q < 7; ++q) cents = cents * 100 + Field32(line, p + q);
        rec.closeWhole[d] = static_cast<std::int16_t>(std::clamp(Pair32(line, p), 0, 9999));
        rec.volCents[d] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(cents, 0, std::numeric_limits<std::int32_t>::max()));
    }
}

// The one-year form holds positions 0..259: day j belongs to the current trading year when
// j <= sysDay, else to the previous one, and moves to the upper half when its year lives there.
void SplitOldYear(const StockFileFrame& f, StockRecord& rec) {
    const bool currentUpper = f.lastPos >= kYearDays;
    for (int j = 0; j < kYearDays; ++j) {
        const bool current = j <= f.sysDay;
        if (current == currentUpper) {
            rec.closeWhole[kYearDays + j] = rec.closeWhole[j];
            rec.volCents[kYearDays + j] = rec.volCents[j];
            rec.closeWhole[j] = 0;
            rec.volCents[j] = 0;
        } else {
            rec.closeWhole[kYearDays + j] = 0;
            rec.volCents[kYearDays + j] = 0;
        }
    }
}

void ShiftOneWeek(StockRecord& rec) {
    std::rotate(rec.closeWhole, rec.closeWhole + kShiftDays, rec.closeWhole + kDays);
    std::rotate(rec.volCents, rec.volCents + kShiftDays, rec.volCents + kDays);
}

bool OneWeekBehind(const StockFileFrame& f, int fileYear, int fileStart) {
    return (fileYear == f.sysYear && fileStart + 7 == f.yearStartCur) ||
           ((fileYear + 1) % 100 == f.sysYear && fileStart + 7 == f.yearStartPrev);
}

}  // namespace

StockFileFrame FrameOf(const Store& st) {
    return {st.sysYear, st.sysDay, st.lastPos, st.yearStart[1], st.yearStart[2]};
}

std::string EncodeStockFile(const StockRecord& rec, int sysYear, int yearStart) {
    std::string out;
    out.reserve(3758);
    out += "A$";
    PutText(out, std::string_view(rec.status, 1));
    PutText(out, std::string_view(rec.symbol, kSymbolLength));
    PutText(out, std::string_view(rec.name, kNameLength));
    out += '\0';  // the name's terminator is written as a byte
    out += kCrLf;
    out += 'B';
    for (int i = 0; i < kRecordValues; ++i) {
        const int v = i == kReservedValue ? 0 : rec.values()[i];
        PutPair(out, v < 0 ? kNegativeBase - v : v);
    }
    out += kCrLf;
    out += 'C';
    out.push_back(Digit32(sysYear));
    out.push_back(Digit32(yearStart));
    out += kCrLf;
    for (int k = 0; k < kDataLines; ++k) {
        out.push_back(static_cast<char>('g' + k));
        for (int d = k * kDaysPerLine; d < (k + 1) * kDaysPerLine; ++d) {
            PutPair(out, rec.closeWhole[d]);
            const std::int64_t cents = std::max(rec.volCents[d], 0);
            for (std::int64_t unit = 100'000'000; unit > 0; unit /= 100)
                out.push_back(Digit32(static_cast<int>(cents / unit % 100)));
        }
        out += kCrLf;
    }
    return out;
}

bool DecodeStockFile(std::string_view bytes, const StockFileFrame& frame, StockRecord& rec,
                     StockFileFrameLine* info, bool realign) {
    StockRecord work = rec;
    bool hasFrame = false;
    int fileYear = frame.sysYear;
    int fileStart = frame.yearStartCur;
    bool oldForm = true;
    bool complete = false;
    // The data lines must come in order, each once, all of one form: a line lost, repeated or
    // moved (and a name, values or frame line among them) means the file is damaged.
    char form = 0;  // 'g' or 'G' once the first data line was seen
    int nextLine = 0;
    TextLines lines(bytes, kMaxStockLine);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty()) continue;
        const char letter = line[0];
        const bool dataLine = (letter >= 'G' && letter <= 'K') || (letter >= 'g' && letter <= 'p');
        if (dataLine) {
            const char lineForm = letter >= 'g' ? 'g' : 'G';
            if (form == 0) form = lineForm;
            if (complete || lineForm != form || letter - form != nextLine) return false;
            ++nextLine;
        } else if (form != 0 && (letter == 'A' || letter == 'B' || letter == 'C')) {
            return false;
        }
        bool last = false;
        if (letter == 'A') {
            hasFrame = false;
            fileYear = frame.sysYear;
            fileStart = frame.yearStartCur;
            oldForm = true;
            for (std::size_t i = 0; i < kNameLength; ++i) {
                const std::size_t c = kNameColumn + i;
                work.name[i] = c < line.size() ? line[c] : ' ';
            }
            work.name[kNameLength] = '\0';
        } else if (letter == 'B') {
            for (int i = 0; i < kRecordValues; ++i) {
                int v = Pair32(line, 1 + 2 * static_cast<std::size_t>(i));
                if (i < kEpsValues && v > kNegativeBase - 1) v = -(v - kNegativeBase);
                work.values()[i] = static_cast<std::int16_t>(v);
            }
        } else if (letter == 'C') {
            hasFrame = line.size() > 2;
            if (line.size() > 1) fileYear = Field32(line, 1);
            if (line.size() > 2) fileStart = Field32(line, 2);
        } else if (letter >= 'G' && letter <= 'K') {
            ReadDataLine(line, letter - 'G', work);
            if (letter == 'K' && oldForm) {
                SplitOldYear(frame, work);
                last = true;
            }
        } else if (letter >= 'g' && letter <= 'p') {
            oldForm = false;
            ReadDataLine(line, letter - 'g', work);
            last = letter == 'p';
        }
        if (last) {
            if (realign && OneWeekBehind(frame, fileYear, fileStart)) ShiftOneWeek(work);
            complete = true;
        }
    }
    if (!complete) return false;
    rec = work;
    if (info != nullptr) *info = {hasFrame, fileYear, fileStart};
    return true;
}

}  // namespace zem
