// zem killed at many moments of a date step with a week shift and of a daily update, then run
// again: every file must end as an uninterrupted run leaves it, with no temporary left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "store/filesystem.h"
#include "store/small_workspace.h"
#include "update/datestep.h"
#include "zem_runner.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;

constexpr int kSymbols = 60;
constexpr int kSmallKill = 60;  // enough stock files for the kills to land among their writes

// Every file below dir by its path, the log excepted (each start appends to it).
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path())) {
        const std::string rel = fs::relative(e.path(), dir.Path()).string();
        if (!e.is_regular_file() || rel == "ZEM2W/LOG.ZEM" || rel.rfind("zem.", 0) == 0) continue;
        files[rel] = ReadAll(e.path());
    }
    return files;
}

int StepsToWeekShift() {
    Store st;
    st.sysYear = testing_support::kSmallSysYear;
    st.sysDay = st.lastPos = testing_support::kSmallSysDay;
    CompleteYearStarts(st);
    for (int steps = 1; steps <= 4 * kYearDays; ++steps) {
        IncreaseDate(st);
        if (st.weekShift == kWeekDays) return steps;
    }
    return 0;
}

// Runs zem with args (split at blanks) and kills it after delay; true when it was killed
// before it ended by itself.
bool RunAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        static std::string exe = ZEM_EXE;
        argv.push_back(exe.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

int RunToEnd(const std::vector<std::string>& args, const TempDir& dir) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    return testing_support::RunZem(line, dir.Path()).status;
}

std::string Quotes() {
    std::string text;
    for (int i = 1; i <= kSymbols; ++i) {
        std::string line = testing_support::SmallSymbol(i);
        line.resize(9, ' ');
        line += "05/25/26";
        line.resize(48, ' ');
        line += std::to_string(20 + i);
        line.resize(60, ' ');
        text += line + "1,000\r\n";
    }
    return text;
}

struct KillCase {
    const char* name;
    std::vector<std::string> args;  // after the start list
    bool rerunOnlyWhenUnfinished;   // a date step run twice would step twice
};

void CheckKills(const KillCase& c) {
    auto prepare = [&](const TempDir& dir) {
        testing_support::WriteSmallWorkspace(dir, kSymbols);
        dir.Write("PCPLUS/PCPLUS.LOG", Quotes());
    };
    auto argsFor = [&](const TempDir& dir) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"--start", dir.Path("ZEM2W/START.ZEM")});
        return args;
    };
    TempDir reference;
    prepare(reference);
    const std::string parmsBefore = reference.Read("ZEM2W/PARMS.ZEM");
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(RunToEnd(argsFor(reference), reference), 0) << c.name;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - begin);
    const auto expected = Snapshot(reference);

    constexpr int kKills = 40;
    int killed = 0;
    for (int k = 0; k < kKills; ++k) {
        TempDir dir;
        prepare(dir);
        const auto delay = took * k / kKills;
        killed += RunAndKill(argsFor(dir), delay) ? 1 : 0;
        const bool finished = dir.Read("ZEM2W/PARMS.ZEM") != parmsBefore;
        if (!c.rerunOnlyWhenUnfinished || !finished) {
            ASSERT_EQ(RunToEnd(argsFor(dir), dir), 0) << c.name << " kill " << k;
        }
        const auto got = Snapshot(dir);
        for (const auto& [path, bytes] : expected)
            EXPECT_TRUE(got.count(path) != 0 && got.at(path) == bytes)
                << c.name << " kill " << k << " after " << delay.count() << " us: " << path;
        for (const auto& [path, bytes] : got)
            EXPECT_TRUE(expected.count(path) != 0) << c.name << " kill " << k << ": " << path;
    }
    EXPECT_GT(killed, 0) << c.name;
}

// The stock files and the parameter file: what a date change touches.
std::map<std::string, std::string> DateAndData(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path("ZEM2W/DATA")))
        files[e.path().filename().string()] = ReadAll(e.path());
    files["PARMS.ZEM"] = dir.Read("ZEM2W/PARMS.ZEM");
    return files;
}

// A date step with a week shift and new days, killed at many moments: the next start (a step
// of 0 days, which only writes the date back) shows the old date with the old files or the new
// date with the moved files, never a mix, and no journal is left.
TEST(ZemKill, ADateStepCutShortShowsTheOldDateOrTheNewOneWithItsFiles) {
    const int steps = StepsToWeekShift() + 2;
    ASSERT_GT(steps, 2);
    auto prepare = [](const TempDir& dir) {
        testing_support::WriteSmallWorkspace(dir, kSmallKill);
    };
    auto step = [](const TempDir& dir, int n) {
        return RunToEnd({"date", "--start", dir.Path("ZEM2W/START.ZEM"), "--step",
                         std::to_string(n)},
                        dir);
    };
    TempDir old, stepped;
    prepare(old);
    prepare(stepped);
    ASSERT_EQ(step(old, 0), 0);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(step(stepped, steps), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(step(stepped, 0), 0);
    const auto before = DateAndData(old), after = DateAndData(stepped);
    ASSERT_NE(before, after);

    constexpr int kKills = 40;
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (int k = 0; k < kKills; ++k) {
        TempDir dir;
        prepare(dir);
        const auto delay = took * k / kKills;
        killed += RunAndKill({"date", "--start", dir.Path("ZEM2W/START.ZEM"), "--step",
                              std::to_string(steps)},
                             delay)
                      ? 1
                      : 0;
        ASSERT_EQ(step(dir, 0), 0) << "kill " << k;
        const auto got = DateAndData(dir);
        EXPECT_TRUE(got == before || got == after) << "kill " << k << " after " << delay.count()
                                                   << " us: a mix of dates and files";
        oldSeen += got == before ? 1 : 0;
        newSeen += got == after ? 1 : 0;
        EXPECT_FALSE(fs::exists(dir.Path("ZEM2W/DATESTEP.ZEM"))) << "kill " << k;
    }
    EXPECT_GT(killed, 0);
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
    RecordProperty("OldDateSeen", oldSeen);
    RecordProperty("NewDateSeen", newSeen);
}

TEST(ZemKill, ADailyUpdateCutShortAndRunAgainEndsAsAnUninterruptedOne) {
    CheckKills({"update", {"update", "--type", "daily", "--quiet"}, false});
}

}  // namespace
}  // namespace zem
