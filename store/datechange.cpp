/*
 * Records a date move as a DateChange (before frame, after frame, highWaterGap, and an ordered
 * list of week shifts and ring days to clear), writes it as a five-line journal beside the
 * parameter file, and carries its steps into every stock file. The order is BeginDateChange,
 * NoteDateStep after each step, WriteDateChangeJournal, MoveStockFiles, the parameter file, then
 * RemoveDateChangeJournal. CompleteInterruptedDateChange repeats the last three when a journal is
 * found at open. A file already written in the after frame of a shifting change is recognised by
 * its frame line and not moved twice.
 */
#include "store/datechange.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/log.h"
#include "store/parmfile.h"
#include "store/paths.h"
#include "store/stockcache.h"
#include "store/stockfile.h"
#include "store/stocklist.h"
#include "store/textlines.h"

namespace zem {

namespace {

constexpr char kJournalName[] = "DATESTEP.ZEM";
constexpr char kJournalTitle[] = "ZEM/2 DATE CHANGE";

StockFileFrame FileFrameOf(const DateFrame& f) {
    // Only the starts of sysYear - 1 and sysYear go into a stock file's frame.
    return {f.sysYear, f.sysDay, f.lastPos, f.yearStart[1], f.yearStart[2]};
}

void ClearDay(StockRecord& rec, int d) {
    rec.closeWhole[d] = 0;
    rec.volCents[d] = 0;
}

void ShiftWeek(StockRecord& rec) {
    // Rotating left by a week makes new position d hold old d + 5 mod 520; old positions 0..4 wrap
    // to 515..519.
    std::rotate(rec.volCents, rec.volCents + kWeekDays, rec.volCents + kDays);
    std::rotate(rec.closeWhole, rec.closeWhole + kWeekDays, rec.closeWhole + kDays);
}

std::string FrameText(const DateFrame& f) {
    std::string out;
    // Appended piece by piece: " " + std::string draws a false -Wrestrict from GCC 12.
    for (const int v : {f.sysYear, f.sysDay, f.lastPos, f.yearStart[0], f.yearStart[1],
                        f.yearStart[2], f.yearStart[3]}) {
        out += ' ';
        out += std::to_string(v);
    }
    return out;
}

// The blank-separated whole numbers after a line's keyword.
std::optional<std::vector<int>> Numbers(std::string_view line, std::string_view keyword) {
    if (!line.starts_with(keyword)) return std::nullopt;
    std::vector<int> values;
    std::size_t p = keyword.size();
    // Tokens need no blank between them: 'S' is a shift and anything else must parse as an
    // integer, so "12S" gives 12 and kShiftStep; any other character rejects the line.
    while (p < line.size()) {
        if (line[p] == ' ') {
            ++p;
            continue;
        }
        if (line[p] == 'S') {
            values.push_back(kShiftStep);
            ++p;
            continue;
        }
        int v = 0;
        const auto [end, ec] = std::from_chars(line.data() + p, line.data() + line.size(), v);
        if (ec != std::errc() || end == line.data() + p) return std::nullopt;
        values.push_back(v);
        p = static_cast<std::size_t>(end - line.data());
    }
    return values;
}

bool FrameFrom(const std::vector<int>& v, DateFrame& f) {
    // Values after the seventh are left to the caller (the TO line's eighth is the gap); the
    // starts must lie in 1..42.
    if (v.size() < 7) return false;
    f = {v[0], v[1], v[2], {v[3], v[4], v[5], v[6]}};
    const bool startsOk = std::all_of(f.yearStart.begin(), f.yearStart.end(),
                                      [](int s) { return s >= 1 && s <= 7 * 6; });
    return f.sysYear >= 0 && f.sysYear < 100 && f.sysDay >= 0 && f.sysDay < kYearDays &&
           f.lastPos >= 0 && f.lastPos < kDays && startsOk;
}

void LogLine(Store& st, const std::string& line) { (void)AppendLog(st, "\n" + line); }

}  // namespace

DateFrame DateFrameOf(const Store& st) { return {st.sysYear, st.sysDay, st.lastPos, st.yearStart}; }

DateChange BeginDateChange(const Store& st) {
    DateChange change;
    change.before = change.after = DateFrameOf(st);
    change.highWaterGap = st.highWaterGap;
    return change;
}

void NoteDateStep(Store& st, DateChange& change, bool forward) {
    // A week shift scheduled by the step is taken over once and weekShift cleared, so a later call
    // does not record it again.
    if (st.weekShift == kWeekDays) {
        change.steps.push_back(kShiftStep);
        st.weekShift = 0;
    }
    if (!forward) {
        // Each step back widens the distance to the highest date reached, up to kMaxHighWaterGap;
        // a step forward first closes that gap, and only at gap 0 is the new lastPos recorded: two
        // steps back then three forward record one day.
        st.highWaterGap = std::min(st.highWaterGap + 1, kMaxHighWaterGap);
    } else if (st.highWaterGap > 0) {
        --st.highWaterGap;
    } else {
        change.steps.push_back(st.lastPos);  // reached for the first time
    }
    change.after = DateFrameOf(st);
    change.highWaterGap = st.highWaterGap;
}

bool ShiftsWeek(const DateChange& change) {
    return std::find(change.steps.begin(), change.steps.end(), kShiftStep) != change.steps.end();
}

void ApplyDateChange(const DateChange& change, StockRecord& rec) {
    // Order matters because a shift and a clear do not commute; positions outside 0..519 are
    // ignored.
    for (const int step : change.steps) {
        if (step == kShiftStep)
            ShiftWeek(rec);
        else if (step >= 0 && step < kDays)
            ClearDay(rec, step);
    }
}

std::string EncodeDateChange(const DateChange& change) {
    std::string out = std::string(kJournalTitle) + "\r\n";
    out += "FROM" + FrameText(change.before) + "\r\n";
    // The gap rides as an eighth number on the TO line, which DecodeDateChange requires to have
    // exactly eight.
    out += "TO" + FrameText(change.after) + " " + std::to_string(change.highWaterGap) + "\r\n";
    out += "STEPS";
    for (const int step : change.steps) {
        out += ' ';
        out += step == kShiftStep ? std::string("S") : std::to_string(step);
    }
    out += "\r\nEND\r\n";
    return out;
}

std::optional<DateChange> DecodeDateChange(std::string_view text) {
    // Four years of steps at most, each a shift or a day: the lines stay short.
    const std::vector<std::string_view> lines = SplitTextLines(text, 64 * 1024, false);
    // A journal cut off before END is rejected whole; lines after END are ignored.
    if (lines.size() < 5 || lines[0] != kJournalTitle || lines[4] != "END") return std::nullopt;
    DateChange change;
    const auto from = Numbers(lines[1], "FROM");
    const auto to = Numbers(lines[2], "TO");
    const auto steps = Numbers(lines[3], "STEPS");
    if (!from || !to || !steps || to->size() != 8) return std::nullopt;
    if (!FrameFrom(*from, change.before) || !FrameFrom(*to, change.after)) return std::nullopt;
    change.highWaterGap = (*to)[7];
    if (change.highWaterGap < 0 || change.highWaterGap > kMaxHighWaterGap) return std::nullopt;
    for (const int step : *steps)
        if (step != kShiftStep && (step < 0 || step >= kDays)) return std::nullopt;
    change.steps = *steps;
    return change;
}

std::string DateChangeJournalPath(const Store& st) {
    const std::string parms = SlotPath(st, kParmsFile);
    if (parms.empty()) return {};
    return disk::DirectoryOf(parms) + "/" + kJournalName;
}

bool WriteDateChangeJournal(Store& st, const DateChange& change) {
    const std::string path = DateChangeJournalPath(st);
    return !path.empty() && FilesOf(st).WriteFileAtomic(path, EncodeDateChange(change));
}

void RemoveDateChangeJournal(const Store& st) {
    const std::string path = DateChangeJournalPath(st);
    // A missing journal or a failed unlink skips the directory sync.
    if (path.empty() || ::unlink(path.c_str()) != 0) return;
    // The removal must not be undone by a power loss after the new date was written: that
    // would only move the files again harmlessly, but a sync keeps the directory tidy.
    (void)disk::SyncPath(disk::DirectoryOf(path), O_RDONLY | O_DIRECTORY);
}

int MoveStockFiles(Store& st, const DateChange& change) {
    // Nothing is moved without steps, or when the stock list cannot be read.
    if (change.steps.empty()) return 0;
    const auto list = FilesOf(st).ReadFile(SlotPath(st, kStockList), file_limit::kStockList);
    if (!list) return 0;
    const bool shifts = ShiftsWeek(change);
    const StockFileFrame before = FileFrameOf(change.before);
    const std::string dataDirName = DirectorySlotName(st, kDataDir);
    const HostDirectory dataDir = ResolveHostDirectory(st, dataDirName);
    int left = 0;
    for (const StockListEntry& entry : ParseStockList(*list, kModeR)) {
        const std::string stem = SymbolStem(entry.symbol);
        if (!SymbolSafeForPath(stem)) continue;
        const std::string path = HostPathIn(dataDir, stem + ".DAT");
        const auto bytes = FilesOf(st).ReadFile(path, file_limit::kStockFile);
        // A missing file is skipped as well, but one that exists and cannot be read goes on as
        // damaged.
        if (bytes && bytes->empty()) continue;  // a new symbol: nothing to move
        if (!bytes && !FilesOf(st).Exists(path)) continue;
        StockRecord rec;
        MakeBlankRecord(st, rec, entry.symbol);
        StockFileFrameLine frameLine;
        if (!bytes || !DecodeStockFile(*bytes, before, rec, &frameLine)) {
            // Never written back: a blank would replace what the user still has.
            if (!shifts) continue;
            // Only a shifting change logs and counts a damaged file; with clears alone it is
            // skipped silently.
            LogLine(st, "*** Stock File Damaged, Not Updated : " + dataDirName + stem + ".DAT");
            ++left;
            continue;
        }
        // Rewritten by this move before a kill cut it short: moving it again would move it twice.
        if (shifts && frameLine.present && frameLine.year == change.after.sysYear &&
            frameLine.yearStart == change.after.yearStart[2])
            continue;
        // The record is changed as read in the before frame and written with the after year and
        // start, which the frame-line check above compares against on a rerun.
        ApplyDateChange(change, rec);
        rec.status[0] = ' ';
        const std::string out =
            EncodeStockFile(rec, change.after.sysYear, change.after.yearStart[2]);
        if (!FilesOf(st).WriteFileAtomic(path, out)) {
            LogLine(st, "*** Write Failed For Stock File Of Symbol " + stem);
            ++left;
        }
    }
    return left;
}

bool CompleteInterruptedDateChange(Store& st) {
    const std::string path = DateChangeJournalPath(st);
    if (path.empty()) return false;
    const auto text = FilesOf(st).ReadFile(path, file_limit::kSmallText);
    if (!text) return false;
    const std::optional<DateChange> change = DecodeDateChange(*text);
    if (!change) {
        LogLine(st, "*** Date Change Journal Damaged, Ignored : " + path);
        return false;
    }
    // Only a writable open in mode R moves the files; every open still takes the new date below.
    if (st.dataMode == kModeR && !st.readOnlyOpen) (void)MoveStockFiles(st, *change);
    st.sysYear = change->after.sysYear;
    st.sysDay = change->after.sysDay;
    st.lastPos = change->after.lastPos;
    st.yearStart = change->after.yearStart;
    st.highWaterGap = change->highWaterGap;
    st.weekShift = 0;
    // The journal's starts are only range-checked, so they are ordered here.
    CompleteYearStarts(st);
    if (st.readOnlyOpen) {
        // A read-only open keeps the change in memory and neither writes, removes the journal nor
        // logs.
        st.unfinishedDateChange = std::make_shared<const DateChange>(*change);
        return true;
    }
    // Without the new date on disk the journal stays, and the next start tries again.
    if (WriteParameterFile(st) == 0) RemoveDateChangeJournal(st);
    LogLine(st, ">>> Interrupted Date Change Completed");
    return true;
}

bool DecodeChangedStockFile(std::string_view bytes, const DateChange& change, StockRecord& rec) {
    // Decoding into a copy leaves rec unchanged when the before-frame read fails.
    StockRecord work = rec;
    StockFileFrameLine frameLine;
    if (!DecodeStockFile(bytes, FileFrameOf(change.before), work, &frameLine)) return false;
    // A file this change already rewrote is read again in the after frame, with no steps applied.
    if (ShiftsWeek(change) && frameLine.present && frameLine.year == change.after.sysYear &&
        frameLine.yearStart == change.after.yearStart[2])
        return DecodeStockFile(bytes, FileFrameOf(change.after), rec);
    ApplyDateChange(change, work);
    rec = work;
    return true;
}

}  // namespace zem
