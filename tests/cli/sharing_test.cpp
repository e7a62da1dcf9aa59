// One workspace, several programs: real zem and zemwin processes at once on one workspace end
// with the files that the same work one after the other leaves; readers write nothing; devices,
// pipes and read-only files are never replaced; lost output and failed runs are failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "store/small_workspace.h"
#include "store/workspacelock.h"
#include "zem_runner.h"
#include "support/demoworkspace.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::DailyQuote;
using testing_support::RunZem;
using testing_support::TempDir;

// Every file and link below dir by its path: the bytes of a file (dir itself named DIR, as the
// log names the start list by its path), the target of a link, the kind of anything else.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    // The map is ordered by relative path, so two snapshots compare entry by entry in the same
    // order.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        if (e.is_symlink()) {
            files[rel] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            std::string bytes = ReadAll(e.path());
            // Every occurrence of the directory's own path inside a file is replaced by "DIR". Two
            // copies of a workspace under different directories then compare equal when only that
            // embedded path differs.
            for (auto at = bytes.find(dir); at != std::string::npos; at = bytes.find(dir, at))
                bytes.replace(at, dir.size(), "DIR");
            files[rel] = std::move(bytes);
        } else if (!e.is_directory()) {
            // Directories are left out, but anything that is neither a file, a link nor a
            // directory, such as a pipe, is recorded as "special".
            files[rel] = "special";
        }
    }
    return files;
}

// The name of the first file that differs, or empty.
std::string FirstDifference(const std::map<std::string, std::string>& a,
                            const std::map<std::string, std::string>& b) {
    // The first pass finds a name that is missing from b or has different content. The second
    // finds a name that only b has. Equal maps give an empty string.
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) return name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) return name;
    return {};
}

// zem, bounded in time (a program that waits on a pipe is a failure, not a hung test).
testing_support::ZemRun RunZemWithin(const std::string& args, const std::string& scratch,
                                     const std::string& env = "") {
    // The third argument goes before the command, so a writer refuses at once instead of waiting
    // for the lock. timeout kills the run after 60 seconds and exits 124, which fails any status
    // check.
    return RunZem(args, scratch, "ZEM_LOCK_WAIT=0 " + env + " timeout 60");
}

