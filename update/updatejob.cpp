/*
 * Runs one automated-update job through a shared Store, UpdateState and UpdateLog. StartUpdateJob
 * opens the log, clears the counters, writes the header lines and then either generates the script
 * or begins the quote update. EndUpdateJob closes the log and writes the parameter file when it
 * changed. RunUpdateJob makes the stock files of the whole run durable together and reports the
 * ones that fail before the job ends.
 */
#include "update/updatejob.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "store/parmfile.h"
#include "store/paths.h"
#include "update/batchedwrites.h"
#include "update/quoteupdate.h"
#include "update/script.h"

namespace zem {

namespace {

// snprintf cuts the text at 159 characters and always ends it with a NUL, so the result never
// holds more than the buffer.
std::string Format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// The daily and historical layouts of one service share a name; kHolidayRun, kScriptRun and any
// unknown value give "OTHER".
const char* SourceName(int quoteSource) {
    switch (quoteSource) {
        case kDowJonesDaily:
        case kDowJonesHistorical:
            return "DOW JONES NEWS RETRIEVAL";
        case kCompuServeDaily:
        case kCompuServeHistorical:
            return "COMPUSERVE";
        case kGenieDaily:
            return "GENIE";
        case kProdigyDaily:
            return "PRODIGY";
        default:
            return "OTHER";
    }
}

// A script run shows only two lines. A daily update shows the day as the year and a three-digit
// day counted from 1: sysYear 1994 with sysDay 4 gives "1994.005".
void WriteHeader(Store& st, const UpdateState& u, UpdateLog& log) {
    const std::string stockList = SlotName(st, kStockList);
    if (u.quoteSource == kScriptRun) {
        log.Show(">>> ZEM/2 Script File Generation");
        log.Show(Format(">>> Stock List  = %s ", stockList.c_str()));
        return;
    }
    log.Show(">>> ZEM/2 Automated Stock File Update");
    if (st.updateKind == kKindDaily) {
        log.Show(">>> Update Type = DAILY QUOTES ");
        log.Show(Format(">>> Update Day  = %d.%3.3d", st.sysYear, st.sysDay + 1));
    } else {
        log.Show(">>> Update Type = HISTORICAL QUOTES ");
    }
    log.Show(Format(">>> Data Source = %s ", SourceName(u.quoteSource)));
    log.Show(Format(">>> Quote File  = %s ", SlotName(st, kQuoteFile).c_str()));
    log.Show(Format(">>> Stock List  = %s ", stockList.c_str()));
}

}  // namespace

void StartUpdateJob(Store& st, UpdateState& u, UpdateLog& log) {
    // The first job has runCount 1 and appends to the log; every later job empties it.
    u.runCount += 1;
    log.Open(/*truncate=*/u.runCount > 1);
    log.ResetRows();
    log.scriptRun = u.quoteSource == kScriptRun;
    u.stocksUpdated = u.daysUpdated = u.totalDays = 0;
    u.symbolErrors = u.totalErrors = u.fieldError = u.fileErrors = 0;
    // The phase is kOver before any work starts, so a job that stops below has Running() false.
    u.phase = RunPhase::kOver;
    u.openFailed = false;
    WriteHeader(st, u, log);
    st.updateMode = 0;  // the startup screen, reached from here, goes on to the analysis screen
    // With the cache window past the last stock, the job ends after the header.
    if (st.cacheFirst > st.stockCount) return;
    if (u.quoteSource == kScriptRun) {
        u.openFailed = !GenerateScript(st, log);
        return;
    }
    BeginQuoteUpdate(st, u, log);
}

void EndUpdateJob(Store& st, UpdateState& u, UpdateLog& log) {
    log.Close();
    u.phase = RunPhase::kIdle;
    // A parameter file that cannot be written keeps its old contents; the date stays pending
    // (parmsChanged) for the next write.
    if (st.parmsChanged != 0) (void)WriteParameterFile(st);
}

void ReportFailedWrites(const std::vector<std::string>& paths, UpdateState& u, UpdateLog& log) {
    for (const std::string& path : paths) {
        // The file's own name: a whole path would be cut at the status line's width.
        log.Show("*** Write Failed For Stock File: " +
                 std::filesystem::path(path).filename().string());
        // Each failed path counts as both a file error and a run error; the field shows the
        // running total after each one.
        ++u.fileErrors;
        ++u.totalErrors;
        log.SetField(StatsField::kRightUpper, Format("Total Errors     = %d   ", u.totalErrors));
    }
}

// The batch scope closes before EndUpdateJob, so every failed write is shown and logged before the
// log file is closed.
void RunUpdateJob(Store& st, UpdateState& u, UpdateLog& log) {
    {
        // Unpaced, the stock files of the whole run are made durable together.
        BatchedDiskWrites batch(st);
        StartUpdateJob(st, u, log);
        FinishQuoteUpdate(st, u, log);
        ReportFailedWrites(batch.Commit(), u, log);
    }
    EndUpdateJob(st, u, log);
}

}  // namespace zem
