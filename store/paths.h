#pragma once
// File names of the workspace. The start list names files the DOS way ("\ZEM2W\DATA\",
// "INDEX.DAT", "C:\ZEM2W\LOG.ZEM"): '\' or '/' separate; a name beginning with a separator is
// relative to the drive root (Store::rootDir), any other name to the start list's directory
// (Store::startDir); a drive letter is ignored. Copied files may not be upper case, so each
// component falls back to a case-insensitive match of an existing entry.

#include <string>
#include <string_view>

#include "store/store.h"

namespace zem {

inline constexpr std::size_t kSlotNameMax = 30;

// A name as the program uses it: up to its first blank or NUL, at most 30 characters.
std::string CutName(std::string_view value);

// The name held in a file-name slot (cut as above).
std::string SlotName(const Store& st, int slot);

// A directory slot (data or notes directory) with a backslash appended when missing.
std::string DirectorySlotName(const Store& st, int slot);

// The host path of a DOS name. An empty name gives an empty path.
std::string HostPath(const Store& st, std::string_view dosName);

// HostPath(SlotName(slot)).
std::string SlotPath(const Store& st, int slot);

// A directory's host path, resolved once for the many files read in it: HostPathIn(dir, name)
// is HostPath(st, dosDir + name) for a name of one component (no separator, not "." or "..").
struct HostDirectory {
    std::string path;
    bool found = true;  // every part of it exists (names below a missing one are taken as given)
};
HostDirectory ResolveHostDirectory(const Store& st, std::string_view dosDir);
std::string HostPathIn(const HostDirectory& dir, const std::string& name);

// The symbol part of a file name: the symbol up to its first blank or NUL, at most 7 characters.
std::string SymbolStem(std::string_view symbol);

// False for a symbol that must never become part of a path: empty, ".", "..", or holding '/',
// '\', ':' or a control character. Callers skip such a symbol with a "***" log line.
bool SymbolSafeForPath(std::string_view stem);

// Sets rootDir and startDir from the host path of the start list: startDir is its directory,
// rootDir the given root, else $ZEM_ROOT, else the parent of startDir.
void SetWorkspaceDirs(Store& st, const std::string& startListPath, const std::string& root);

}  // namespace zem
