// The historical data screen on the demo workspace: single-day corrections, splits and
// distributions on the older days, on screen and on disk; saturation; refusals; CANCEL.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/dialogs.h"
#include "harness.h"
#include "platform/controls.h"
#include "screens/historyscreen.h"
#include "store/access.h"
#include "store/calendar.h"
#include "store/filesystem.h"
#include "store/records.h"

namespace zem::test {
namespace {

// Find returns the registered screen; the cast relies on ScreenHistory being a HistoryScreen.
HistoryScreen& History(Program& p) {
    return *static_cast<HistoryScreen*>(p.screens.Find(ScreenHistory));
}

// closes and volumes run in parallel, one entry per day position, kDays of each.
struct Days {
    std::vector<std::int32_t> closes, volumes;
};

// The symbol's 520 days, oldest first, as its record holds them.
Days RecordDays(Program& p, int symbol) {
    // Loading points curRecord at the symbol. Each position goes through DayIndexOfRow, so index r
    // matches the screen's Close(r) and Volume(r).
    SelectSymbol(p.store, SelectMode::kLoad, symbol);
    Days d;
    for (int r = 0; r < kDays; ++r) {
        d.closes.push_back(CloseOf(*p.store.curRecord, DayIndexOfRow(p.store, r)));
        d.volumes.push_back(VolumeOf(*p.store.curRecord, DayIndexOfRow(p.store, r)));
    }
    return d;
}

// The symbol's days as the files give them to a new run of the program.
Days DaysAfterRestart(Harness& h, int symbol) {
    // Reopen discards the Program, so these values come only from what was written to the files.
    Program& again = h.Reopen();
    h.Start();
    return RecordDays(again, symbol);
}

// Reads the screen's own per-day values, indexed by day position and not by list row.
Days ScreenDays(Program& p) {
    Days d;
    for (int r = 0; r < kDays; ++r) {
        d.closes.push_back(History(p).Close(r));
        d.volumes.push_back(History(p).Volume(r));
    }
    return d;
}

// Opens the history of symbol 1 with the given position (0 = oldest day) selected.
void OpenAt(Harness& h, int position) {
    h.p().store.currentSymbol = 1;
    h.Click(106);  // HISTORICAL DATA
    ASSERT_EQ(h.p().app.screenId, ScreenHistory);
    // Three heading rows come before day 0 in the list, so position 400 is list row 403.
    h.ListClick(HistoryScreen::kList, position + 3);
    ASSERT_EQ(History(h.p()).currentRow(), position + 3);
}

class FailingWrites : public DiskFileSystem {
  public:
    // Every atomic write reports failure; everything else still goes to the real disk.
    bool WriteFileAtomic(const std::string&, std::string_view) override { return false; }
};

TEST(HistoryScreen, TwoForOneSplitHalvesOlderClosesDoublesVolumesOnScreenAndOnDisk) {
    Harness h;
    Program& p = h.Start();
    const Days before = RecordDays(p, 1);
    const int splitAt = 400;  // the day before the split: it and every older day change
    OpenAt(h, splitAt);
    h.Shot("history_screen");
    // The script answers the next StkSplit dialog with OK, accepting the offered 02 for 01 checked
    // below.
    h.ui.Expect("StkSplit", {DialogStep::Ok()});  // the offered 2 for 1
    h.Click(HistoryScreen::kSplit);
    // The streamed boxes[0] is only read when the assertion fails, and then at least one box
    // exists.
    ASSERT_TRUE(h.ui.boxes.empty()) << h.ui.boxes[0].text;
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[15], "02");
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[16], "01");
    const Days shown = ScreenDays(p);
    // Integer halving: a close of 1235 on or before position 400 becomes 617, and its volume
    // doubles. Newer days keep theirs.
    for (int r = 0; r < kDays; ++r) {
        const bool older = r <= splitAt;
        EXPECT_EQ(shown.closes[r], older ? before.closes[r] / 2 : before.closes[r]) << r;
        EXPECT_EQ(shown.volumes[r], older ? before.volumes[r] * 2 : before.volumes[r]) << r;
    }
    // Leaving by Exit writes the record, so the restarted program must read the same days.
    h.Click(HistoryScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    const Days after = DaysAfterRestart(h, 1);
    EXPECT_EQ(after.closes, shown.closes);
    EXPECT_EQ(after.volumes, shown.volumes);
}

TEST(HistoryScreen, DistributionLowersOlderClosesDownToZeroAndKeepsVolumes) {
    Harness h;
    Program& p = h.Start();
    const Days before = RecordDays(p, 1);
    OpenAt(h, 100);
    // Replaces the offered 5.00 with 1.50, so 150 is taken off each close.
    h.ui.Expect("StkDist", {DialogStep::Type(15, "000001.50"), DialogStep::Ok()});
    h.Click(HistoryScreen::kDistribution);
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[15], "000005.00");
    const Days shown = ScreenDays(p);
    for (int r = 0; r < kDays; ++r) {
        // Closes never go negative: a close of 120 becomes 0, not -30.
        const std::int32_t want = r <= 100 ? std::max(before.closes[r] - 150, 0) : before.closes[r];
        EXPECT_EQ(shown.closes[r], want) << r;
    }
    EXPECT_EQ(shown.volumes, before.volumes);
    h.Click(HistoryScreen::kNextSymbol);  // leaving the symbol writes it
    EXPECT_EQ(p.store.currentSymbol, 2);
    // Reloading symbol 1 after the move to symbol 2 shows the record already holds the edits.
    EXPECT_EQ(RecordDays(p, 1).closes, shown.closes);
    h.Click(HistoryScreen::kExit);
    const Days after = DaysAfterRestart(h, 1);
    EXPECT_EQ(after.closes, shown.closes);
    EXPECT_EQ(after.volumes, before.volumes);
}

