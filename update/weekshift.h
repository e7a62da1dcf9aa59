#pragma once
// Carrying out a move of the SystemDate that changes the stock files (the one-week shift, the
// days reached for the first time; store/datechange.h) together with the date.

#include "store/datechange.h"
#include "store/store.h"

namespace zem {

// Commits a change whose steps are not empty: the journal, every stock file (data mode R; made
// durable together), the parameter file with st's date, the journal removed; then the cache
// window is read again and the index record's new days cleared. In the foreign data modes the
// window is only read again. dataChanged := 1. Returns the number of stock files left as they
// were (damaged or unwritable), each logged; a change without steps does nothing.
int CommitDateChange(Store& st, const DateChange& change);

// Carries out a week shift that the calendar scheduled (weekShift 5) outside a date step:
// the frame before it is the present one a week earlier. weekShift := 0.
int RunWeekShift(Store& st);

// Moves the days of one record: new position d takes old position (d + 5) mod 520.
void ShiftRecordOneWeek(StockRecord& rec);

}  // namespace zem
