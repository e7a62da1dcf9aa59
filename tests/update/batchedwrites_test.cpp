// Rewrites batched over an update: durable together, never read stale, failures named.
#include "update/batchedwrites.h"

#include <gtest/gtest.h>

#include "update_fixture.h"

namespace zem::update_test {
namespace {

TEST(BatchedWrites, PendingUntilCommitReadFromThePendingCopyThenInPlace) {
    TempRoot root;
    root.Write("a.txt", "old");
    root.Write("c.txt", "other");
    DiskFileSystem disk;
    Store st;
    st.fs = &disk;
    {
        BatchedDiskWrites batch(st);
        EXPECT_EQ(st.fs, &batch);
        ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("a.txt"), "first"));
        ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("a.txt"), "second"));
        ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("b.txt"), "new"));
        EXPECT_EQ(root.Read("a.txt"), "old");  // a crash now leaves the old file
        EXPECT_TRUE(st.fs->Exists(root.Path("b.txt")));
        EXPECT_EQ(st.fs->ReadFile(root.Path("a.txt"), 100).value_or(""), "second");
        EXPECT_EQ(st.fs->ReadFile(root.Path("c.txt"), 100).value_or(""), "other");
        // Reading commits nothing: the old files stay until the batch ends.
        EXPECT_EQ(root.Read("a.txt"), "old");
        EXPECT_FALSE(root.Exists("b.txt"));
        ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("b.txt"), "newer"));
        EXPECT_TRUE(batch.Commit().empty());
        EXPECT_EQ(root.Read("b.txt"), "newer");
    }
    EXPECT_EQ(st.fs, &disk);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(root.Path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 3u);  // no temporary file is left behind
}

TEST(BatchedWrites, AFileThatCannotBeReplacedIsNamed) {
    TempRoot root;
    root.Write("dir/keep", "");
    DiskFileSystem disk;
    Store st;
    st.fs = &disk;
    BatchedDiskWrites batch(st);
    ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("dir"), "x"));  // a directory stands there
    EXPECT_EQ(batch.Commit(), std::vector<std::string>{root.Path("dir")});
    EXPECT_TRUE(root.Exists("dir/keep"));
}

TEST(BatchedWrites, AnInjectedFileSystemKeepsItsOwnBehaviour) {
    struct NoWrites : DiskFileSystem {
        bool WriteFileAtomic(const std::string&, std::string_view) override { return false; }
    } failing;
    Store st;
    st.fs = &failing;
    BatchedDiskWrites batch(st);
    EXPECT_EQ(st.fs, &failing);
}

}  // namespace
}  // namespace zem::update_test