// From the analysis screen to a split and back, by keys only.
TEST(HistoryScreen, KeyboardAloneFromTheAnalysisScreenAndBack) {
    Harness h;
    Program& p = h.Start();
    const Days before = RecordDays(p, 1);
    p.store.currentSymbol = 1;
    // Assumes that Tab from control 100 reaches HISTORICAL DATA, as the next assertion checks.
    p.window.SetFocusTo(100);
    h.Key(Qt::Key_Tab);
    ASSERT_EQ(h.FocusId(), 106);  // HISTORICAL DATA
    h.Key(Qt::Key_Return);
    ASSERT_EQ(p.app.screenId, ScreenHistory);
    ASSERT_EQ(h.FocusId(), HistoryScreen::kList);
    const int row = History(p).currentRow();
    // Two PageDowns and one Down make 21 rows, which implies a page of 10 rows.
    h.Key(Qt::Key_PageDown);
    h.Key(Qt::Key_PageDown);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(History(p).currentRow(), row + 21);
    // Subtracting the three heading rows turns the list row into the day position the split ends
    // at.
    const int splitAt = History(p).currentRow() - 3;
    h.Key(Qt::Key_Tab);
    ASSERT_NE(h.FocusId(), HistoryScreen::kList);
    // Down moves the focus between the buttons; eight tries bound the search for SPLIT.
    for (int i = 0; i < 8 && h.FocusId() != HistoryScreen::kSplit; ++i) h.Key(Qt::Key_Down);
    ASSERT_EQ(h.FocusId(), HistoryScreen::kSplit);
    h.ui.Expect("StkSplit", {DialogStep::Key(Qt::Key_Return)});  // the offered 2 for 1
    h.Key(Qt::Key_Return);
    ASSERT_EQ(h.ui.dialogs.size(), 1u);
    // The x key leaves for the analysis screen, and the check after the restart shows the split
    // was written on the way.
    h.Key(Qt::Key_X, "x");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    const Days after = DaysAfterRestart(h, 1);
    for (int r = 0; r < kDays; ++r) {
        const bool older = r <= splitAt;
        EXPECT_EQ(after.closes[r], older ? before.closes[r] / 2 : before.closes[r]) << r;
    }
}

TEST(HistoryScreen, ModifyValueStepsRowsAndCancelDropsEverything) {
    Harness h;
    Program& p = h.Start();
    // The file name comes from the seven-character symbol field cut at its first blank. For
    // example, "ALVT   " gives DATA/ALVT.DAT.
    const std::string file = "DATA/" + [&] {
        SelectSymbol(p.store, SelectMode::kLoad, 1);
        std::string s(p.store.curRecord->symbol, 7);
        return s.substr(0, s.find(' '));
    }() + ".DAT";
    // The raw bytes are kept so that CANCEL can be shown to leave the file untouched.
    const std::string bytes = h.ReadFile(file);
    OpenAt(h, 519);
    // The first dialog edits day 519, and STEP BACK then opens a second one for day 518, which
    // takes 20.00 and OK.
    h.ui.Expect("StkValue", {DialogStep::Type(15, "12.5"), DialogStep::Type(16, "77"),
                             DialogStep::Click(kIdStepBack)});
    h.ui.Expect("StkValue", {DialogStep::Type(15, "000020.00"), DialogStep::Ok()});
    h.Click(HistoryScreen::kModifyValue);
    ASSERT_EQ(h.ui.dialogs.size(), 2u);
    EXPECT_NE(h.ui.dialogs[0].textsAtInit[13].find("(Day "), std::string::npos);
    EXPECT_EQ(History(p).Close(519), 125);  // 12.5 reads as 1.25
    EXPECT_EQ(History(p).Volume(519), 77);
    EXPECT_EQ(History(p).Close(518), 2000);
    // List row 521 is day position 518; its characters 20 to 31 hold the price column.
    EXPECT_EQ(History(p).RowText(521).substr(20, 12), "    20.00  |");
    h.Click(HistoryScreen::kCancel);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(h.ReadFile(file), bytes);
}

