// Days and dates on the real screens: Escape and the window's close in UPDATE's two questions
// abandon the update; a table left with a name and no first column is not lost in silence; a
// new day reached with INCREASE starts without data; and the workstation killed at many moments
// of an INCREASE across a week end shows the old date with the old files or the new date with
// the moved ones at the next start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "cli/zem_runner.h"
#include "harness.h"
#include "platform/dialog.h"
#include "screens/analysisscreen.h"
#include "screens/updatedatescreen.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/parmfile.h"
#include "store/stockfile.h"
#include "store/tablefile.h"
#include "screens/autoupdatescreen.h"
#include "update/datestep.h"

namespace fs = std::filesystem;

namespace zem::test {
namespace {

constexpr int kAdjustDate = 104;
constexpr int kRadio = 10;

std::map<std::string, std::string> Data(const fs::path& zem2w) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(zem2w / "DATA"))
        files[e.path().filename().string()] = testing_support::ReadAll(e.path());
    return files;
}

// The window's close box on a dialog: Qt sends the close event to the shown dialog.
void CloseBox(DialogBox& d) {
    d.show();
    QCloseEvent e;
    QCoreApplication::sendEvent(&d, &e);
}

TEST(UpdateDays, EscapeOrCloseInEitherUpdateQuestionStaysAndWritesNothing) {
    using S = DialogStep;
    struct Case {
        const char* name;
        std::vector<std::vector<S>> dialogs;  // UpTime, then UpType when asked
    };
    const Case cases[] = {
        {"Escape in UpTime", {{S::Escape()}}},
        {"close of UpTime", {{S::Click(kRadio + 2), S::Inspect(CloseBox)}}},
        {"Escape in UpType", {{S::Ok()}, {S::Click(kRadio + 1), S::Escape()}}},
        {"close of UpType", {{S::Click(kRadio + 2), S::Ok()}, {S::Inspect(CloseBox)}}},
    };
    for (const Case& c : cases) {
        Harness h;
        Program& p = h.Start();
        h.Click(kAdjustDate);
        h.Click(UpdateDateScreen::kIncrease);
        const auto data = Data(h.zem2w());
        const std::string log = h.ReadFile("LOG.ZEM");
        h.ui.Expect("UpTime", c.dialogs[0]);
        if (c.dialogs.size() > 1) h.ui.Expect("UpType", c.dialogs[1]);
        h.Click(UpdateDateScreen::kUpdate);
        EXPECT_EQ(h.ui.PendingScripts(), 0u) << c.name;
        EXPECT_EQ(p.app.screenId, ScreenUpdateDate) << c.name;
        EXPECT_NE(p.window.Button(UpdateDateScreen::kUpdate), nullptr) << c.name;
        EXPECT_EQ(p.store.updateMode, 0) << c.name;
        EXPECT_EQ(Data(h.zem2w()), data) << c.name;
        EXPECT_EQ(h.ReadFile("LOG.ZEM"), log) << c.name;
        // The screen goes on as before: CONTINUE returns to the analysis screen.
        h.Click(UpdateDateScreen::kContinue);
        EXPECT_EQ(p.app.screenId, ScreenAnalysis) << c.name;
    }
}

