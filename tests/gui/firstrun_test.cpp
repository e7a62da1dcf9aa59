// The first run's copy of the demo workspace: found where it is installed or in the source tree,
// copied once into a folder of the user's, and the user's changes kept on the next run.
#include "app/firstrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zem {
namespace {

namespace fs = std::filesystem;

class FirstRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zem_firstrun_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FirstRun, CopiesTheDemoOnceAndKeepsTheUsersChanges) {
    const std::string demo =
        FindDemoWorkspace({(dir_ / "missing").string(), std::string(ZEM_SOURCE_DIR) + "/demo"});
    ASSERT_EQ(demo, fs::path(std::string(ZEM_SOURCE_DIR) + "/demo").lexically_normal().string());

    // Installed files are read-only; the copy must be the user's to change.
    const fs::path installed = dir_ / "share" / "demo";
    fs::create_directories(installed);
    fs::copy(demo, installed, fs::copy_options::recursive);
    fs::permissions(installed / "ZEM2W" / "PARMS.ZEM",
                    fs::perms::owner_read | fs::perms::group_read);

    std::string error;
    const fs::path home = dir_ / "home" / "ZEM2-demo";
    const std::string start = CopyDemoWorkspace(installed.string(), home.string(), &error);
    EXPECT_EQ(start, (home / "ZEM2W" / "START.ZEM").string()) << error;
    EXPECT_EQ(Read(start), Read(installed / "ZEM2W" / "START.ZEM"));
    EXPECT_TRUE((fs::status(home / "ZEM2W" / "PARMS.ZEM").permissions() & fs::perms::owner_write) !=
                fs::perms::none);

    std::ofstream(home / "ZEM2W" / "BASENAME", std::ios::trunc) << "changed";
    EXPECT_EQ(CopyDemoWorkspace(installed.string(), home.string(), &error), start);
    EXPECT_EQ(Read(home / "ZEM2W" / "BASENAME"), "changed");

    // A destination that cannot be made says why.
    std::ofstream(dir_ / "file") << "x";
    error.clear();
    EXPECT_EQ(CopyDemoWorkspace(installed.string(), (dir_ / "file" / "sub").string(), &error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zem
