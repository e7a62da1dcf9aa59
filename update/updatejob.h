#pragma once
// The job of the automated-update screen, without the screen: header lines, the log file of the
// job, the update or the script generation, and the end of the job. A paced caller (the screen)
// calls StartUpdateJob on its first paint, NextQuoteLine on every tick while the run reads, and
// EndUpdateJob once the run is over; RunUpdateJob does it all at once.

#include <string>
#include <vector>

#include "store/store.h"
#include "update/updatelog.h"
#include "update/updatestate.h"

namespace zem {

// Opens the log (appending for the first job since the program started, emptied for later
// ones), clears the counters, writes the header lines and starts the job. Afterwards u.Running()
// while a quote file remains to be read or its stock files to be written back.
void StartUpdateJob(Store& st, UpdateState& u, UpdateLog& log);

// Closes the log file and writes the parameter file when the SystemDate changed.
void EndUpdateJob(Store& st, UpdateState& u, UpdateLog& log);

// A status line for each stock file whose old contents stay because its batched rewrite could
// not be made durable or put in place (the paths BatchedDiskWrites::Commit returned); each
// counts as an error of the run (UpdateState::fileErrors and totalErrors).
void ReportFailedWrites(const std::vector<std::string>& paths, UpdateState& u, UpdateLog& log);

// The whole job, unpaced.
void RunUpdateJob(Store& st, UpdateState& u, UpdateLog& log);

}  // namespace zem