// A split that would push volumes past 9999999 saturates there, says so in the log and never
// wraps; a refused split or distribution changes nothing.
TEST(HistoryScreen, SaturatedSplitIsLoggedAndBadEntriesAreRefused) {
    Harness h;
    Program& p = h.Start();
    const Days before = RecordDays(p, 1);
    OpenAt(h, 519);
    // A zero, a letter and a blank numerator must each be refused with the same message.
    for (const auto& [a, b] : {std::pair{"0", "1"}, std::pair{"2x", "1"}, std::pair{"  ", "1"}}) {
        h.ui.Expect("StkSplit",
                    {DialogStep::Type(15, a), DialogStep::Type(16, b), DialogStep::Ok()});
        h.Click(HistoryScreen::kSplit);
        EXPECT_EQ(h.ui.boxes.back().text, "Invalid Split") << a;
    }
    // A comma as the decimal mark is refused too. None of the refusals may change a close.
    h.ui.Expect("StkDist", {DialogStep::Type(15, "5,00"), DialogStep::Ok()});
    h.Click(HistoryScreen::kDistribution);
    EXPECT_EQ(h.ui.boxes.back().text, "Invalid Distribution");
    EXPECT_EQ(ScreenDays(p).closes, before.closes);

    h.ui.Expect("StkSplit",
                {DialogStep::Type(15, "99"), DialogStep::Type(16, "1"), DialogStep::Ok()});
    h.Click(HistoryScreen::kSplit);
    const Days shown = ScreenDays(p);
    int capped = 0;
    for (int r = 0; r < kDays; ++r) {
        // The product is taken in 64 bits so that a volume times 99 cannot overflow. For example,
        // 200000 × 99 = 19800000 is shown as 9999999.
        const std::int64_t want = std::int64_t{before.volumes[r]} * 99;
        EXPECT_EQ(shown.volumes[r], std::min<std::int64_t>(want, 9999999)) << r;
        EXPECT_EQ(shown.closes[r], before.closes[r] / 99) << r;
        capped += want > 9999999;
    }
    // At least one day must hit the cap, or the saturation path would go untested.
    ASSERT_GT(capped, 0);
    EXPECT_NE(h.ReadFile("LOG.ZEM").find("*** Split Of "), std::string::npos);
    h.Click(HistoryScreen::kExit);
    // Exit writes, and the reloaded record matches what the screen showed.
    const Days stored = RecordDays(p, 1);
    EXPECT_EQ(stored.closes, shown.closes);
    EXPECT_EQ(stored.volumes, shown.volumes);
}

TEST(HistoryScreen, AFailedWriteKeepsTheEditsAndTheSymbol) {
    Harness h;
    Program& p = h.Start();
    OpenAt(h, 10);
    h.ui.Expect("StkDist", {DialogStep::Ok()});
    h.Click(HistoryScreen::kDistribution);
    const Days edited = ScreenDays(p);
    FailingWrites failing;
    // Writes through store.fs now fail, so leaving the symbol has to be refused.
    p.store.fs = &failing;
    h.Click(HistoryScreen::kNextSymbol);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text.rfind("Write Failed For Stock File : ", 0), 0u);
    // The failed write keeps symbol 1 and the edited closes on screen, so nothing is lost.
    EXPECT_EQ(p.store.currentSymbol, 1);
    EXPECT_EQ(ScreenDays(p).closes, edited.closes);
    // Exit is refused in the same way while writes fail, and the screen stays.
    h.Click(HistoryScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenHistory);
    // With fs cleared, the next Exit writes and reaches the analysis screen, and the record holds
    // the edits.
    p.store.fs = nullptr;
    h.Click(HistoryScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(RecordDays(p, 1).closes, edited.closes);
}

