#pragma once
// A test's own copy of the demo workspace as committed. Somebody may have run the workstation or
// zem on demo/ in place, which leaves files there that the programs write (the index, the log,
// the lock, a generated script, temporaries of a killed rewrite); a copy without them starts
// every test from the same workspace.

#include <cctype>
#include <filesystem>
#include <string>

namespace zem::test {

// Names the programs write into a workspace that the committed demo does not hold.
inline bool IsWrittenByTheProgram(const std::filesystem::path& p) {
    std::string name = p.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "INDEX.DAT" || name == "LOG.ZEM" || name == "LOCK.ZEM" || name == "DJDAY.ASP" ||
           name.find(".TMP") != std::string::npos || name.find("JOURNAL") != std::string::npos;
}

// Copies demo/ of the source tree into dir (which holds ZEM2W/ afterwards).
inline void CopyDemoWorkspace(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const fs::path demo = fs::path(ZEM_SOURCE_DIR) / "demo";
    fs::create_directories(dir);
    for (auto it = fs::recursive_directory_iterator(demo); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path to = dir / fs::relative(it->path(), demo);
        if (it->is_directory()) {
            fs::create_directories(to);
        } else if (it->is_regular_file() && !IsWrittenByTheProgram(it->path())) {
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace zem::test