TEST(UpdateDays, IncreaseToANewDayShowsNoDataForEverySymbolUntilFilled) {
    Harness h;
    Program& p = h.Start();
    h.Click(kAdjustDate);
    h.Click(UpdateDateScreen::kIncrease);
    const int day = p.store.lastPos;
    for (int n = 1; n <= p.store.stockCount; ++n) {
        SelectSymbol(p.store, SelectMode::kLoad, n);
        EXPECT_EQ(CloseOf(*p.store.curRecord, day), 0) << n;
    }
    // The daily update fills the day; DECREASE and INCREASE leave it filled.
    h.ui.Expect("UpTime", {DialogStep::Ok()});
    h.ui.Expect("UpType", {DialogStep::Ok()});
    h.Click(UpdateDateScreen::kUpdate);
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    auto& report = *static_cast<AutoUpdateScreen*>(p.screens.Find(ScreenAutoUpdate));
    QElapsedTimer t;
    t.start();
    while (report.JobRunning() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    h.Pump();
    h.Command(AutoUpdateScreen::kExit);
    ASSERT_EQ(p.app.screenId, ScreenAnalysis);
    h.Click(kAdjustDate);
    h.Click(UpdateDateScreen::kDecrease);
    h.Click(UpdateDateScreen::kIncrease);
    SelectSymbol(p.store, SelectMode::kLoad, 1);
    EXPECT_EQ(CloseOf(*p.store.curRecord, day), 4812);
}

TEST(TableEditDays, ATableWithANameAndNoFirstColumnIsNotLostInSilence) {
    using S = DialogStep;
    Harness h;
    Program& p = h.Start();
    const int t = p.store.lastTable + 1;
    h.ListClick(100, t);
    h.Click(AnalysisScreen::kModifyTable);
    ASSERT_EQ(p.app.screenId, ScreenTableEdit);
    h.ui.Expect("TableNam", {S::Type(15, "ONLY A NAME"), S::Ok()});
    h.Click(201);
    const std::string question = "Table Without A First Column Is Not Saved : Leave Anyway?";
    h.ui.Answer(IDNO);
    h.Click(210);  // EXIT
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, question);
    EXPECT_EQ(p.app.screenId, ScreenTableEdit);  // stays, to give it its first column
    h.ui.Answer(IDYES);
    h.Click(210);
    EXPECT_EQ(h.ui.boxes.size(), 2u);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    // An untouched spare table, or one with its first column, leaves without a word.
    h.ListClick(100, 0);
    h.Click(AnalysisScreen::kModifyTable);
    h.Click(210);
    EXPECT_EQ(h.ui.boxes.size(), 2u);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
}

// The trading days from the demo's date to the first INCREASE that shifts the week.
int StepsToWeekShift(const fs::path& zem2w) {
    Store st;
    (void)ApplyParameterFile(st, testing_support::ReadAll(zem2w / "PARMS.ZEM"));
    CompleteYearStarts(st);
    for (int steps = 1; steps <= 4 * kYearDays; ++steps) {
        IncreaseDate(st);
        if (st.weekShift == kWeekDays) return steps;
    }
    return 0;
}

std::string Zem(const std::string& args, const fs::path& zem2w) {
    return testing_support::RunZem(args + " --start " + (zem2w / "START.ZEM").string(),
                                   zem2w.parent_path().string())
        .out;
}

// The workstation for the kill test below (disabled: only that test runs it), in a process of
// its own, since a fork of this one would inherit the window system's threads half-way. It
// works on the workspace the test names through a link, says where its own directory is,
// starts, presses ADJUST DATE, sends a byte, presses INCREASE (which shifts the week), sends
// another byte and waits to be killed.
TEST(UpdateDays, DISABLED_WorkstationOfTheKillTest) {
    const char* target = std::getenv("ZEM_KILL_TEST_ZEM2W");
    const char* pipeText = std::getenv("ZEM_KILL_TEST_PIPE");
    if (target == nullptr || pipeText == nullptr) GTEST_SKIP() << "started by the kill test";
    const int out = std::atoi(pipeText);
    Harness h([&](const fs::path& zem2w) {
        fs::remove_all(zem2w);
        fs::create_directory_symlink(target, zem2w);
    });
    const std::string own = h.zem2w().parent_path().string() + "\n";
    (void)!::write(out, own.data(), own.size());
    h.Start();
    h.Click(kAdjustDate);
    (void)!::write(out, "g", 1);
    h.Click(UpdateDateScreen::kIncrease);
    (void)!::write(out, "d", 1);
    ::pause();
}

