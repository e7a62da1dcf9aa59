// Rewrites batched over an update: durable together, never read stale, failures named.
#include "update/batchedwrites.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(BatchedWrites, OnlyARegularFileTheUserMayWriteIsReplaced) {
    TempRoot root;
    root.Write("dir/keep", "");
    root.Write("pipe", "");
    root.Write("readonly", "old");
    DiskFileSystem disk;
    Store st;
    st.fs = &disk;
    BatchedDiskWrites batch(st);
    EXPECT_FALSE(st.fs->WriteFileAtomic(root.Path("dir"), "x"));  // a directory stands there
    // Files that become a pipe or read-only while their rewrite is pending stay as they are.
    ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("pipe"), "x"));
    ASSERT_TRUE(st.fs->WriteFileAtomic(root.Path("readonly"), "x"));
    std::filesystem::remove(root.Path("pipe"));
    ASSERT_EQ(::mkfifo(root.Path("pipe").c_str(), 0666), 0);
    std::filesystem::permissions(root.Path("readonly"), std::filesystem::perms::owner_read);
    EXPECT_EQ(batch.Commit(), (std::vector<std::string>{root.Path("pipe"), root.Path("readonly")}));
    EXPECT_TRUE(root.Exists("dir/keep"));
    EXPECT_TRUE(std::filesystem::is_fifo(root.Path("pipe")));
    EXPECT_EQ(root.Read("readonly"), "old");
    EXPECT_FALSE(st.fs->WriteFileAtomic(root.Path("readonly"), "x"));
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(root.Path())) (void)e, ++entries;
    EXPECT_EQ(entries, 3u);  // no temporary left behind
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
