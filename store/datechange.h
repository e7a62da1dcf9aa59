#pragma once
// A move of the SystemDate that changes the stock files: the one-week shift the calendar
// schedules when a trading year starts a week later, and the days the calendar reaches for the
// first time. Such a day's ring position still holds the day of two years before; it becomes a
// day without data (close 0) in every stock file, once: the parameter file keeps how far the
// date stands behind the highest date ever reached (highWaterGap), so a day reached again after
// stepping back keeps what was filled in.
//
// The move and its date are one transaction. A journal beside the parameter file
// (DATESTEP.ZEM) names the move before any stock file changes; the stock files are rewritten,
// then the parameter file, then the journal is removed. Opening the workspace completes a move
// that a kill cut short, so the date and the data are never seen apart. Each file can be moved
// again without harm: a file already in the new frame of a move with a shift is left, and
// clearing a day twice clears it once. Grammar: docs/formats/parmfile.md.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace zem {

// The calendar frame the stock files are read and written in.
struct DateFrame {
    int sysYear = 94;
    int sysDay = 0;
    int lastPos = 0;
    std::array<int, 4> yearStart{};  // trading years sysYear - 2 .. sysYear + 1
};
DateFrame DateFrameOf(const Store& st);

inline constexpr int kShiftStep = -1;          // in DateChange::steps: the one-week shift
inline constexpr int kMaxHighWaterGap = 9999;  // a pair of the parameter file

struct DateChange {
    DateFrame before;  // the frame the stock files are in
    DateFrame after;   // the frame they are written in
    int highWaterGap = 0;
    // In order: kShiftStep (new position d takes old position (d + 5) mod 520), or a ring
    // position 0..519 that becomes a day without data.
    std::vector<int> steps;
};

// A change starting at st's present date.
DateChange BeginDateChange(const Store& st);
// Called after IncreaseDate or DecreaseDate on st: takes over a week shift the step scheduled
// (weekShift := 0) and, a step forward past the highest date reached, the new day; keeps
// highWaterGap. change.after becomes st's frame.
void NoteDateStep(Store& st, DateChange& change, bool forward);
// The steps applied to one record read in the before frame.
void ApplyDateChange(const DateChange& change, StockRecord& rec);
bool ShiftsWeek(const DateChange& change);

std::string EncodeDateChange(const DateChange& change);
// Nothing when the text is not a whole journal or holds a value out of range.
std::optional<DateChange> DecodeDateChange(std::string_view text);

// The journal's host path: DATESTEP.ZEM in the parameter file's directory.
std::string DateChangeJournalPath(const Store& st);
[[nodiscard]] bool WriteDateChangeJournal(Store& st, const DateChange& change);
void RemoveDateChangeJournal(const Store& st);

// Data mode R: rewrites the stock file of every symbol of the stock list: read in the before
// frame, changed, written in the after frame. Missing files are new symbols and stay missing;
// a file already in the after frame of a change with a shift is left as it is. Returns the
// number of files left as they were because they are damaged (only counted when the change
// shifts) or could not be written; each is logged.
int MoveStockFiles(Store& st, const DateChange& change);

// Run when the parameter file has been read: a journal left by a kill is carried out to its
// end (stock files, parameter file with the new date, journal removed) and st takes the new
// date. An open that writes nothing (st.readOnlyOpen) takes the new date in memory only and
// keeps the change in st.unfinishedDateChange, so that the cache moves each file as it loads.
// True when there was one.
bool CompleteInterruptedDateChange(Store& st);

// Reads a stock file as it stands after the change: read in the before frame and changed, or,
// when the change already rewrote it, as it is in the after frame.
bool DecodeChangedStockFile(std::string_view bytes, const DateChange& change, StockRecord& rec);

}  // namespace zem
