// Files shared with other programs and with the system: rewrites that replace only regular
// files the user may write, logs that never wait on a pipe, temporaries removed only when no
// running program can own them, and the workspace lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "store/filesystem.h"
#include "store/workspacelock.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The kinds of file a rewrite or a log may meet where it expects a regular file.
enum class Node { kFifo, kDevice };

// Returns false when the node cannot be made. Callers take a failed device as the non-root case
// and skip or continue.
bool MakeNode(const std::string& path, Node node) {
    if (node == Node::kFifo) return ::mkfifo(path.c_str(), 0666) == 0;
    // A copy of /dev/null (character device 1, 3): only root may make one.
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

// lstat does not follow links, so this checks that the node itself is still a fifo or character
// device and was not replaced by a regular file.
bool IsNode(const std::string& path, Node node) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return node == Node::kFifo ? S_ISFIFO(info.st_mode) : S_ISCHR(info.st_mode);
}

// Counts every entry, hidden ones too. Used to show that no temporary was left beside the target.
int Entries(const std::string& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) (void)e, ++n;
    return n;
}

// For each kind of node, the node's own name, a link to it and a link to that link must all be
// refused. After each attempt the node and the first link must be unchanged.
TEST(Rewrite, ReplacesNoDeviceOrPipeNeitherNamedNorLinked) {
    for (const Node node : {Node::kFifo, Node::kDevice}) {
        TempDir dir;
        if (!MakeNode(dir.Path("node"), node)) {
            ASSERT_EQ(node, Node::kDevice);
            GTEST_SKIP() << "making a device needs root";
        }
        // The relative target "node" resolves inside the same directory.
        fs::create_symlink("node", dir.Path("INDEX.DAT"));
        fs::create_symlink("INDEX.DAT", dir.Path("TWICE.DAT"));  // a chain of links
        DiskFileSystem disk;
        for (const char* name : {"node", "INDEX.DAT", "TWICE.DAT"}) {
            EXPECT_FALSE(disk.WriteFileAtomic(dir.Path(name), "new")) << name;
            EXPECT_TRUE(IsNode(dir.Path("node"), node)) << name;
            EXPECT_TRUE(fs::is_symlink(dir.Path("INDEX.DAT")));
        }
        // The node and the two links are the only entries.
        EXPECT_EQ(Entries(dir.Path()), 3);  // no temporary left behind
    }
}

