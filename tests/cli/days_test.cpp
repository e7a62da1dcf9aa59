// Days and dates through zem: the week shift moves every stock file not yet in the new frame,
// a day reached for the first time starts without data, a quote dated after the update day is
// refused, a damaged stock file is never written back, and a date change cut short between its
// journal and its date is completed by the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/access.h"
#include "store/calendar.h"
#include "store/datechange.h"
#include "store/parmfile.h"
#include "store/small_workspace.h"
#include "store/stockfile.h"
#include "store/workspace.h"
#include "update/datestep.h"
#include "zem_runner.h"
#include "support/demoworkspace.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using testing_support::RunZem;
using testing_support::TempDir;

Store DateOnDisk(const TempDir& dir) {
    Store st;
    (void)ApplyParameterFile(st, dir.Read("ZEM2W/PARMS.ZEM"));
    CompleteYearStarts(st);
    return st;
}

int StepsToWeekShift(Store st) {
    for (int steps = 1; steps <= 4 * kYearDays; ++steps) {
        IncreaseDate(st);
        if (st.weekShift == kWeekDays) return steps;
    }
    return 0;
}

StockRecord Read(const TempDir& dir, const std::string& sym, const StockFileFrame& frame) {
    StockRecord rec;
    MakeBlankRecord(Store{}, rec, sym);
    EXPECT_TRUE(DecodeStockFile(dir.Read("ZEM2W/DATA/" + sym + ".DAT"), frame, rec)) << sym;
    return rec;
}

// Every day of the ring has a close of its own: 100.00 + its position.
StockRecord Patterned(const std::string& sym) {
    StockRecord rec;
    MakeBlankRecord(Store{}, rec, sym);
    for (int d = 0; d < kDays; ++d) SetDay(rec, d, 10000 + d, d + 1);
    return rec;
}

// The lines of a file (CR LF ends), the name line's NUL kept.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", p);
        lines.push_back(bytes.substr(p, end - p));
        p = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The one-year form: lines "G".."K" holding positions 0..259, no frame line.
std::string OldForm(const StockRecord& rec, int year, int start) {
    std::vector<std::string> lines = Lines(EncodeStockFile(rec, year, start));
    std::vector<std::string> out = {lines[0], lines[1]};
    for (int k = 0; k < 5; ++k)
        out.push_back(char('G' + k) + lines[static_cast<size_t>(3 + k)].substr(1));
    return Joined(out);
}

std::string WithoutFrameLine(const StockRecord& rec, int year, int start) {
    std::vector<std::string> lines = Lines(EncodeStockFile(rec, year, start));
    lines.erase(lines.begin() + 2);
    return Joined(lines);
}

