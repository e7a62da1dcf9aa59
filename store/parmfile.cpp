/*
 * Moves the parameter settings between the Store and the offset-32 records. ApplyParameterFile
 * reads "x" records into the calendar and width fields. It then treats the first other line as the
 * "y" record and scans on for an optional "z" record. EncodeParameterFile writes the same
 * positions back. ReadParameterFile applies the text, checks the day frame and echoes the
 * configuration to the log. WriteParameterFile replaces the file and clears parmsChanged only when
 * the write succeeds.
 */
#include "store/parmfile.h"

#include <algorithm>
#include <cstdio>

#include "store/filesystem.h"
#include "store/log.h"
#include "store/offset32.h"
#include "store/paths.h"
#include "store/textlines.h"

namespace zem {

namespace {

// Character positions of the "x" record.
constexpr std::size_t kXSysYear = 1;
constexpr std::size_t kXStartPrev = 2;
constexpr std::size_t kXStartCur = 3;
constexpr std::size_t kXStartNext = 4;
constexpr std::size_t kXOptions = 5;
constexpr std::size_t kXStartNextAgain = 6;  // written, ignored when read
constexpr std::size_t kXWidth = 7;           // two characters
constexpr std::size_t kXStartBeforePrev = 9;
// Character positions of the "y" record.
constexpr std::size_t kYSysDay = 1;  // two characters
constexpr std::size_t kYSpare = 3;
constexpr std::size_t kYTimer = 4;
constexpr std::size_t kYUpdateType = 5;
constexpr std::size_t kYRange = 6;
constexpr std::size_t kYHeight = 7;   // two characters
constexpr std::size_t kYLastPos = 9;  // two characters: lastPos + 1, 0 = lastPos is sysDay
// Character positions of the "z" record, written only while the date stands behind the highest
// date reached.
constexpr std::size_t kZHighWaterGap = 1;  // two characters

FileSystem& FsOf(Store& st) { return st.fs != nullptr ? *st.fs : DefaultFileSystem(); }

void ApplyX(Store& st, std::string_view line) {
    st.sysYear = Field32(line, kXSysYear);
    st.yearStart[1] = Field32(line, kXStartPrev);
    st.yearStart[2] = Field32(line, kXStartCur);
    st.yearStart[3] = Field32(line, kXStartNext);
    st.optionFlags = Field32(line, kXOptions);
    st.drawWidth = Pair32(line, kXWidth);
    st.yearStart[0] = Field32(line, kXStartBeforePrev);
}

void ApplyY(Store& st, std::string_view line) {
    st.sysDay = Pair32(line, kYSysDay);
    st.parmSpare = Field32(line, kYSpare);
    st.timerSetting = Field32(line, kYTimer);
    st.updateType = Field32(line, kYUpdateType);
    // The range index is clamped to 0..15 on reading, whatever the stored character holds.
    st.rangeIndex = std::clamp(Field32(line, kYRange), 0, 15);
}

std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0,
                   int f = 0) {
    // All six ints are always passed; snprintf ignores those the format does not use and cuts the
    // output at 159 characters.
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d, e, f);
    return buf;
}

}  // namespace

bool ApplyParameterFile(Store& st, std::string_view text) {
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (CharAt(line, 0) == 'x') {
            ApplyX(st, line);
            continue;
        }
        // Only the y-specific fields depend on the leading 'y'. The height and lastPos are read
        // from this first non-x line whatever it starts with.
        if (CharAt(line, 0) == 'y') ApplyY(st, line);
        st.drawHeight = Pair32(line, kYHeight);
        const int lastPos = Pair32(line, kYLastPos);
        // Example: a stored pair of 301 gives lastPos 300. A stored 0 makes lastPos equal to
        // sysDay, which was set just before only when this line is a 'y' record.
        st.lastPos = lastPos == 0 ? st.sysDay : lastPos - 1;
        // The "z" record follows; readers that stop at the "y" record never see it.
        st.highWaterGap = 0;
        while (lines.Next(line)) {
            if (CharAt(line, 0) != 'z') continue;
            st.highWaterGap = std::clamp(Pair32(line, kZHighWaterGap), 0, 9999);
            break;
        }
        return true;
    }
    // Reached when the text holds only 'x' records. ReadParameterFile then returns 0 without
    // checking the range or writing the echo.
    return false;
}