// The link survives and the regular file it points to gets the new content.
TEST(Rewrite, ALinkToARegularFileRewritesTheTarget) {
    TempDir dir;
    dir.Write("real/INDEX.DAT", "old");
    fs::create_symlink("real/INDEX.DAT", dir.Path("INDEX.DAT"));
    DiskFileSystem disk;
    EXPECT_TRUE(disk.WriteFileAtomic(dir.Path("INDEX.DAT"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.Path("INDEX.DAT")));
    EXPECT_EQ(dir.Read("real/INDEX.DAT"), "new");
}

TEST(Rewrite, AReadOnlyFileStaysAsItIs) {
    TempDir dir;
    dir.Write("ALVT.DAT", "old");
    fs::permissions(dir.Path("ALVT.DAT"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("ALVT.DAT", dir.Path("LINK.DAT"));
    DiskFileSystem disk;
    // Root too: a file without any write permission was made read-only on purpose.
    EXPECT_FALSE(disk.WriteFileAtomic(dir.Path("ALVT.DAT"), "new"));
    EXPECT_FALSE(disk.WriteFileAtomic(dir.Path("LINK.DAT"), "new"));
    EXPECT_EQ(dir.Read("ALVT.DAT"), "old");
    // Only the file and its link remain, so the refused writes left no temporary.
    EXPECT_EQ(Entries(dir.Path()), 2);
}

// When root rewrites another user's file, the file must keep uid 4321, gid 8765 and mode 0640, and
// must not take on root's ownership or a default mode.
TEST(Rewrite, RootKeepsTheOwnerGroupAndModeOfTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    TempDir dir;
    dir.Write("ALVT.DAT", "old");
    ASSERT_EQ(::chown(dir.Path("ALVT.DAT").c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(dir.Path("ALVT.DAT").c_str(), 0640), 0);
    DiskFileSystem disk;
    ASSERT_TRUE(disk.WriteFileAtomic(dir.Path("ALVT.DAT"), "new"));
    struct stat info {};
    ASSERT_EQ(::stat(dir.Path("ALVT.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    // The mask 07777 keeps the permission and set-id bits and drops the file-type bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Read("ALVT.DAT"), "new");
}

// A fifo or device named as the log makes AppendFile fail, whether it truncates or appends, and
// the node is left as it was. A regular file then gets the usual create, append and truncate
// behaviour.
TEST(Log, OnlyARegularFileReceivesLinesAndAPipeNeverWaits) {
    for (const Node node : {Node::kFifo, Node::kDevice}) {
        TempDir dir;
        if (!MakeNode(dir.Path("LOG.ZEM"), node)) {
            ASSERT_EQ(node, Node::kDevice);
            continue;
        }
        DiskFileSystem disk;
        // A pipe without a reader, then one with a reader that never reads.
        EXPECT_FALSE(disk.AppendFile(dir.Path("LOG.ZEM"), "line", /*truncate=*/true));
        if (node == Node::kFifo) {
            // O_NONBLOCK lets the read end open at once without a writer. Once a reader exists, a
            // writer could open the pipe, yet AppendFile must still refuse it.
            const int reader = ::open(dir.Path("LOG.ZEM").c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            EXPECT_FALSE(disk.AppendFile(dir.Path("LOG.ZEM"), "line", /*truncate=*/false));
            char byte;
            // A result of 0 or -1 means no byte arrived through the pipe.
            EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing reached it
            ::close(reader);
        }
        EXPECT_TRUE(IsNode(dir.Path("LOG.ZEM"), node));
    }
    TempDir dir;
    DiskFileSystem disk;
    EXPECT_TRUE(disk.AppendFile(dir.Path("LOG.ZEM"), "a", /*truncate=*/false));
    EXPECT_TRUE(disk.AppendFile(dir.Path("LOG.ZEM"), "b", /*truncate=*/false));
    EXPECT_EQ(dir.Read("LOG.ZEM"), "ab");
    EXPECT_TRUE(disk.AppendFile(dir.Path("LOG.ZEM"), "c", /*truncate=*/true));
    EXPECT_EQ(dir.Read("LOG.ZEM"), "c");
}

// A process id that ran and ended.
long EndedProcess() {
    // The child exits at once and is reaped, so the returned id names no running process.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// TemporaryOwner accepts only NAME.zemtmp-PID-XXXXXX with a non-empty name, an all-digit pid and
// exactly six letters or digits, and returns the pid. An empty name, an empty pid, a non-digit
// pid, five characters or an underscore all give 0.
TEST(Temporaries, OnlyThisProgramsNamesWhoseMakerHasEndedGo) {
    EXPECT_EQ(disk::TemporaryOwner("ALVT.DAT.zemtmp-123-Ab3xYz"), 123);
    for (const char* name :
         {"report.tmpAB12CD", "ALVT.DAT.tmpAb3xYz", ".zemtmp-123-Ab3xYz", "ALVT.DAT.zemtmp--Ab3xYz",
          "ALVT.DAT.zemtmp-12x-Ab3xYz", "ALVT.DAT.zemtmp-123-Ab3xY", "ALVT.DAT.zemtmp-123-Ab3x_z"})
        EXPECT_EQ(disk::TemporaryOwner(name), 0) << name;

    TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    // The test's parent process runs for the whole test, so its pid stands for a maker that is
    // still alive.
    const std::string running = std::to_string(::getppid());
    const std::string gone = "ALVT.DAT.zemtmp-" + ended + "-Ab3xYz";
    const std::string pending = "ALVT.DAT.zemtmp-" + running + "-Ab3xYz";
    for (const std::string& name :
         {gone, pending, std::string("report.tmpAB12CD"), std::string("ALVT.DAT.tmpAb3xYz")})
        dir.Write(name, "x");
    // A directory is given an ended maker's name, and it must survive the cleanup.
    fs::create_directory(dir.Path("PARMS.ZEM.zemtmp-" + ended + "-000000"));
    // Only the file whose maker has ended is removed. The live maker's file, names of other forms
    // and the directory stay.
    disk::RemoveLeftoverTemporaries(dir.Path());
    EXPECT_FALSE(dir.Exists(gone));
    for (const std::string& name :
         {pending, std::string("report.tmpAB12CD"), std::string("ALVT.DAT.tmpAb3xYz"),
          "PARMS.ZEM.zemtmp-" + ended + "-000000"})
        EXPECT_TRUE(dir.Exists(name)) << name;
}

TEST(Temporaries, ARewriteNamesItsTemporaryAfterItsProcess) {
    // The temporary of a rewrite carries the id of the process that makes it.
    TempDir dir;
    DiskFileSystem disk;
    ASSERT_TRUE(disk.WriteFileAtomic(dir.Path("ALVT.DAT"), "x"));
    std::string temp;
    // Returns an open descriptor and stores the temporary's path in temp. A negative value means
    // failure.
    const int fd = disk::CreateTempBeside(dir.Path("ALVT.DAT"), &temp);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(disk::TemporaryOwner(fs::path(temp).filename().string()), ::getpid());
    disk::RemoveLeftoverTemporaries(dir.Path());  // its maker runs: it stays
    EXPECT_TRUE(fs::exists(temp));
}

// TryLock answers kHeld while another holder has the lock, and Holder then gives that holder's
// label and process id. Release leaves LOCK.ZEM empty, and a lock held by a killed process blocks
// nobody.
TEST(WorkspaceLock, ASecondWriterLearnsTheHolderAndALockEndsWithItsProcess) {
    TempDir dir;
    WorkspaceLock first;
    ASSERT_EQ(first.TryLock(dir.Path(), "zem update"), WorkspaceLock::Result::kLocked);
    WorkspaceLock second;
    EXPECT_EQ(second.TryLock(dir.Path(), "zemwin"), WorkspaceLock::Result::kHeld);
    EXPECT_EQ(second.Holder(), "zem update (process " + std::to_string(::getpid()) + ")");
    // A bounded wait says once that it waits, then gives up.
    int waits = 0;
    const auto begin = std::chrono::steady_clock::now();
    // Waits up to one second, calls the callback once to say it waits, then returns kHeld.
    EXPECT_EQ(second.Lock(dir.Path(), "zemwin", 1, [&](const std::string&) { ++waits; }),
              WorkspaceLock::Result::kHeld);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    EXPECT_EQ(waits, 1);
    first.Release();
    EXPECT_EQ(dir.Read("LOCK.ZEM"), "");  // an idle workspace names no holder
    EXPECT_EQ(second.TryLock(dir.Path(), "zemwin"), WorkspaceLock::Result::kLocked);
    second.Release();

    // A holder killed while it holds the lock blocks nobody.
    int ready[2];
    // The child writes one byte through the pipe once its TryLock has finished. This makes the
    // parent's kHeld check wait for the child's lock instead of racing it.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        WorkspaceLock lock;
        const bool locked =
            lock.TryLock(dir.Path(), "zem import") == WorkspaceLock::Result::kLocked;
        [[maybe_unused]] const ssize_t n = ::write(ready[1], locked ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    WorkspaceLock third;
    EXPECT_EQ(third.TryLock(dir.Path(), "zemwin"), WorkspaceLock::Result::kHeld);
    EXPECT_EQ(third.Holder(), "zem import (process " + std::to_string(child) + ")");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL gives the child no chance to call Release, yet the lock is free once the child has
    // been reaped.
    EXPECT_EQ(third.TryLock(dir.Path(), "zemwin"), WorkspaceLock::Result::kLocked);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Only "NAME PID\n" with a printable name and an all-digit pid becomes "NAME (process PID)". An
// empty record, a missing newline, a missing name or pid, a non-digit pid or a control character
// all give "another program".
TEST(WorkspaceLock, HolderRecordsThatCannotBeReadNameNoProgram) {
    EXPECT_EQ(HolderFromRecord("zemwin 77\n"), "zemwin (process 77)");
    for (const char* record : {"", "zemwin 77", "zemwin\n", " 77\n", "zemwin 7x\n", "zem\x1b 7\n"})
        EXPECT_EQ(HolderFromRecord(record), "another program") << record;
}

// A fifo at LOCK.ZEM gives kFailed rather than kHeld, and Problem names the file.
TEST(WorkspaceLock, ALockFileThatIsNotARegularFileIsAFailure) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.Path("LOCK.ZEM").c_str(), 0666), 0);
    WorkspaceLock lock;
    EXPECT_EQ(lock.TryLock(dir.Path(), "zem update"), WorkspaceLock::Result::kFailed);
    EXPECT_NE(lock.Problem().find("LOCK.ZEM"), std::string::npos);
}

}  // namespace
}  // namespace zem
