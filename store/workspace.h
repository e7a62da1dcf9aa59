#pragma once
// The start sequence shared by the workstation and the headless companion: start list, log,
// parameter file, calendar, memory, palette and colours, tables, cache, index average. Each step
// is callable on its own (the workstation runs them one by one with its status box, and resumes
// after the update-date screen); OpenWorkspace runs them all.

#include <string>

#include "store/store.h"

namespace zem {

struct StartStatus {
    static constexpr int kDone = 0;
    static constexpr int kFatal = 8;
    int status = kDone;
    std::string message;   // the message box text of a fatal failure, e.g.
                           // "Open Failed For Start List : START.ZEM"
    std::string fileName;  // the name held in the failing file slot (empty for memory)

    bool ok() const { return status == kDone; }
};

// "READING START LIST": ReadStartList, then namesSize raised to cacheSize.
StartStatus StartReadStartList(Store& st);
// Removes the temporaries a killed rewrite left in the directories of the start list's files
// (read first) and beside the targets of linked files, by this program's exact temporary-name
// pattern, when the process that made them no longer runs. Only the holder of the workspace
// lock calls it (store/workspacelock.h).
void RemoveLeftoverTemporaries(const Store& st);
// "READING PARAMETER FILE": ReadParameterFile (with the echo to the log), then
// CompleteYearStarts.
StartStatus StartReadParameterFile(Store& st);
// The symbol table and table definitions.
StartStatus StartAllocate(Store& st);
// "READING PALETTE FILE" (skipped with 16 colours) and "READING COLOR FILE".
StartStatus StartReadColors(Store& st);
// "READING TABLE FUNCTION FILE": InitTables.
StartStatus StartReadTables(Store& st);
// The stock cache, shrunk when memory is short.
StartStatus StartAllocateCache(Store& st);
// The index record; the index average rebuilt unless INDEX.DAT exists and was computed on
// sysDay (or indexCount is 0); the cache loaded from symbol 1; currentSymbol := loadedSymbol := 1.
StartStatus StartIndexAndCache(Store& st);
// Rebuilds the index average (reloading the cache from symbol 1 when reloadCache or when it does
// not start there) and writes INDEX.DAT.
StartStatus RebuildIndex(Store& st, bool reloadCache);

struct WorkspaceOptions {
    std::string startList = "START.ZEM";  // host path of the start list
    std::string root;                     // the drive root; empty: $ZEM_ROOT or the parent
                                          // of the start list's directory
    bool colors = false;                  // read the palette and colour files
    bool readOnly = false;                // a reader: writes no file at all (no log, no
                                          // INDEX.DAT, no removal of temporaries); the index
                                          // average, when due, is computed in memory only
};

// The whole start sequence: workspace directories, start list, leftover temporaries (a
// writer, which holds the workspace lock), log, parameter file, calendar, memory, colours (when
// asked), tables, cache and index average. A reader (readOnly) gets st.fs set to the read-only
// disk unless the caller set one.
StartStatus OpenWorkspace(Store& st, const WorkspaceOptions& options);

}  // namespace zem