bool ParameterFrameInRange(const Store& st) {
    return st.sysDay >= 0 && st.sysDay < kYearDays && st.lastPos >= 0 && st.lastPos < kDays;
}

std::string EncodeParameterFile(const Store& st) {
    std::string out;
    out.push_back('x');
    out.push_back(Digit32(st.sysYear));
    out.push_back(Digit32(st.yearStart[1]));
    out.push_back(Digit32(st.yearStart[2]));
    out.push_back(Digit32(st.yearStart[3]));
    out.push_back(Digit32(st.optionFlags));
    // Position 6 repeats yearStart[3], and the reader skips it.
    out.push_back(Digit32(st.yearStart[3]));
    PutPair32(out, st.drawWidth);
    out.push_back(Digit32(st.yearStart[0]));
    out += "\r\ny";
    PutPair32(out, st.sysDay);
    out.push_back(Digit32(st.parmSpare));
    out.push_back(Digit32(st.timerSetting));
    out.push_back(Digit32(st.updateType));
    out.push_back(Digit32(st.rangeIndex));
    PutPair32(out, st.drawHeight);
    // lastPos is stored plus one, so that a stored 0 keeps its meaning of sysDay on reading.
    PutPair32(out, st.lastPos + 1);
    out += "\r\n";
    if (st.highWaterGap > 0) {
        out += 'z';
        PutPair32(out, std::clamp(st.highWaterGap, 0, 9999));
        out += "\r\n";
    }
    static_assert(kXStartNextAgain == 6 && kXStartBeforePrev == 9, "x record layout");
    return out;
}

std::string ConfigurationEcho(const Store& st) {
    const int colorSlot = st.maxColors == 16 ? kColorFile16 : kColorFile256;
    std::string echo;
    echo += "\nParms File     = " + SlotName(st, kParmsFile);
    echo += "\nTable File     = " + SlotName(st, kTableFile);
    echo += "\nStock List     = " + SlotName(st, kStockList);
    echo += "\nData Directory = " + SlotName(st, kDataDir);
    echo += "\nNote Directory = " + SlotName(st, kNotesDir);
    echo += "\nEarnings File  = " + SlotName(st, kEpsFile);
    // sysDay is shown counting from 1 and padded to three digits, so sysDay 0 prints as 001.
    echo += Format("\nYear/Day       = %d/%3.3d  (%d,%d,%d,%d)", st.sysYear, st.sysDay + 1,
                   st.yearStart[0], st.yearStart[1], st.yearStart[2], st.yearStart[3]);
    echo += Format("\nMaximum Colors = %d", st.maxColors);
    echo += "\nColor File     = " + SlotName(st, colorSlot);
    echo += Format("\nMaximum Tables = %d", st.maxTables);
    echo += Format("\nMaximum Columns= %d", st.maxColumns);
    echo += Format("\nStock Cache    = %d", st.cacheSize);
    return echo;
}

int ReadParameterFile(Store& st) {
    const std::string path = SlotPath(st, kParmsFile);
    const auto text = path.empty() ? std::nullopt : FsOf(st).ReadFile(path, file_limit::kSmallText);
    if (!text) {
        st.status = 4;
        return 4;
    }
    // The positions are indexes into the day ring: a damaged file must not reach them.
    if (!ApplyParameterFile(st, *text)) return st.status = 0;
    // An out-of-range frame returns 4 without the echo, but the fields already applied stay in the
    // Store.
    if (!ParameterFrameInRange(st)) return st.status = 4;
    // AppendLog writes only while logEnabled is 1, so otherwise the echo is dropped.
    AppendLog(st, ConfigurationEcho(st));
    st.status = 0;
    return 0;
}

int WriteParameterFile(Store& st) {
    const std::string path = SlotPath(st, kParmsFile);
    if (path.empty() || !FsOf(st).WriteFileAtomic(path, EncodeParameterFile(st))) {
        st.status = 4;
        return 4;
    }
    st.parmsChanged = 0;
    st.status = 0;
    return 0;
}

}  // namespace zem
