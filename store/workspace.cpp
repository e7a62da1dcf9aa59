#include "store/workspace.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "store/access.h"
#include "store/calendar.h"
#include "store/colorfile.h"
#include "store/datechange.h"
#include "store/filesystem.h"
#include "store/log.h"
#include "store/palette.h"
#include "store/parmfile.h"
#include "store/paths.h"
#include "store/startlist.h"
#include "store/stockcache.h"
#include "store/stockfiles.h"
#include "store/tablefile.h"

namespace zem {

namespace {

void Status(Store& st, const char* text) {
    if (st.reporter != nullptr) st.reporter->StatusLine(text);
}

StartStatus FileError(const Store& st, int slot, const char* prefix) {
    StartStatus s;
    s.status = StartStatus::kFatal;
    s.fileName = slot == kStartList ? st.fileNames[kStartList] : SlotName(st, slot);
    s.message = prefix + s.fileName;
    return s;
}

StartStatus MemoryError(Store& st) {
    AppendLog(st, "\nMemory Allocation Failed");
    StartStatus s;
    s.status = StartStatus::kFatal;
    s.message = "*** Memory Allocation Failed ***";
    return s;
}

void SetIndexIdentity(StockRecord& index) {
    std::memcpy(index.symbol, "INDEX  ", 8);
    std::memset(index.name, ' ', kNameLength);
    std::memcpy(index.name, "ZEM/2 INDEX AVG", 15);
    index.name[kNameLength] = '\0';
}

StartStatus LoadCacheFromFirst(Store& st) {
    st.cacheFirst = 1;
    st.loadedSymbol = 1;
    st.currentSymbol = 1;
    if (LoadCache(st) != 0) return FileError(st, kStockList, "Open Failed For Stock List : ");
    return {};
}

}  // namespace

StartStatus StartReadStartList(Store& st) {
    Status(st, "READING START LIST");
    if (ReadStartList(st) != 0) return FileError(st, kStartList, "Open Failed For Start List : ");
    st.namesSize = std::max(st.namesSize, st.cacheSize);
    return {};
}

namespace {

// The directory where a rewrite of path makes its temporary: beside the file, or beside the
// end of its chain of links.
void AddRewriteDirectories(std::set<std::string>& dirs, const std::string& path) {
    dirs.insert(disk::DirectoryOf(path));
    dirs.insert(disk::DirectoryOf(disk::RewriteTarget(path)));
}

// A directory of many files (stock files, notes): itself, and the directory of every link in it.
void AddDirectoryAndLinkTargets(std::set<std::string>& dirs, const std::string& dir) {
    dirs.insert(dir);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_symlink(ec))
            dirs.insert(disk::DirectoryOf(disk::RewriteTarget(it->path().string())));
    }
}

}  // namespace

// The directories the program rewrites files in: a kill during a rewrite leaves its temporary
// there, complete or not, and nothing else would ever remove it.
void RemoveLeftoverTemporaries(const Store& st) {
    std::set<std::string> dirs{st.startDir};
    AddRewriteDirectories(dirs, HostPath(st, kIndexFileName));
    for (int slot = 0; slot < kFileSlots; ++slot) {
        if (SlotName(st, slot).empty() || slot == kStartList) continue;
        if (slot == kDataDir || slot == kNotesDir)
            AddDirectoryAndLinkTargets(dirs, HostPath(st, DirectorySlotName(st, slot)));
        else
            AddRewriteDirectories(dirs, SlotPath(st, slot));
    }
    for (const std::string& dir : dirs) disk::RemoveLeftoverTemporaries(dir);
}

StartStatus StartReadParameterFile(Store& st) {
    Status(st, "READING PARAMETER FILE");
    if (ReadParameterFile(st) != 0)
        return FileError(st, kParmsFile, "Open Failed For Parameter File : ");
    CompleteYearStarts(st);
    (void)CompleteInterruptedDateChange(st);  // a date step a kill cut short
    return {};
}

