// The whole-file read of every fixed-form reader: regular files only, never above the size
// given for the kind of file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "store/filesystem.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::TempDir;

TEST(BoundedRead, ReadsRegularFilesUpToTheirLimit) {
    TempDir dir;
    dir.Write("f", "12345");
    DiskFileSystem disk;
    EXPECT_EQ(disk.ReadFile(dir.Path("f"), 5), "12345");
    EXPECT_EQ(disk.ReadFile(dir.Path("f"), 4), std::nullopt);  // larger than its kind allows
    dir.Write("empty", "");
    EXPECT_EQ(disk.ReadFile(dir.Path("empty"), 0), "");
    std::filesystem::create_symlink(dir.Path("f"), dir.Path("link"));
    EXPECT_EQ(disk.ReadFile(dir.Path("link"), 5), "12345");  // a link to a file is that file
}

TEST(BoundedRead, RefusesDevicesPipesAndDirectories) {
    TempDir dir;
    DiskFileSystem disk;
    std::filesystem::create_symlink("/dev/zero", dir.Path("zero"));
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    for (const std::string& path :
         {std::string("/dev/zero"), dir.Path("zero"), dir.Path("fifo"), dir.Path()})
        EXPECT_EQ(disk.ReadFile(path, file_limit::kStockList), std::nullopt) << path;
}

}  // namespace
}  // namespace zem
