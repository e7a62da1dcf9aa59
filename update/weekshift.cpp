#include "update/weekshift.h"

#include <algorithm>

#include "store/log.h"
#include "store/parmfile.h"
#include "store/paths.h"
#include "store/stockfiles.h"
#include "update/batchedwrites.h"

namespace zem {

void ShiftRecordOneWeek(StockRecord& rec) {
    std::rotate(rec.volCents, rec.volCents + kWeekDays, rec.volCents + kDays);
    std::rotate(rec.closeWhole, rec.closeWhole + kWeekDays, rec.closeWhole + kDays);
}

namespace {

void LogLine(Store& st, const std::string& line) { (void)AppendLog(st, "\n" + line); }

// The files in the new frame, durable together, before the date that belongs to them.
int MoveFilesWithTheDate(Store& st, const DateChange& change) {
    if (!WriteDateChangeJournal(st, change)) {
        // Without the journal a kill could part the date from the data: nothing is moved.
        LogLine(st, "*** Write Failed For Date Change Journal : " + DateChangeJournalPath(st));
        return -1;
    }
    int left = 0;
    {
        BatchedDiskWrites batch(st);
        left = MoveStockFiles(st, change);
        for (const std::string& path : batch.Commit()) {
            LogLine(st, "*** Write Failed For Stock File: " + path);
            ++left;
        }
    }
    // Without the new date on disk the journal stays: the next start completes the change.
    if (WriteParameterFile(st) == 0)
        RemoveDateChangeJournal(st);
    else
        LogLine(st, "*** Write Failed For Parameter File : " + SlotName(st, kParmsFile));
    return left;
}

}  // namespace

int CommitDateChange(Store& st, const DateChange& change) {
    if (change.steps.empty()) return 0;
    int left = 0;
    if (st.dataMode == kModeR) {
        left = MoveFilesWithTheDate(st, change);
        if (left < 0) {
            // Nothing moved: every stock file stays as it was, and is counted so.
            left = std::max(st.stockCount, 1);
        }
    }
    // The window holds the records as read before the move: read it again in the new frame.
    if (!st.cache.empty() && st.stockCount > 0 && st.cacheFirst <= st.stockCount)
        (void)LoadCache(st);
    StockRecord& index = st.indexRecord;
    for (const int step : change.steps)
        if (step != kShiftStep) index.closeWhole[step] = 0, index.volCents[step] = 0;
    st.dataChanged = 1;
    return left;
}

int RunWeekShift(Store& st) {
    if (st.weekShift != kWeekDays) return 0;
    // The calendar moved the frame a week on: the files are in the frame a week before.
    DateChange change = BeginDateChange(st);
    DateFrame& before = change.before;
    for (int i = 0; i < 3; ++i) before.yearStart[static_cast<std::size_t>(i)] -= 7;
    before.sysDay = std::min(before.sysDay + kWeekDays, kYearDays - 1);
    before.lastPos = (before.lastPos + kWeekDays) % kDays;
    change.steps.push_back(kShiftStep);
    st.weekShift = 0;
    return CommitDateChange(st, change);
}

}  // namespace zem