TEST(HistoryScreen, KeysMenuAndReadOnlyData) {
    Harness h;
    Program& p = h.Start();
    OpenAt(h, 0);
    HistoryScreen& s = History(p);
    EXPECT_EQ(p.window.Menu() != nullptr, true);
    struct Case {
        int key;
        int row;
    };
    // Starting at row 3: PageDown goes to 13, End to 522 (the last of 520 days plus three
    // headings), Down stays at 522, PageUp goes to 512, Home to 0, and Up stays at 0.
    for (const Case& c :
         {Case{Qt::Key_PageDown, 13}, Case{Qt::Key_End, 522}, Case{Qt::Key_Down, 522},
          Case{Qt::Key_PageUp, 512}, Case{Qt::Key_Home, 0}, Case{Qt::Key_Up, 0}}) {
        p.window.SetFocusTo(HistoryScreen::kList);
        h.Key(c.key);
        EXPECT_EQ(s.currentRow(), c.row) << c.key;
    }
    // The bottom command also sets listAtEnd, which makes the next opening start at row 522.
    h.Command(HistoryScreen::kMenuBottom);
    EXPECT_EQ(s.listAtEnd, 1);
    EXPECT_EQ(s.currentRow(), 522);
    h.Command(HistoryScreen::kMenuExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    h.Click(106);
    EXPECT_EQ(s.currentRow(), 522);  // the list opens at the update day from now on

    // In kModeT each editing button shows the refusal box and opens no dialog; kModeR restores
    // editing.
    p.store.dataMode = kModeT;
    for (int id :
         {HistoryScreen::kModifyValue, HistoryScreen::kSplit, HistoryScreen::kDistribution}) {
        h.Click(id);
        EXPECT_EQ(h.ui.boxes.back().text, "Data Modification Not Available");
    }
    EXPECT_TRUE(h.ui.dialogs.empty());
    p.store.dataMode = kModeR;
    h.Click(HistoryScreen::kLogToDisk);
    EXPECT_EQ(h.ui.boxes.back().text, "Historical Data Logged To Disk Log File");
    EXPECT_NE(h.ReadFile("LOG.ZEM").find(" DAY    DATE       PRICE     VOLUME "),
              std::string::npos);
}

// The menu's Import CSV: a file dialog, the import of `zem import` for the current symbol, the
// rows read again, and the report in a message box. A cancelled dialog changes nothing.
TEST(HistoryScreen, ImportCsvFromTheMenu) {
    Harness h;
    Program& p = h.Start();
    OpenAt(h, 0);
    const Days before = ScreenDays(p);
    // With no file chosen, the dialog is recorded but no import runs and no box appears.
    h.Command(HistoryScreen::kMenuImportCsv);  // no file chosen
    ASSERT_EQ(h.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(h.ui.fileDialogs.back(), "Import CSV File");
    EXPECT_TRUE(h.ui.boxes.empty());

    const std::filesystem::path csv = h.zem2w().parent_path() / "download.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        // The rows are out of date order, one falls on a Saturday and one has no volume. The
        // expectations place 12-11 on the last day and 12-10 on the one before it.
        out << "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
               "2026-12-11,1,1,1,50.25,50.25,123456789\r\n"
               "2026-12-12,1,1,1,60.00,60.00,1\r\n"  // a Saturday
               "2026-12-10,1,1,1,49.75,49.75,\r\n";
    }
    h.ui.ChooseFile(csv.string());
    h.Command(HistoryScreen::kMenuImportCsv);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes.back().text,
              "ALVT: 2 days stored, 1 row skipped, 1 without a volume (stored as 0)\n\n" +
                  csv.string() + " line 3: date \"2026-12-12\" is not a trading day; row skipped");
    EXPECT_EQ(p.app.screenId, ScreenHistory);
    Days expected = before;
    expected.closes[kDays - 1] = 5025;
    // The stored volume for the 123456789 in the file is the 1234567 expected here.
    expected.volumes[kDays - 1] = 1234567;
    expected.closes[kDays - 2] = 4975;
    expected.volumes[kDays - 2] = 0;
    const Days shown = ScreenDays(p);
    EXPECT_EQ(shown.closes, expected.closes);
    EXPECT_EQ(shown.volumes, expected.volumes);

    // A stock file that cannot be written keeps its days, on screen too, and the box says so.
    {
        std::ofstream out(csv, std::ios::binary | std::ios::trunc);
        out << "Date,Close,Volume\n2026-12-11,77.77,100\n";
    }
    FailingWrites failing;
    p.store.fs = &failing;
    // The second import reports one day stored but a failed write, and the closes on screen keep
    // the first import's values.
    h.ui.ChooseFile(csv.string());
    h.Command(HistoryScreen::kMenuImportCsv);
    // Clearing fs straight after the command restores writing for the restart below.
    p.store.fs = nullptr;
    ASSERT_EQ(h.ui.boxes.size(), 2u);
    EXPECT_EQ(h.ui.boxes.back().text,
              "ALVT: 1 day stored, 0 rows skipped\n\n"
              "a stock file was damaged or could not be written; the log file names it");
    EXPECT_EQ(ScreenDays(p).closes, expected.closes);

    // After the restart, the disk holds the first import and not the failed 77.77.
    const Days onDisk = DaysAfterRestart(h, 1);
    EXPECT_EQ(onDisk.closes, expected.closes);
    EXPECT_EQ(onDisk.volumes, expected.volumes);
}

}  // namespace
}  // namespace zem::test
