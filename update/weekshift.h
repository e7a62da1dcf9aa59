#pragma once
// The one-week shift of all stored data: when the trading calendar's year start moves a week
// later, every symbol's days move five positions down the ring.

#include "store/store.h"

namespace zem {

// Carries out a pending shift (weekShift 5): every symbol's record moves exactly once, is
// stored back into the cache and, in data mode R, written to its stock file; a shift cut short
// (a kill) may be run again and gives the same files. Then dataChanged := 1 and weekShift := 0.
// The index record is not shifted (it is rebuilt). Returns the number of stock files left as
// they were (damaged, or their rewrite failed), each logged.
int RunWeekShift(Store& st);

// Moves the days of one record: new position d takes old position (d + 5) mod 520.
void ShiftRecordOneWeek(StockRecord& rec);

}  // namespace zem