StartStatus StartAllocate(Store& st) {
    if (!AllocateTables(st)) return MemoryError(st);
    return {};
}

StartStatus StartReadColors(Store& st) {
    Status(st, "READING PALETTE FILE");
    if (ReadPaletteFile(st) != 0)
        return FileError(st, kPaletteFile, "Open Failed For Palette File : ");
    Status(st, "READING COLOR FILE");
    if (ReadColorFile(st) != 0)
        return FileError(st, ColorFileSlot(st), "Open Failed For Color File : ");
    return {};
}

StartStatus StartReadTables(Store& st) {
    Status(st, "READING TABLE FUNCTION FILE");
    if (InitTables(st) != 0) return FileError(st, kTableFile, "Open Failed For Table File : ");
    return {};
}

StartStatus StartAllocateCache(Store& st) {
    if (!AllocateCache(st, nullptr)) return MemoryError(st);
    return {};
}

StartStatus RebuildIndex(Store& st, bool reloadCache) {
    if (reloadCache || st.cacheFirst != 1) {
        StartStatus loaded = LoadCacheFromFirst(st);
        if (!loaded.ok()) {
            loaded.message = "Open Failed For Stock File : " + loaded.fileName;
            return loaded;
        }
    }
    if (st.stockCount == 0) return {};
    if (ComputeIndexAverage(st, /*loadCache=*/false) != 0) {
        // The average is in memory; only its file could not be written. Not fatal.
        AppendLog(st, "\n*** Write Failed For Index File : INDEX.DAT");
    }
    return {};
}

StartStatus StartIndexAndCache(Store& st) {
    st.loadedSymbol = 0;
    st.currentSymbol = 0;
    SetIndexIdentity(st.indexRecord);
    // A missing index file is not an error: the index is then empty and due for a rebuild
    // (a fresh record's indexDay of 0 must not pass for "computed today" on day 0).
    const bool haveFile = LoadIndexRecord(st) == 0;
    SetIndexIdentity(st.indexRecord);
    const bool due = !haveFile || st.indexRecord.indexDay != st.sysDay;
    if (due && st.indexCount != 0) {
        StartStatus rebuilt = RebuildIndex(st, /*reloadCache=*/true);
        if (!rebuilt.ok()) return rebuilt;
    }
    // The rebuild leaves the window loaded from symbol 1; with no symbols, or without a rebuild,
    // the cache is loaded here.
    if (!(due && st.indexCount != 0) || st.stockCount == 0) {
        StartStatus loaded = LoadCacheFromFirst(st);
        if (!loaded.ok()) return loaded;
    }
    st.loadedSymbol = 1;
    st.currentSymbol = 1;
    return {};
}

StartStatus OpenWorkspace(Store& st, const WorkspaceOptions& options) {
    SetWorkspaceDirs(st, options.startList, options.root);
    st.fileNames[kStartList] = options.startList;
    const bool wasShowing = st.startupShowing;
    st.startupShowing = st.reporter != nullptr;
    // A reader writes nothing: no log, no index file; what is due is computed in memory.
    if (options.readOnly && st.fs == nullptr) st.fs = &ReadOnlyFileSystem();
    if (options.readOnly) st.readOnlyOpen = true;  // a cut-short date change is seen in memory
    StartStatus s = StartReadStartList(st);
    if (s.ok()) {
        if (!options.readOnly) RemoveLeftoverTemporaries(st);
        StartLog(st);
        s = StartReadParameterFile(st);
    }
    if (s.ok()) s = StartAllocate(st);
    if (s.ok() && options.colors) s = StartReadColors(st);
    if (s.ok()) s = StartReadTables(st);
    if (s.ok()) s = StartAllocateCache(st);
    if (s.ok()) s = StartIndexAndCache(st);
    st.startupShowing = wasShowing;
    return s;
}

}  // namespace zem
