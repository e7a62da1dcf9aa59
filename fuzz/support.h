#pragma once
// What the fuzz targets share: a file system held in memory (the store's FileSystem seam), and
// the demo workspace loaded into it, so that a reader that takes a path reads the fuzzer's
// bytes without touching the disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/filesystem.h"
#include "store/store.h"
#include "store/workspace.h"

namespace zem::fuzz {

// A drive root that does not exist on disk: path resolution then keeps names as given.
inline constexpr std::string_view kRoot = "/zem-fuzz-memory";

inline std::string InRoot(std::string_view relative) {
    return std::string(kRoot) + "/" + std::string(relative);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

class MemoryFiles : public FileSystem {
  public:
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) override {
        const auto it = files.find(path);
        if (it == files.end() || it->second.size() > maxBytes) return std::nullopt;
        return it->second;
    }
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
        files[path] = std::string(bytes);
        return true;
    }
    bool AppendFile(const std::string& path, std::string_view bytes, bool truncate) override {
        std::string& f = files[path];
        if (truncate) f.clear();
        f += bytes;
        return true;
    }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }

    std::map<std::string, std::string> files;
};

// The demo's directory listing cut to its first symbols: each input runs through the
// workspace, and a smaller one lets the fuzzer try more inputs.
inline std::string FirstSymbols(const std::string& listing) {
    constexpr int kSymbols = 12;
    std::string out;
    int symbols = 0;
    for (std::size_t at = 0; at < listing.size();) {
        std::size_t end = listing.find('\n', at);
        end = end == std::string::npos ? listing.size() : end + 1;
        const std::string line = listing.substr(at, end - at);
        const bool symbol = line.find(" DAT ") != std::string::npos;
        if (!symbol || symbols++ < kSymbols) out += line;
        at = end;
    }
    return out;
}

// The demo workspace (demo/ZEM2W of the source tree) as root/ZEM2W/..., read once.
inline const std::map<std::string, std::string>& DemoFiles() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        const std::filesystem::path demo = std::filesystem::path(ZEM_SOURCE_DIR) / "demo";
        for (const auto& e : std::filesystem::recursive_directory_iterator(demo)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string rel = std::filesystem::relative(e.path(), demo).generic_string();
            out[InRoot(rel)] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        out[InRoot("ZEM2W/BASENAME")] = FirstSymbols(out[InRoot("ZEM2W/BASENAME")]);
        return out;
    }();
    return files;
}

// Opens the demo workspace from files (DemoFiles() with whatever a target replaced).
inline StartStatus OpenDemo(Store& st, MemoryFiles& files, bool colors = true) {
    st.fs = &files;
    WorkspaceOptions options;
    options.startList = InRoot("ZEM2W/START.ZEM");
    options.root = std::string(kRoot);
    options.colors = colors;
    return OpenWorkspace(st, options);
}

// The demo workspace opened once, copied for each input: a target puts its bytes into the
// copy's files and runs the reader from the state the opening left.
struct Workspace {
    MemoryFiles files;
    Store st;

    Workspace() = default;
    Workspace(const Workspace& other) : files(other.files), st(other.st) {
        st.fs = &files;
        st.curRecord =
            other.st.curRecord == &other.st.indexRecord ? &st.indexRecord : &st.workRecord;
    }
    Workspace& operator=(const Workspace&) = delete;
};

inline const Workspace& OpenedDemo() {
    static const Workspace demo = [] {
        Workspace w;
        w.files.files = DemoFiles();
        if (!OpenDemo(w.st, w.files).ok()) std::abort();  // the demo itself must open
        return w;
    }();
    return demo;
}

}  // namespace zem::fuzz
