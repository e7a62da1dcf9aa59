#pragma once
// The stock-file update from a quote file: daily runs (one pass over the file per cache window,
// writing the update day of every symbol), historical runs (one pass, replacing each quoted
// symbol's span of days) and holiday runs (no file: the update day of every symbol becomes a
// day without data). Pacing belongs to the caller: BeginQuoteUpdate starts a run,
// NextQuoteLine processes one line, FinishQuoteUpdate processes the rest; nothing here waits.

#include "store/store.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem {

// Starts a run after the job's header lines (counters already cleared). A holiday run is
// carried out whole here; so is a run that cannot open its quote file. Afterwards u.Running()
// while lines remain.
void BeginQuoteUpdate(Store& st, UpdateState& u, UpdateLog& log);

// Processes the next line of the quote file; at the end of a daily pass, writes back the next
// symbol of the window instead, one per call, so a paced caller can spread the writing too.
// False once the run is over.
bool NextQuoteLine(Store& st, UpdateState& u, UpdateLog& log);

// Processes every line that is left.
void FinishQuoteUpdate(Store& st, UpdateState& u, UpdateLog& log);

// Brings a DayIndex into 0..519 (520 added to a negative value, subtracted above 519).
int WrapDayIndex(int day);

}  // namespace zem
