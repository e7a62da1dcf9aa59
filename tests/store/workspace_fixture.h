/*
 * Gives each test a private directory under the system temporary path and helpers to write and
 * read files in it by relative path. The directory is created empty when a TempDir is built and
 * removed, with everything in it, when the TempDir is destroyed. FailingWrites behaves like
 * DiskFileSystem except that every WriteFileAtomic call reports failure, so a test can drive a
 * store's failed-rewrite path.
 */
#pragma once
// A scoped temporary directory with helpers to write and read files byte for byte.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

#include "store/filesystem.h"

namespace zem::testing_support {

class TempDir {
public:
    TempDir() {
        // One counter is shared by every TempDir in the process, so names stay distinct within a
        // run, e.g. zem_test_1234_0 and then zem_test_1234_1; the pid keeps concurrent processes
        // apart.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("zem_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clearing any leftover directory of the same name first means every test starts from an
        // empty directory.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(std::string_view rel = {}) const {
        return rel.empty() ? path_.string() : (path_ / rel).string();
    }
    void Write(std::string_view rel, std::string_view bytes) const {
        const auto p = path_ / rel;
        // Missing parent directories are created, so nested paths such as "ZEM2W/DATA/S2.DAT" can
        // be written directly; binary mode keeps "\r\n" bytes exactly as given.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(std::string_view rel) const {
        std::ifstream in(path_ / rel, std::ios::binary);
        // A missing file yields an empty string, because the failed stream gives an iterator
        // already at its end.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Exists(std::string_view rel) const { return std::filesystem::exists(path_ / rel); }

private:
    std::filesystem::path path_;
};

// The real disk, except that every atomic rewrite fails (as a full disk would).
class FailingWrites : public DiskFileSystem {
public:
    bool WriteFileAtomic(const std::string&, std::string_view) override { return false; }
};

}  // namespace zem::testing_support
