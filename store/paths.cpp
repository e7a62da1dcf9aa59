/*
 * Maps the program's DOS-style names to host paths. A drive prefix is dropped. A name that starts
 * with a separator resolves below the root; any other name resolves below the start directory,
 * with "." and ".." folded so that ".." never rises above the root. Each part is then matched
 * against the disk, first exactly and then ignoring case. After the first part that is not found,
 * the rest is appended as written and found is reported false.
 */
#include "store/paths.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zem {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Empty parts are dropped, so "A//B/" and "A/B" both give {"A", "B"}.
std::vector<std::string> Components(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (IsSeparator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The entry of dir named like part: exactly, else ignoring case, else as given.
std::string MatchEntry(const fs::path& dir, const std::string& part, bool* found) {
    std::error_code ec;
    *found = false;
    // The exact name is tried first. Only when it does not exist is the directory listed, and a
    // listing error ends the search, returning the name as given.
    if (fs::exists(dir / part, ec)) {
        *found = true;
        return part;
    }
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, part)) {
            *found = true;
            return entry;
        }
    }
    return part;
}

std::string RootOf(const Store& st) {
    if (!st.rootDir.empty()) return st.rootDir;
    const fs::path start = st.startDir.empty() ? fs::path(".") : fs::path(st.startDir);
    const fs::path parent = fs::absolute(start).lexically_normal().parent_path();
    // Without an explicit root, the parent of the start directory is used, or "/" when there is
    // none.
    return parent.empty() ? std::string("/") : parent.string();
}

}  // namespace

std::string CutName(std::string_view value) {
    std::string name;
    for (char c : value) {
        if (c == ' ' || c == '\0' || name.size() == kSlotNameMax) break;
        name.push_back(c);
    }
    return name;
}

std::string SlotName(const Store& st, int slot) {
    if (slot < 0 || slot >= kFileSlots) return {};
    return CutName(st.fileNames[static_cast<std::size_t>(slot)]);
}

std::string DirectorySlotName(const Store& st, int slot) {
    std::string dir = SlotName(st, slot);
    // An empty slot gives a lone backslash, which resolves to the root directory.
    if (dir.empty() || !IsSeparator(dir.back())) dir.push_back('\\');
    return dir;
}

namespace {

// How many directories a name may climb from the start directory before it reaches the root.
int DepthBelowRoot(const fs::path& startDir, const fs::path& root) {
    const fs::path rel = fs::absolute(startDir).lexically_normal().lexically_relative(
        fs::absolute(root).lexically_normal());
    int depth = 0;
    for (const fs::path& part : rel) {
        // Example: root /r and start /r/a/b give "a/b", so depth is 2. A start outside the root
        // gives a path beginning with "..", so depth is 0.
        if (part == "..") return 0;  // the start directory lies outside the root
        if (!part.empty() && part != ".") ++depth;
    }
    return depth;
}

}  // namespace

namespace {

// Each part of dosName below the root or the start directory, matched against what is on disk.
HostDirectory ResolveParts(const Store& st, std::string_view dosName) {
    const bool fromRoot = IsSeparator(dosName.front());
    fs::path base = fromRoot ? fs::path(RootOf(st))
                             : fs::path(st.startDir.empty() ? std::string(".") : st.startDir);
    // As on the drive the names come from, ".." at the root stays at the root: nothing above
    // it is ever reached.
    int climbable = fromRoot ? 0 : DepthBelowRoot(base, RootOf(st));
    std::vector<std::string> parts;
    for (const std::string& part : Components(dosName)) {
        if (part == ".") continue;
        if (part != "..") {
            parts.push_back(part);
        } else if (!parts.empty()) {
            parts.pop_back();
        } else if (climbable > 0) {
            base = base.parent_path();
            --climbable;
        }
    }
    fs::path path = base;
    bool matching = true;  // below a missing directory nothing can match
    for (const std::string& part : parts) {
        bool found = false;
        // Once a part is missing, MatchEntry is no longer called, and found stays false for the
        // whole path.
        path /= matching ? MatchEntry(path, part, &found) : part;
        matching = matching && found;
    }
    return {path.string(), matching};
}

std::string_view WithoutDrive(std::string_view dosName) {
    if (dosName.size() >= 2 && dosName[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(dosName[0])))
        dosName.remove_prefix(2);
    return dosName;
}

}  // namespace

std::string HostPath(const Store& st, std::string_view dosName) {
    dosName = WithoutDrive(dosName);
    if (dosName.empty()) return {};
    return ResolveParts(st, dosName).path;
}

HostDirectory ResolveHostDirectory(const Store& st, std::string_view dosDir) {
    dosDir = WithoutDrive(dosDir);
    if (dosDir.empty()) dosDir = ".";
    return ResolveParts(st, dosDir);
}

std::string HostPathIn(const HostDirectory& dir, const std::string& name) {
    fs::path path = dir.path;
    bool found = false;
    // A file in a directory that was not found is joined as given, without listing.
    path /= dir.found ? MatchEntry(path, name, &found) : name;
    return path.string();
}

std::string SlotPath(const Store& st, int slot) { return HostPath(st, SlotName(st, slot)); }

std::string SymbolStem(std::string_view symbol) {
    std::string stem;
    for (char c : symbol) {
        if (c == ' ' || c == '\0' || stem.size() == kSymbolLength) break;
        stem.push_back(c);
    }
    return stem;
}

bool SymbolSafeForPath(std::string_view stem) {
    if (stem.empty() || stem == "." || stem == "..") return false;
    for (char c : stem) {
        const auto u = static_cast<unsigned char>(c);
        // A stem that has one of these characters, or is "." or "..", would name another directory
        // or drive rather than one entry in its directory.
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

void SetWorkspaceDirs(Store& st, const std::string& startListPath, const std::string& root) {
    const fs::path start = fs::absolute(fs::path(startListPath)).lexically_normal();
    st.startDir = start.parent_path().string();
    if (!root.empty()) {
        st.rootDir = root;
    } else if (const char* env = std::getenv("ZEM_ROOT"); env != nullptr && *env != '\0') {
        st.rootDir = env;
    } else {
        const fs::path parent = start.parent_path().parent_path();
        st.rootDir = parent.empty() ? std::string("/") : parent.string();
    }
}

}  // namespace zem