TEST(ZemDays, AWeekShiftMovesEveryFileNotYetInTheNewFrameWhateverItsFrameLine) {
    TempDir dir;
    const std::string start = testing_support::WriteSmallWorkspace(dir, 5);
    const int steps = StepsToWeekShift(DateOnDisk(dir));
    ASSERT_GT(steps, 1);
    ASSERT_EQ(
        RunZem("date --start " + start + " --step " + std::to_string(steps - 1), dir.Path()).status,
        0);
    Store before = DateOnDisk(dir);
    Store after = before;
    IncreaseDate(after);
    ASSERT_EQ(after.weekShift, kWeekDays);
    const StockFileFrame was = FrameOf(before), now = FrameOf(after);
    // S1 as the last write left it; S2 in the one-year form; S3 without a frame line; S4 in the
    // frame of two years before; S5 already in the new frame (a shift cut short wrote it).
    dir.Write("ZEM2W/DATA/S1.DAT", EncodeStockFile(Patterned("S1"), was.sysYear, was.yearStartCur));
    dir.Write("ZEM2W/DATA/S2.DAT", OldForm(Patterned("S2"), was.sysYear, was.yearStartCur));
    dir.Write("ZEM2W/DATA/S3.DAT",
              WithoutFrameLine(Patterned("S3"), was.sysYear, was.yearStartCur));
    dir.Write("ZEM2W/DATA/S4.DAT",
              EncodeStockFile(Patterned("S4"), YearPlus(was.sysYear, -2), was.yearStartCur + 7));
    const std::string inNewFrame = EncodeStockFile(Patterned("S5"), now.sysYear, now.yearStartCur);
    dir.Write("ZEM2W/DATA/S5.DAT", inNewFrame);
    std::vector<StockRecord> seen;
    for (int i = 1; i <= 4; ++i) seen.push_back(Read(dir, "S" + std::to_string(i), was));

    ASSERT_EQ(RunZem("date --start " + start + " --step 1", dir.Path()).status, 0);
    const Store stepped = DateOnDisk(dir);
    ASSERT_EQ(stepped.lastPos, now.lastPos);
    for (int i = 1; i <= 4; ++i) {
        const std::string sym = "S" + std::to_string(i);
        const std::string bytes = dir.Read("ZEM2W/DATA/" + sym + ".DAT");
        const std::string frameLine = {'C', char(now.sysYear + 32), char(now.yearStartCur + 32)};
        EXPECT_EQ(Lines(bytes)[2], frameLine) << sym;
        const StockRecord moved = Read(dir, sym, now);
        const StockRecord& old = seen[static_cast<size_t>(i - 1)];
        int wrong = 0;
        for (int d = 0; d < kDays; ++d) {
            const std::int32_t want = d == now.lastPos ? 0 : CloseOf(old, (d + kWeekDays) % kDays);
            wrong += CloseOf(moved, d) != want ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << sym;
    }
    EXPECT_EQ(dir.Read("ZEM2W/DATA/S5.DAT"), inNewFrame);
}

// ALVT's last day in the demo and the first day the demo's date has not reached.
struct DemoDays {
    TempDir dir;
    std::string start;
    DemoDays() {
        zem::test::CopyDemoWorkspace(dir.Path());
        start = dir.Path("ZEM2W/START.ZEM");
    }
    std::string Csv() {
        return RunZem("table --start " + start + " --table 1 --symbol ALVT --format csv",
                      dir.Path())
            .out;
    }
    // The row of a date in the table's CSV.
    std::string Row(const std::string& date) {
        const std::string csv = Csv();
        const std::size_t at = csv.find("," + date + ",");
        if (at == std::string::npos) return {};
        const std::size_t begin = csv.rfind('\n', at) + 1;
        return csv.substr(begin, csv.find('\n', at) - begin);
    }
    int Run(const std::string& args) {
        return RunZem(args + " --start " + start, dir.Path()).status;
    }
};

TEST(ZemDays, ANewDayStartsWithoutDataAndAFilledDayOutlivesSteppingBack) {
    DemoDays demo;
    ASSERT_EQ(demo.Run("date --step 1"), 0);
    EXPECT_EQ(demo.Row("12/14/26"), "506,12/14/26,,,");       // not the close of two years before
    EXPECT_EQ(demo.dir.Read("ZEM2W/PARMS.ZEM").size(), 25u);  // the two DOS-era records only
    std::string info = RunZem("info --start " + demo.start, demo.dir.Path()).out;
    EXPECT_NE(info.find("ALVT    ALVETRA SYSTEMS        48.20"), std::string::npos) << info;

    ASSERT_EQ(demo.Run("update --type daily --source dowjones --quiet"), 0);
    const std::string filled = demo.Row("12/14/26");
    EXPECT_EQ(filled.rfind("506,12/14/26,48.12,", 0), 0u) << filled;
    ASSERT_EQ(demo.Run("date --step -2"), 0);
    EXPECT_NE(demo.dir.Read("ZEM2W/PARMS.ZEM").find("z\x20\x22\r\n"), std::string::npos);
    ASSERT_EQ(demo.Run("date --step 2"), 0);
    EXPECT_EQ(demo.Row("12/14/26"), filled);
    EXPECT_EQ(demo.dir.Read("ZEM2W/PARMS.ZEM").size(), 25u);
    ASSERT_EQ(demo.Run("date --step 1"), 0);
    EXPECT_EQ(demo.Row("12/15/26"), "507,12/15/26,,,");
}

TEST(ZemDays, AQuoteDatedAfterTheUpdateDayIsRefusedAndTheDayKept) {
    DemoDays demo;
    const std::string before = demo.dir.Read("ZEM2W/DATA/ALVT.DAT");
    const auto run =
        RunZem("update --type daily --source dowjones --start " + demo.start, demo.dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("*** Symbol=ALVT    Quoted After Update Day : Step The Date First\n"),
              std::string::npos);
    EXPECT_NE(run.out.find(">>> End Of File:  Updates = 0/40,  Errors = 40\n"), std::string::npos);
    EXPECT_NE(run.out.find("Total Errors     = 40\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Not Updated"), std::string::npos);
    EXPECT_EQ(demo.dir.Read("ZEM2W/DATA/ALVT.DAT"), before);
    EXPECT_NE(demo.dir.Read("ZEM2W/LOG.ZEM").find("*** Symbol=ARGN    Quoted After Update Day"),
              std::string::npos);
}

TEST(ZemDays, ADamagedStockFileIsNeverWrittenBack) {
    DemoDays demo;
    const std::vector<std::string> lines = Lines(demo.dir.Read("ZEM2W/DATA/ALVT.DAT"));
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    std::vector<std::string> firstBecameK = {"K" + lines[0].substr(1), lines[1], lines[2]};
    std::vector<std::string> middleLost = lines;
    middleLost.erase(middleLost.begin() + 7);
    std::vector<std::string> repeated = lines;
    repeated.insert(repeated.begin() + 8, lines[7]);
    std::vector<std::string> swapped = lines;
    std::swap(swapped[5], swapped[6]);
    for (const Case& c :
         {Case{"first line became K", firstBecameK}, Case{"a middle line lost", middleLost},
          Case{"a line twice", repeated}, Case{"two lines swapped", swapped}}) {
        DemoDays d;
        const std::string damaged = Joined(c.lines);
        d.dir.Write("ZEM2W/DATA/ALVT.DAT", damaged);
        ASSERT_EQ(d.Run("date --step 1"), 0) << c.name;  // a new day is no reason to write it
        const auto run =
            RunZem("update --type daily --source dowjones --start " + d.start, d.dir.Path());
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.out.find("*** Stock File Damaged, Not Updated : \\ZEM2W\\DATA\\ALVT.DAT"),
                  std::string::npos)
            << c.name;
        EXPECT_EQ(d.dir.Read("ZEM2W/DATA/ALVT.DAT"), damaged) << c.name;
    }
}