// Starts the workstation above on zem2w; returns its process id and the read end of its pipe.
pid_t StartWorkstation(const fs::path& zem2w, int* pipeIn) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setenv("ZEM_KILL_TEST_ZEM2W", zem2w.c_str(), 1);
        ::setenv("ZEM_KILL_TEST_PIPE", std::to_string(fds[1]).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        char exe[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=UpdateDays.DISABLED_WorkstationOfTheKillTest";
        char disabled[] = "--gtest_also_run_disabled_tests";
        char* argv[] = {exe, filter, disabled, nullptr};
        ::execv(exe, argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    *pipeIn = fds[0];
    return pid;
}

bool ReadByte(int fd, char want) {
    char c = 0;
    return ::read(fd, &c, 1) == 1 && c == want;
}

std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

// Every stock file of zem2w given a close of its own on every day of the ring, in the frame of
// the parameter file, so that a file moved or not shows.
void FillEveryDay(const fs::path& zem2w) {
    Store st;
    (void)ApplyParameterFile(st, testing_support::ReadAll(zem2w / "PARMS.ZEM"));
    CompleteYearStarts(st);
    int n = 0;
    for (const auto& e : fs::directory_iterator(zem2w / "DATA")) {
        StockRecord rec;
        MakeBlankRecord(st, rec, e.path().stem().string());
        ASSERT_TRUE(DecodeStockFile(testing_support::ReadAll(e.path()), FrameOf(st), rec));
        ++n;
        for (int d = 0; d < kDays; ++d) SetDay(rec, d, 100 * n + d, d);
        std::ofstream(e.path(), std::ios::binary)
            << EncodeStockFile(rec, st.sysYear, st.yearStart[2]);
    }
}

TEST(UpdateDays, KilledDuringAnIncreaseAcrossAWeekEndTheNextStartShowsOneDateWithItsFiles) {
    // The demo one step before a week shift, every day of it filled, as a copy for each run.
    Harness proto;
    const int steps = StepsToWeekShift(proto.zem2w());
    ASSERT_GT(steps, 1);
    Zem("date --step " + std::to_string(steps - 1), proto.zem2w());
    FillEveryDay(proto.zem2w());
    auto prepare = [&](const fs::path& d) {
        fs::remove_all(d);
        fs::copy(proto.zem2w(), d, fs::copy_options::recursive);
    };
    Harness oldRef(prepare), newRef(prepare);
    Zem("date --step 0", oldRef.zem2w());
    Zem("date --step 1", newRef.zem2w());
    const auto oldData = Data(oldRef.zem2w()), newData = Data(newRef.zem2w());
    const std::string oldDate = Zem("date --show", oldRef.zem2w());
    const std::string newDate = Zem("date --show", newRef.zem2w());
    ASSERT_NE(oldDate, newDate);

    // Runs the workstation on h's workspace; kills it killAfter after it began the INCREASE,
    // or, with took given, once the INCREASE is over, which took that long.
    auto run = [&](Harness& h, std::chrono::microseconds killAfter,
                   std::chrono::microseconds* took) {
        int in = -1;
        const pid_t pid = StartWorkstation(h.zem2w(), &in);
        ASSERT_GT(pid, 0);
        const std::string own = ReadLine(in);
        EXPECT_TRUE(ReadByte(in, 'g'));  // INCREASE comes next
        const auto begin = std::chrono::steady_clock::now();
        if (took != nullptr) {
            EXPECT_TRUE(ReadByte(in, 'd'));
            *took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - begin);
        } else {
            std::this_thread::sleep_for(killAfter);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(in);
        std::error_code ec;
        if (!own.empty()) fs::remove_all(own, ec);  // the killed workstation's own directory
    };
    std::chrono::microseconds took{};
    {
        Harness h(prepare);
        run(h, {}, &took);
        EXPECT_EQ(Data(h.zem2w()), newData);
    }
    constexpr int kKills = 24;
    int oldSeen = 0, newSeen = 0;
    for (int k = 0; k <= kKills; ++k) {
        Harness h(prepare);
        const auto delay = took * k / kKills;
        run(h, delay, nullptr);
        const std::string date = Zem("date --step 0", h.zem2w());  // the next start
        const auto data = Data(h.zem2w());
        const bool isOld = date == oldDate && data == oldData;
        const bool isNew = date == newDate && data == newData;
        EXPECT_TRUE(isOld || isNew)
            << "kill " << k << " after " << delay.count() << " us shows " << date;
        oldSeen += isOld ? 1 : 0;
        newSeen += isNew ? 1 : 0;
    }
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

}  // namespace
}  // namespace zem::test