// A program started in the background: argv split at blanks, output to files in scratch.
class Background {
  public:
    Background(const std::string& exe, const std::string& args, const std::string& scratch,
               const std::string& name, std::vector<std::string> env = {}) {
        out_ = scratch + "/" + name + ".out";
        err_ = scratch + "/" + name + ".err";
        std::vector<std::string> words{exe};
        // Runs of blanks give empty words, which are skipped, so "a  b" gives the words a and b.
        // When no blank is left, substr takes the rest and the loop ends.
        for (std::size_t at = 0; at < args.size();) {
            const std::size_t blank = args.find(' ', at);
            const std::string word = args.substr(at, blank - at);
            if (!word.empty()) words.push_back(word);
            at = blank == std::string::npos ? args.size() : blank + 1;
        }
        // The child sees its own copies of words and env, so the pointers given to putenv and
        // execv stay valid until exec replaces the process.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::unsetenv("ZEM_ROOT");
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Background() {
        // A child that was never reaped is killed and reaped here, so no started program outlives
        // its test.
        if (pid_ > 0 && !done_) Kill();
    }
    pid_t pid() const { return pid_; }
    bool Running() {
        if (done_) return false;
        int status = 0;
        // WNOHANG returns 0 while the child still runs. Any other result reaps it and records the
        // status once, and later calls and Wait only return that record.
        if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
        done_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    int Wait() {
        if (!done_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            done_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return status_;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    std::string Err() const { return ReadAll(err_); }

  private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
    std::string out_, err_;
};

// Waits until the workspace's lock names program as its holder; false after 60 s.
bool HoldsLock(const std::string& zem2w, const std::string& program, Background& p) {
    // 6000 tries of 10 ms make the 60 seconds. The loop stops early when the process has ended,
    // because then the lock can no longer be its own.
    for (int i = 0; i < 6000 && p.Running(); ++i) {
        // A match needs the lock file to start with the program name and a blank, so "zem update"
        // does not match a holder named "zem updater".
        if (ReadAll(zem2w + "/LOCK.ZEM").rfind(program + " ", 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A copy of the demo.
std::string DemoWorkspace(const TempDir& dir, const std::string& name) {
    const fs::path root = dir.Path(name);
    zem::test::CopyDemoWorkspace(root);
    // The path returned is the copy's START.ZEM, which every command takes through --start.
    return (root / "ZEM2W" / "START.ZEM").string();
}

// A copy of the demo on its next trading day, where a daily update takes a while: a cache of 5
// symbols (a pass over the quote file for each 5), a quote file of the quotes and many news
// lines.
std::string LongUpdateWorkspace(const TempDir& dir, const std::string& name) {
    const std::string start = DemoWorkspace(dir, name);
    const fs::path root = dir.Path(name);
    std::string list = ReadAll(start);
    // The 7 characters replaced are "#24=052", and the new entry is "#24=5".
    list.replace(list.find("#24=052"), 7, "#24=5");
    dir.Write(name + "/ZEM2W/START.ZEM", list);
    // The date step has to succeed here, because the long update is meant to run on the next
    // trading day.
    EXPECT_EQ(RunZem("date --start " + start + " --step 1", dir.Path()).status, 0);
    std::string quotes = ReadAll(root / "ZEM2W" / "QUOTES" / "PCPLUS.LOG");
    std::string news;
    // 400000 lines of at most 29 bytes each come to about 11 MB after the quotes. The update has
    // to read past all of it, which keeps it busy long enough for other processes to start beside
    // it.
    for (int i = 0; i < 400000; ++i) news += "NEWS ITEM " + std::to_string(i) + " OF THE DAY\r\n";
    std::FILE* f = std::fopen((root / "ZEM2W" / "QUOTES" / "PCPLUS.LOG").c_str(), "wb");
    std::fwrite(quotes.data(), 1, quotes.size(), f);
    std::fwrite(news.data(), 1, news.size(), f);
    std::fclose(f);
    return start;
}

// Two years of weekday bars for one symbol, up to the demo's next trading day.
std::string ImportCsv() {
    // There are 28 days per month, and December 2026 stops after the 14th. That gives 336 + 322 =
    // 658 rows. Row n has close 20 + n%50 and cents n%100, so row 57 is "27.57,1057".
    std::string csv = "Date,Close,Volume\n";
    int n = 0;
    for (int year = 2025; year <= 2026; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 28; ++day) {
                if (year == 2026 && month == 12 && day > 14) break;
                char row[64];
                std::snprintf(row, sizeof row, "%04d-%02d-%02d,%d.%02d,%d\n", year, month, day,
                              20 + n % 50, n % 100, 1000 + n);
                csv += row;
                ++n;
            }
    return csv;
}

const std::string kZem = ZEM_EXE;

TEST(ZemSharing, AnImportRacingAnUpdateWaitsAndLosesNothing) {
    TempDir dir;
    dir.Write("ALVT.csv", ImportCsv());
    const std::string import = " --csv " + dir.Path("ALVT.csv") + " --symbol ALVT";
    const std::string update = " --type daily --quiet";
    // One after the other.
    const std::string alone = LongUpdateWorkspace(dir, "alone");
    ASSERT_EQ(RunZem("update --start " + alone + update, dir.Path()).status, 0);
    ASSERT_EQ(RunZem("import --start " + alone + import, dir.Path()).status, 0);
    // At once: the import starts while the update holds the workspace.
    const std::string both = LongUpdateWorkspace(dir, "both");
    Background u(kZem, "update --start " + both + update, dir.Path(), "u");
    // The import starts only once the update holds the lock, so it is sure to meet the lock
    // instead of running first.
    ASSERT_TRUE(HoldsLock(dir.Path("both/ZEM2W"), "zem update", u));
    // Only the import gets a wait of 120 seconds, so it queues behind the update instead of being
    // refused.
    Background i(kZem, "import --start " + both + import, dir.Path(), "i", {"ZEM_LOCK_WAIT=120"});
    EXPECT_EQ(u.Wait(), 0) << u.Err();
    EXPECT_EQ(i.Wait(), 0) << i.Err();
    // The import's error stream must name the update's process id, which shows that it really
    // waited on that holder.
    EXPECT_NE(i.Err().find("zem: the workspace is in use by zem update (process " +
                           std::to_string(u.pid()) + "); waiting up to 120 seconds\n"),
              std::string::npos)
        << i.Err();
    EXPECT_EQ(FirstDifference(Snapshot(dir.Path("alone")), Snapshot(dir.Path("both"))), "");
}

TEST(ZemSharing, ReadersDuringALongUpdateNeitherWaitNorDisturbIt) {
    TempDir dir;
    const std::string alone = LongUpdateWorkspace(dir, "alone");
    ASSERT_EQ(RunZem("update --start " + alone + " --type daily --quiet", dir.Path()).status, 0);
    const std::string both = LongUpdateWorkspace(dir, "both");
    Background u(kZem, "update --start " + both + " --type daily --quiet", dir.Path(), "u");
    ASSERT_TRUE(HoldsLock(dir.Path("both/ZEM2W"), "zem update", u));
    const std::string png = dir.Path("alvt.png");
    for (const std::string& reader :
         {std::string("info"), std::string("table --table 1 --symbol ALVT"),
          std::string("date --show"), "graph --table 1 --symbol ALVT --out " + png}) {
        // Readers run with no lock wait allowed and a 60-second bound. A reader held up by the
        // writer's lock would fail instead of quietly running after it.
        const auto run = RunZemWithin(reader + " --start " + both, dir.Path());
        EXPECT_EQ(run.status, 0) << reader << "\n" << run.err;
        if (reader == "info") {
            EXPECT_TRUE(u.Running());  // beside the update, not after it
        }
    }
    EXPECT_EQ(u.Wait(), 0) << u.Err();
    EXPECT_EQ(FirstDifference(Snapshot(dir.Path("alone")), Snapshot(dir.Path("both"))), "");
}

TEST(ZemSharing, ReadersWriteNoFile) {
    TempDir dir;
    const std::string start = DemoWorkspace(dir, "demo");
    // A log with earlier content is set up, so a reader that appended to it would show up as a
    // difference.
    dir.Write("demo/ZEM2W/LOG.ZEM", "\r\nthe last update's lines");
    ASSERT_FALSE(dir.Exists("demo/ZEM2W/INDEX.DAT"));  // the index is due: computed in memory
    const auto before = Snapshot(dir.Path("demo"));
    for (const std::string& reader :
         {std::string("info"), std::string("table --table 1 --symbol ALVT --format csv"),
          std::string("date --show"),
          "graph --table 1 --symbol 0 --out " + dir.Path("index.png")}) {
        const auto run = RunZemWithin(reader + " --start " + start, dir.Path());
        EXPECT_EQ(run.status, 0) << reader << "\n" << run.err;
        // Each reader is checked against the snapshot taken before any of them ran, so a change by
        // any one of them is caught.
        EXPECT_EQ(FirstDifference(before, Snapshot(dir.Path("demo"))), "") << reader;
    }
    // With INDEX.DAT absent, info still reports an index average, which it must have computed
    // without writing the file.
    EXPECT_NE(RunZem("info --start " + start, dir.Path()).out.find("Index Average  = 100.00"),
              std::string::npos);
}

TEST(ZemSharing, ASecondWriterIsRefusedNamingTheHolderAndAKilledHolderBlocksNobody) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    {
        // The test process itself takes the lock as "zem import", so the holder named in every
        // refusal carries the test's own process id.
        WorkspaceLock held;
        ASSERT_EQ(held.TryLock(dir.Path("ZEM2W"), "zem import"), WorkspaceLock::Result::kLocked);
        const auto before = Snapshot(dir.Path("ZEM2W"));
        const std::string holder = "zem import (process " + std::to_string(::getpid()) + ")";
        dir.Write("S1.csv", "Date,Close\n2026-05-25,1\n");
        for (const std::string& writer :
             {std::string("update --type holiday"), std::string("date --step 1"),
              "import --csv " + dir.Path("S1.csv") + " --symbol S1"}) {
            const auto run = RunZemWithin(writer + " --start " + start, dir.Path());
            EXPECT_EQ(run.status, 1) << writer;
            // Each writer must print exactly this one line, exit 1 and change nothing in ZEM2W.
            EXPECT_EQ(run.err, "zem: the workspace is in use by " + holder + "; nothing done\n");
            EXPECT_EQ(FirstDifference(before, Snapshot(dir.Path("ZEM2W"))), "") << writer;
        }
        // A wait of 1 second gives two lines, the waiting notice and then the same refusal, still
        // with status 1.
        const auto waited = RunZem("date --step 1 --start " + start, dir.Path(), "ZEM_LOCK_WAIT=1");
        EXPECT_EQ(waited.status, 1);
        EXPECT_EQ(waited.err, "zem: the workspace is in use by " + holder +
                                  "; waiting up to 1 seconds\nzem: the workspace is in use by " +
                                  holder + "; nothing done\n");
    }
    // A writer killed while it holds the workspace leaves nothing that blocks the next one.
    std::string news;
    // A quote file of 400000 news lines keeps the daily update holding the lock long enough to be
    // killed there.
    for (int i = 0; i < 400000; ++i) news += "NEWS ITEM " + std::to_string(i) + "\r\n";
    dir.Write("PCPLUS/PCPLUS.LOG", news);
    Background killed(kZem, "update --type daily --start " + start, dir.Path(), "k");
    ASSERT_TRUE(HoldsLock(dir.Path("ZEM2W"), "zem update", killed));
    killed.Kill();
    // After the SIGKILL, a writer with no wait allowed must still succeed, so whatever the killed
    // process left does not count as a holder.
    EXPECT_EQ(RunZemWithin("date --step 1 --start " + start, dir.Path()).status, 0);
}

#ifdef ZEM_zemwin_EXE
TEST(ZemSharing, TheWorkstationHoldsTheWorkspaceForItsWholeRun) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    // The offscreen platform lets zemwin run without a display.
    Background window(ZEM_zemwin_EXE, start, dir.Path(), "w", {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(HoldsLock(dir.Path("ZEM2W"), "zemwin", window)) << window.Err();
    // Its start ends with the index file written.
    for (int i = 0; i < 6000 && !dir.Exists("ZEM2W/INDEX.DAT"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The snapshot is taken after INDEX.DAT has been written, so the writing that zemwin does at
    // its start is not counted as a change made by the refused writer or the reader.
    const auto before = Snapshot(dir.Path("ZEM2W"));
    const auto refused = RunZemWithin("date --step 1 --start " + start, dir.Path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "zem: the workspace is in use by zemwin (process " +
                               std::to_string(window.pid()) + "); nothing done\n");
    EXPECT_EQ(RunZemWithin("info --start " + start, dir.Path()).status, 0);
    EXPECT_EQ(FirstDifference(before, Snapshot(dir.Path("ZEM2W"))), "");
    // A writer waiting for the window goes on as soon as the window is gone, killed or not.
    Background waiting(kZem, "date --step 1 --start " + start, dir.Path(), "d",
                       {"ZEM_LOCK_WAIT=120"});
    // After 300 ms the writer must still be waiting, not refused and not finished. Killing the
    // window on the next lines must then let it finish with status 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(waiting.Running());
    window.Kill();
    EXPECT_EQ(waiting.Wait(), 0) << waiting.Err();
}
#endif

enum class Node { kFifo, kDevice };

// A pipe or a copy of /dev/null at path; false when it cannot be made (a device needs root).
bool MakeNode(const std::string& path, Node node) {
    if (node == Node::kFifo) return ::mkfifo(path.c_str(), 0666) == 0;
    // mknod fails without the needed privilege, and that failure becomes false.
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

TEST(ZemSharing, LinksToDevicesAndPipesAreNeverReplaced) {
    // Each kind gets a fresh workspace. A failure to make the node is accepted only for the
    // device, and the skip then ends the test after the pipe pass has run.
    for (const Node node : {Node::kFifo, Node::kDevice}) {
        TempDir dir;
        const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
        if (!MakeNode(dir.Path("node"), node)) {
            ASSERT_EQ(node, Node::kDevice);
            GTEST_SKIP() << "making a device needs root";
        }
        // The links are absolute, and their parent directories are created first because ASP may
        // not exist yet.
        const auto linkTo = [&](const std::string& rel) {
            fs::create_directories(fs::path(dir.Path(rel)).parent_path());
            fs::create_symlink(dir.Path("node"), dir.Path(rel));
        };
        linkTo("ZEM2W/INDEX.DAT");
        linkTo("ZEM2W/ASP/DJDAY.ASP");
        linkTo("out.png");
        linkTo("out.pdf");
        dir.Write("PCPLUS/PCPLUS.LOG", DailyQuote("S1", "11") + DailyQuote("S2", "22"));
        // The script templates at their default names.
        dir.Write("ZEM2W/ASP/DJNR1.ASP", "one\r\n");
        dir.Write("ZEM2W/ASP/DJNR2.ASP", "two\r\n");
        dir.Write("ZEM2W/ASP/DJNR3.ASP", "three\r\n");

        // The daily update still exits 0, and the failed index write is recorded in the log
        // instead.
        const auto daily = RunZemWithin("update --type daily --start " + start, dir.Path());
        EXPECT_EQ(daily.status, 0) << daily.err;
        EXPECT_NE(dir.Read("ZEM2W/LOG.ZEM").find("*** Write Failed For Index File : INDEX.DAT"),
                  std::string::npos);
        const auto script = RunZemWithin("update --type script --start " + start, dir.Path());
        // The script update exits 1 because its output script file cannot be opened.
        EXPECT_EQ(script.status, 1);
        EXPECT_NE(script.out.find("*** Open Failed For Output Script File"), std::string::npos)
            << script.out;
        for (const char* out : {"out.png", "out.pdf"}) {
            const auto graph = RunZemWithin(
                "graph --table 1 --symbol S1 --out " + dir.Path(out) + " --start " + start,
                dir.Path());
            EXPECT_EQ(graph.status, 1) << out;
            // A graph must fail with this exact message and not write through the link.
            EXPECT_EQ(graph.err, "zem graph: cannot write " + dir.Path(out) + "\n");
        }
        struct stat info {};
        // lstat checks the node itself, so a node replaced by a regular file would fail the kind
        // check.
        ASSERT_EQ(::lstat(dir.Path("node").c_str(), &info), 0);
        EXPECT_TRUE(node == Node::kFifo ? S_ISFIFO(info.st_mode) : S_ISCHR(info.st_mode));
        for (const char* link : {"ZEM2W/INDEX.DAT", "ZEM2W/ASP/DJDAY.ASP", "out.png", "out.pdf"})
            EXPECT_TRUE(fs::is_symlink(dir.Path(link))) << link;
    }
}

TEST(ZemSharing, ALogThatIsAPipeReceivesNothingAndHangsNoCommand) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    ASSERT_EQ(::mkfifo(dir.Path("ZEM2W/LOG.ZEM").c_str(), 0666), 0);
    dir.Write("PCPLUS/PCPLUS.LOG", DailyQuote("S1", "11") + DailyQuote("S2", "22"));
    dir.Write("S1.csv", "Date,Close\n2026-05-22,12.5\n");
    for (const std::string& command :
         {std::string("info"), std::string("update --type daily"), std::string("date --step 1"),
          "import --csv " + dir.Path("S1.csv") + " --symbol S1"}) {
        const auto run = RunZemWithin(command + " --start " + start, dir.Path());
        // Each command, readers and writers alike, must finish with status 0 within the timeout
        // even though nothing reads the log pipe.
        EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
    }
    // Also with a reader at the other end, which would take every line.
    const int reader = ::open(dir.Path("ZEM2W/LOG.ZEM").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(RunZemWithin("update --type holiday --start " + start, dir.Path()).status, 0);
    char byte;
    // A result of 0 or -1 means no byte was waiting, so the holiday update wrote nothing into the
    // pipe even with a reader there.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(dir.Path("ZEM2W/LOG.ZEM")));
}

TEST(ZemSharing, AReadOnlyStockFileIsNotRewritten) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    fs::permissions(dir.Path("ZEM2W/DATA/S1.DAT"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Only when the test runs as root is S2 given a foreign owner and group. The rewritten file is
    // then checked for keeping them.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.Path("ZEM2W/DATA/S2.DAT").c_str(), 4321, 8765), 0);
    }
    const std::string before = dir.Read("ZEM2W/DATA/S1.DAT");
    dir.Write("PCPLUS/PCPLUS.LOG", DailyQuote("S1", "11") + DailyQuote("S2", "22"));
    const auto run = RunZemWithin("update --type daily --start " + start, dir.Path());
    // S1's read-only file makes the run fail with exactly one error, while S2 is still updated.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("*** Write Failed For Stock File Of Symbol S1"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Total Errors     = 1"), std::string::npos);
    EXPECT_EQ(dir.Read("ZEM2W/DATA/S1.DAT"), before);
    // The other file is rewritten, as its owner's.
    struct stat info {};
    ASSERT_EQ(::stat(dir.Path("ZEM2W/DATA/S2.DAT").c_str(), &info), 0);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 8765u);
    }
    // S2.DAT must now contain a CR LF followed by C, which this test takes as the sign that the
    // file received the update.
    EXPECT_NE(dir.Read("ZEM2W/DATA/S2.DAT").find("\r\nC"), std::string::npos);
}

TEST(ZemSharing, OutputLostToAFullDiskIsAFailure) {
    TempDir dir;
    const std::string start = DemoWorkspace(dir, "demo");
    for (const std::string& command : {std::string("info"), std::string("date --show"),
                                       std::string("table --table 1 --symbol ALVT")}) {
        // Writes to /dev/full fail as if the disk were full. The error stream goes to a real file
        // so the message can be compared.
        const std::string cmd = "env -u ZEM_ROOT " + kZem + " " + command + " --start " + start +
                                " >/dev/full 2>" + dir.Path("err");
        const int raw = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << command;
        const std::string err = dir.Read("err");
        // The command word is the text before the first blank, so "date --show" is expected to
        // report "zem date: the output could not be written".
        EXPECT_EQ(err, "zem " + command.substr(0, command.find(' ')) +
                           ": the output could not be written\n");
    }
}

TEST(ZemSharing, FailedRunsEndWithExitStatusOne) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 3);
    // An import into a damaged stock file writes nothing to it.
    const std::string whole = dir.Read("ZEM2W/DATA/S2.DAT");
    // As in the damaged-file test, the file is cut after the last CR LF that is followed by p, so
    // the last line is lost.
    const std::string cut = whole.substr(0, whole.rfind("\r\np") + 2);
    dir.Write("ZEM2W/DATA/S2.DAT", cut);
    dir.Write("S2.csv", "Date,Close\n2026-05-22,12.5\n");
    const auto import = RunZemWithin(
        "import --csv " + dir.Path("S2.csv") + " --symbol S2 --start " + start, dir.Path());
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.out.find("*** Stock File Damaged, Not Updated"), std::string::npos);
    EXPECT_EQ(dir.Read("ZEM2W/DATA/S2.DAT"), cut);
    // The whole file is restored so the later holiday and daily updates start from an intact S2.
    dir.Write("ZEM2W/DATA/S2.DAT", whole);

    // A historical file of another source: nothing but errors.
    const std::string demo = DemoWorkspace(dir, "demo");
    // The demo's CSHIST.LOG replaces its PCPLUS.LOG, and the update is then told that the file
    // comes from dowjones.
    fs::copy_file(dir.Path("demo/ZEM2W/QUOTES/CSHIST.LOG"),
                  dir.Path("demo/ZEM2W/QUOTES/PCPLUS.LOG"), fs::copy_options::overwrite_existing);
    const auto historical = RunZemWithin(
        "update --type historical --source dowjones --quiet --start " + demo, dir.Path());
    // Nothing is updated, with 90 errors over 40 stocks, and any error gives status 1.
    EXPECT_EQ(historical.out,
              "Stocks Updated   = 0\nDays Updated     = 0\nTotal Errors     = 90\n"
              "Total Stocks     = 40\n");
    EXPECT_EQ(historical.status, 1);

    // A daily update whose quote file cannot be opened still brings the index up to date with
    // the stock files, as the workstation's restart after it does.
    ASSERT_EQ(RunZemWithin("update --type holiday --start " + start, dir.Path()).status, 0);
    const std::string index = dir.Read("ZEM2W/INDEX.DAT");
    // S1.DAT is given S3.DAT's content, so an index brought up to date must differ from the saved
    // one.
    dir.Write("ZEM2W/DATA/S1.DAT", dir.Read("ZEM2W/DATA/S3.DAT"));  // the data changed since
    fs::remove(dir.Path("PCPLUS/PCPLUS.LOG"));
    const auto daily = RunZemWithin("update --type daily --start " + start, dir.Path());
    EXPECT_EQ(daily.status, 1);
    EXPECT_NE(daily.out.find(">>> Open Failed For Quote File: \\PCPLUS\\PCPLUS.LOG"),
              std::string::npos);
    // The index must change even though the daily update exited 1 for its missing quote file.
    EXPECT_NE(dir.Read("ZEM2W/INDEX.DAT"), index);
}

TEST(ZemSharing, OnlyLeftoversOfEndedProgramsGoAndOnlyWhenAWriterOpens) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 2);
    fs::create_directories(dir.Path("elsewhere"));
    // S2.DAT becomes a link into elsewhere. A leftover beside the link's target must also be
    // removed.
    fs::rename(dir.Path("ZEM2W/DATA/S2.DAT"), dir.Path("elsewhere/S2.DAT"));
    fs::create_symlink("../../elsewhere/S2.DAT", dir.Path("ZEM2W/DATA/S2.DAT"));
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = ".zemtmp-" + std::to_string(ended) + "-Ab3xYz";
    // The test's own process id belongs to a running program, so its temporary must stay even
    // though the name otherwise matches.
    const std::string live = ".zemtmp-" + std::to_string(::getpid()) + "-Ab3xYz";
    const std::vector<std::string> leftovers{"ZEM2W/DATA/S1.DAT" + gone, "ZEM2W/PARMS.ZEM" + gone,
                                             "elsewhere/S2.DAT" + gone};
    const std::vector<std::string> kept{"ZEM2W/DATA/S1.DAT" + live, "ZEM2W/DATA/report.tmpAB12CD",
                                        "ZEM2W/DATA/S1.DAT.tmpAb3xYz", "PCPLUS/report.tmpAB12CD",
                                        "elsewhere/notes.tmpAB12CD"};
    for (const auto& name : leftovers) dir.Write(name, "x");
    for (const auto& name : kept) dir.Write(name, "x");
    ASSERT_EQ(RunZemWithin("info --start " + start, dir.Path()).status, 0);
    // info is a reader, so no leftover may be removed by it.
    for (const auto& name : leftovers) EXPECT_TRUE(dir.Exists(name)) << name;  // a reader
    ASSERT_EQ(RunZemWithin("update --type holiday --start " + start, dir.Path()).status, 0);
    // After a writer opens the workspace, every leftover of the ended process is gone, while the
    // live process's temporary and the .tmp names stay.
    for (const auto& name : leftovers) EXPECT_FALSE(dir.Exists(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(dir.Exists(name)) << name;
}

}  // namespace
}  // namespace zem