// The files of a workspace that a date change touches: the stock files and the parameter file.
std::map<std::string, std::string> DateAndData(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path("ZEM2W/DATA")))
        files[e.path().filename().string()] = testing_support::ReadAll(e.path());
    files["PARMS.ZEM"] = dir.Read("ZEM2W/PARMS.ZEM");
    return files;
}

TEST(ZemDays, TheNextStartCompletesADateChangeCutShortAfterItsJournal) {
    TempDir done, cut;
    testing_support::WriteSmallWorkspace(done, 8);
    testing_support::WriteSmallWorkspace(cut, 8);
    Store st = DateOnDisk(cut);
    const int steps = StepsToWeekShift(st) + 3;
    DateChange change = BeginDateChange(st);
    for (int i = 0; i < steps; ++i) {
        IncreaseDate(st);
        NoteDateStep(st, change, true);
    }
    ASSERT_TRUE(ShiftsWeek(change));
    ASSERT_EQ(
        RunZem("date --step " + std::to_string(steps) + " --start " + done.Path("ZEM2W/START.ZEM"),
               done.Path())
            .status,
        0);
    // Killed after the journal and half of the stock files: the date is still the old one.
    cut.Write("ZEM2W/DATESTEP.ZEM", EncodeDateChange(change));
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "ZEM2W/DATA/S" + std::to_string(i) + ".DAT";
        cut.Write(name, done.Read(name));
    }
    // A reader already shows the new date; the next writer completes the change on disk.
    const std::string want =
        RunZem("date --show --start " + done.Path("ZEM2W/START.ZEM"), done.Path()).out;
    EXPECT_EQ(RunZem("date --show --start " + cut.Path("ZEM2W/START.ZEM"), cut.Path()).out, want);
    EXPECT_TRUE(fs::exists(cut.Path("ZEM2W/DATESTEP.ZEM")));
    const auto stepped =
        RunZem("date --step 0 --start " + cut.Path("ZEM2W/START.ZEM"), cut.Path());
    EXPECT_EQ(stepped.out, want);
    EXPECT_EQ(DateAndData(cut), DateAndData(done));
    EXPECT_FALSE(fs::exists(cut.Path("ZEM2W/DATESTEP.ZEM")));
    EXPECT_NE(cut.Read("ZEM2W/LOG.ZEM").find(">>> Interrupted Date Change Completed"),
              std::string::npos);
}

// An open that must write nothing sees the change completed, in memory only.
TEST(ZemDays, AnOpenThatWritesNothingSeesTheCutShortChangeCompletedInMemory) {
    TempDir done, cut;
    testing_support::WriteSmallWorkspace(done, 8);
    testing_support::WriteSmallWorkspace(cut, 8);
    Store st = DateOnDisk(cut);
    const int steps = StepsToWeekShift(st) + 3;
    DateChange change = BeginDateChange(st);
    for (int i = 0; i < steps; ++i) {
        IncreaseDate(st);
        NoteDateStep(st, change, true);
    }
    ASSERT_EQ(
        RunZem("date --step " + std::to_string(steps) + " --start " + done.Path("ZEM2W/START.ZEM"),
               done.Path())
            .status,
        0);
    cut.Write("ZEM2W/DATESTEP.ZEM", EncodeDateChange(change));
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "ZEM2W/DATA/S" + std::to_string(i) + ".DAT";
        cut.Write(name, done.Read(name));
    }
    const auto untouched = DateAndData(cut);
    auto open = [](const TempDir& dir, bool readOnly) {
        auto s = std::make_unique<Store>();
        WorkspaceOptions options;
        options.readOnly = readOnly;
        options.startList = dir.Path("ZEM2W/START.ZEM");
        EXPECT_TRUE(OpenWorkspace(*s, options).ok());
        return s;
    };
    const auto seen = open(cut, true);
    const auto want = open(done, false);
    EXPECT_EQ(seen->lastPos, want->lastPos);
    EXPECT_EQ(seen->yearStart, want->yearStart);
    for (int n = 1; n <= 8; ++n) {
        SelectSymbol(*seen, SelectMode::kLoad, n);
        const StockRecord a = *seen->curRecord;
        SelectSymbol(*want, SelectMode::kLoad, n);
        EXPECT_EQ(std::memcmp(a.closeWhole, want->curRecord->closeWhole, sizeof a.closeWhole), 0)
            << n;
        EXPECT_EQ(std::memcmp(a.volCents, want->curRecord->volCents, sizeof a.volCents), 0) << n;
    }
    EXPECT_EQ(DateAndData(cut), untouched);
    EXPECT_TRUE(fs::exists(cut.Path("ZEM2W/DATESTEP.ZEM")));
}

}  // namespace
}  // namespace zem
