// The daily entry screen on the demo workspace: typed closes and volumes reach exactly their
// symbols' stock files when the group is left, CANCEL drops them, refusals change nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/dialogs.h"
#include "harness.h"
#include "platform/controls.h"
#include "screens/dailyscreen.h"
#include "store/access.h"
#include "store/filesystem.h"
#include "store/log.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Casts whatever the registry holds under ScreenDaily to DailyScreen; every test below calls it
// only after clicking 107 has opened that screen.
DailyScreen& Daily(Program& p) { return *static_cast<DailyScreen*>(p.screens.Find(ScreenDaily)); }

// Takes a snapshot of every file in the workspace's DATA directory, mapping each name to its full
// contents, so two snapshots compare equal only if no byte was written.
std::map<std::string, std::string> DataFiles(Harness& h) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(h.zem2w() / "DATA"))
        files[e.path().filename().string()] = h.ReadFile("DATA/" + e.path().filename().string());
    return files;
}

// Lists the names that are new in after or whose bytes differ, in the map's name order; a file
// removed since before is not reported.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes) names.push_back(name);
    return names;
}

// Three entries stepped with ">" and closed with OK, starting on the first symbol's row.
void TypeThree(Harness& h) {
    // Each Expect queues the scripted steps for the next StdValue dialog, with price in field 15
    // and volume in field 16. "000020.00" is read as 2000 hundredths. The third entry goes beyond
    // what the first test reads back from the file: 99999.99 is 9999999 on screen but 999999
    // stored, and volume 12345678 is stored as 9999999.
    h.ui.Expect("StdValue", {DialogStep::Type(15, "12.34"), DialogStep::Type(16, "5600"),
                             DialogStep::Click(kIdStepForward)});
    h.ui.Expect("StdValue", {DialogStep::Type(15, "000020.00"), DialogStep::Type(16, "123"),
                             DialogStep::Click(kIdStepForward)});
    h.ui.Expect("StdValue", {DialogStep::Type(15, "99999.99"), DialogStep::Type(16, "12345678"),
                             DialogStep::Ok()});
    // MODIFY VALUE opens the dialogs in turn: each ">" moves on to the next symbol's row and opens
    // another dialog, and OK ends the loop.
    h.Click(DailyScreen::kModifyValue);
}

// The line of symbol n in zem info's listing ("   1 ALVT    name   close   volume").
std::string InfoLine(Harness& h, int n) {
#ifdef ZEM_EXE
    // Runs the program's info command on this workspace's START.ZEM and keeps stdout only.
    const std::string cmd = std::string(ZEM_EXE) + " info --start '" +
                            (h.zem2w() / "START.ZEM").string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, pipe)) out += buf;
        pclose(pipe);
    }
    std::istringstream lines(out);
    // Numbers are right-aligned, so n=1 gives "   1 " and n=12 gives "  12 "; the line must start
    // with this prefix.
    const std::string prefix = (n < 10 ? "   " : "  ") + std::to_string(n) + " ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line;
#else
    (void)h;
    (void)n;
#endif
    // Returns empty when ZEM_EXE is undefined, when popen fails, or when no line matches.
    return {};
}

// A disk file system whose atomic write reports failure while fail is set and otherwise passes the
// write to DiskFileSystem.
class FailingWrites : public DiskFileSystem {
  public:
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
        if (fail) return false;
        return DiskFileSystem::WriteFileAtomic(path, bytes);
    }
    // Starts true, so the first write after it is installed fails.
    bool fail = true;
};

TEST(DailyScreen, TypedValuesReachExactlyThoseStockFilesOnExit) {
    Harness h;
    Program& p = h.Start();
    const auto before = DataFiles(h);
    h.Click(107);  // DAILY DATA
    ASSERT_EQ(p.app.screenId, ScreenDaily);
    // Rows 0 to 2 are the table's frame and heading, so row 3 is the first symbol's.
    EXPECT_EQ(Daily(p).currentRow(), 3);
    EXPECT_EQ(h.FocusId(), DailyScreen::kList);
    TypeThree(h);
    // Three dialogs, one per entry, and no message box, which means no entry was refused.
    ASSERT_EQ(h.ui.dialogs.size(), 3u);
    EXPECT_TRUE(h.ui.boxes.empty());
    // The second dialog is labelled for symbol 2, so ">" moved the entry on.
    EXPECT_EQ(h.ui.dialogs[1].textsAtInit[13].substr(0, 14), "Symbol 0002 : ");
    // Entry 2 belongs to the third symbol: 99999.99 in hundredths is 9999999.
    EXPECT_EQ(Daily(p).EntryClose(2), 9999999);
    EXPECT_EQ(DataFiles(h), before);  // nothing is written before the group is left
    h.Shot("daily_screen");
    h.Click(DailyScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(p.store.dataChanged, 0);
    // Exactly three files change, one for each symbol that was typed.
    EXPECT_EQ(Changed(before, DataFiles(h)).size(), 3u);
#ifdef ZEM_EXE
    const std::string info = InfoLine(h, 1);
    EXPECT_NE(info.find(" 12.34 "), std::string::npos) << info;
    EXPECT_EQ(info.substr(info.size() - 5), " 5600") << info;
    // The third symbol reads back as 9999.99, not the 99999.99 that was typed.
    EXPECT_NE(InfoLine(h, 3).find(" 9999.99 "), std::string::npos) << InfoLine(h, 3);
#endif

    // The reopened program loads everything from disk, so these values prove that the writes
    // happened. lastPos is the day the entries went to.
    Program& again = h.Reopen();
    h.Start();
    const int last = again.store.lastPos;
    // Expected values in hundredths: 12.34 is 1234 and 000020.00 is 2000. The third symbol's
    // values are the stored ones, not the typed ones.
    const std::int32_t closes[] = {1234, 2000, 999999}, volumes[] = {5600, 123, 9999999};
    for (int n = 1; n <= 3; ++n) {
        SelectSymbol(again.store, SelectMode::kLoad, n);
        EXPECT_EQ(CloseOf(*again.store.curRecord, last), closes[n - 1]) << n;
        EXPECT_EQ(VolumeOf(*again.store.curRecord, last), volumes[n - 1]) << n;
    }
}

// From the analysis screen to a typed close and back, by keys only.
TEST(DailyScreen, KeyboardAloneFromTheAnalysisScreenAndBack) {
    Harness h;
    Program& p = h.Start();
    const auto before = DataFiles(h);
    // Focus starts on the table list (100); Tab goes to 106 and Down to 107.
    p.window.SetFocusTo(100);  // the table list, where the analysis screen starts
    h.Key(Qt::Key_Tab);
    ASSERT_EQ(h.FocusId(), 106);
    h.Key(Qt::Key_Down);
    ASSERT_EQ(h.FocusId(), 107);  // DAILY DATA
    h.Key(Qt::Key_Return);
    ASSERT_EQ(p.app.screenId, ScreenDaily);
    ASSERT_EQ(h.FocusId(), DailyScreen::kList);
    // Down moves from row 3 to row 4.
    h.Key(Qt::Key_Down);
    EXPECT_EQ(Daily(p).currentRow(), 4);  // the second symbol
    h.Key(Qt::Key_Tab);
    ASSERT_NE(h.FocusId(), DailyScreen::kList);
    while (h.FocusId() != DailyScreen::kModifyValue) h.Key(Qt::Key_Down);
    // Return inside the dialog ends it after a single entry.
    h.ui.Expect("StdValue", {DialogStep::Type(15, "77.70"), DialogStep::Type(16, "4321"),
                             DialogStep::Key(Qt::Key_Return)});
    // Space presses the focused MODIFY VALUE button.
    h.Key(Qt::Key_Space, " ");
    ASSERT_EQ(h.ui.dialogs.size(), 1u);
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[13].substr(0, 14), "Symbol 0002 : ");
    // The "x" key acts as EXIT and takes the screen back to the analysis screen.
    h.Key(Qt::Key_X, "x");
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    // Only the second symbol's stock file changes.
    EXPECT_EQ(Changed(before, DataFiles(h)), std::vector<std::string>{"ARGN.DAT"});
    SelectSymbol(p.store, SelectMode::kLoad, 2);
    // 77.70 is 7770 hundredths.
    EXPECT_EQ(CloseOf(*p.store.curRecord, p.store.lastPos), 7770);
    EXPECT_EQ(VolumeOf(*p.store.curRecord, p.store.lastPos), 4321);
}

TEST(DailyScreen, CancelDropsTheEntriesAndWritesNothing) {
    Harness h;
    Program& p = h.Start();
    const auto before = DataFiles(h);
    // Reads symbol 1's stored close on the last day before anything is typed.
    SelectSymbol(p.store, SelectMode::kLoad, 1);
    const std::int32_t close = CloseOf(*p.store.curRecord, p.store.lastPos);
    p.store.currentSymbol = 1;
    h.Click(107);
    TypeThree(h);
    // CANCEL goes back to the analysis screen without writing the three pending entries.
    h.Click(DailyScreen::kCancel);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(DataFiles(h), before);
    SelectSymbol(p.store, SelectMode::kLoad, 1);
    EXPECT_EQ(CloseOf(*p.store.curRecord, p.store.lastPos), close);
    // Entering again shows the stored values, not the dropped ones.
    h.Click(107);
    // Re-entering the screen reloads entry 0 from disk, so it shows the stored close.
    EXPECT_EQ(Daily(p).EntryClose(0), close);
}

TEST(DailyScreen, RowTextsKeysAndTheFirstGroupMessage) {
    Harness h;
    Program& p = h.Start();
    h.Click(107);
    DailyScreen& d = Daily(p);
    // Row stockCount+3 comes just after the last symbol's row and is blank.
    EXPECT_EQ(d.RowText(0), "*--------*-------------*------------*");
    EXPECT_EQ(d.RowText(1), "| SYMBOL |    PRICE    |   VOLUME   |");
    EXPECT_EQ(d.RowText(p.store.stockCount + 3), "|        |             |            |");
    h.ui.Expect("StdValue",
                {DialogStep::Type(15, "12.34"), DialogStep::Type(16, "5600"), DialogStep::Ok()});
    h.Click(DailyScreen::kModifyValue);
    SelectSymbol(p.store, SelectMode::kLoad, 1);
    // The symbol field holds 7 characters padded with spaces. It is cut at the first space and
    // kept to at most 5 characters; with no space, npos makes the min pick 5. The result is placed
    // from column 3.
    std::string sym(p.store.curRecord->symbol, 7);
    sym = sym.substr(0, std::min<size_t>(sym.find(' '), 5));
    std::string want = "|        |      12.34  |      5600  |";
    want.replace(3, sym.size(), sym);
    EXPECT_EQ(d.RowText(3), want);

    struct Case {
        int key;
        int row;
    };
    // End lands on the row after the last symbol's, but never beyond 522.
    const int end = std::min(p.store.stockCount + 3, 522);
    // The keys share one position in turn, starting from row 3: PageDown gives 13, Up gives 12,
    // End gives end, Home gives 0, PageUp stays at 0, and Down gives 1.
    for (const Case& c : {Case{Qt::Key_PageDown, 13}, Case{Qt::Key_Up, 12}, Case{Qt::Key_End, end},
                          Case{Qt::Key_Home, 0}, Case{Qt::Key_PageUp, 0}, Case{Qt::Key_Down, 1}}) {
        p.window.SetFocusTo(DailyScreen::kList);
        h.Key(c.key);
        EXPECT_EQ(d.currentRow(), c.row) << c.key;
        // The list control's own selection must match the screen's row.
        EXPECT_EQ(p.window.List(DailyScreen::kList)->GetCurSel(), c.row);
    }
    // Fewer than 520 symbols: the pending entry is written, the group stays, and a word says so.
    const auto before = DataFiles(h);
    // With every symbol in group 0, NEXT GROUP writes symbol 1's pending entry, shows the message
    // and keeps groupFirst at 0.
    h.Click(DailyScreen::kNextGroup);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "All Stocks Are In First Group");
    EXPECT_EQ(Changed(before, DataFiles(h)).size(), 1u);
    EXPECT_EQ(p.store.groupFirst, 0);
}

TEST(DailyScreen, UnreadableEntriesAreRefusedAndChangeNothing) {
    // Each case starts a fresh workspace. A letter or a second dot in the price is refused as a
    // price; a fraction or a minus sign in the volume is refused as a volume.
    for (const auto& [price, volume, message] :
         {std::tuple{"12x4", "100", "Invalid Price"}, std::tuple{"1.2.3", "100", "Invalid Price"},
          std::tuple{"12.00", "1.5", "Invalid Volume"},
          std::tuple{"12.00", "-7", "Invalid Volume"}}) {
        Harness h;
        Program& p = h.Start();
        const auto before = DataFiles(h);
        h.Click(107);
        const std::int32_t close = Daily(p).EntryClose(0);
        h.ui.Expect("StdValue", {DialogStep::Type(15, price), DialogStep::Type(16, volume),
                                 DialogStep::Click(kIdStepForward)});
        h.Click(DailyScreen::kModifyValue);
        ASSERT_EQ(h.ui.boxes.size(), 1u) << price << " " << volume;
        EXPECT_EQ(h.ui.boxes[0].text, message);
        // Without the refusal, the ">" step would have opened a second dialog.
        EXPECT_EQ(h.ui.dialogs.size(), 1u);  // the loop stops at the refusal
        EXPECT_EQ(Daily(p).EntryClose(0), close);
        // No pending change is left, so the EXIT below has nothing to write.
        EXPECT_FALSE(Daily(p).EntryChanged(0));
        h.Click(DailyScreen::kExit);
        EXPECT_EQ(DataFiles(h), before);
    }
}

TEST(DailyScreen, ReadOnlyDataRefusesModifyButLogs) {
    Harness h;
    Program& p = h.Start();
    h.Click(107);
    // In mode kModeT, MODIFY VALUE shows a refusal and opens no dialog. Under kModeR, LOG TO DISK
    // still works and stays on the screen.
    p.store.dataMode = kModeT;
    h.Click(DailyScreen::kModifyValue);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, "Data Modification Not Available");
    EXPECT_TRUE(h.ui.dialogs.empty());
    p.store.dataMode = kModeR;
    h.Click(DailyScreen::kLogToDisk);
    ASSERT_EQ(h.ui.boxes.size(), 2u);
    EXPECT_EQ(h.ui.boxes[1].text, "Daily Data Logged To Disk Log File");
    const std::string log = h.ReadFile("LOG.ZEM");
    // The log gets a CRLF-separated block that starts with a heading line and a dashed rule.
    EXPECT_NE(log.find("\r\n\r\nSYMBOL      VOLUME     CLOSE  COMPANY NAME       \r\n------"),
              std::string::npos);
    EXPECT_EQ(p.app.screenId, ScreenDaily);
}

// A stock file that cannot be written keeps the entry and the group; nothing typed is lost.
TEST(DailyScreen, AFailedWriteKeepsTheEntriesAndStays) {
    Harness h;
    Program& p = h.Start();
    h.Click(107);
    h.ui.Expect("StdValue",
                {DialogStep::Type(15, "33.33"), DialogStep::Type(16, "42"), DialogStep::Ok()});
    h.Click(DailyScreen::kModifyValue);
    // Installed after typing, so only the write made on exit fails.
    FailingWrites failing;
    p.store.fs = &failing;
    // The snapshot is taken after typing; the first test shows that typing alone writes nothing.
    const auto before = DataFiles(h);
    h.Click(DailyScreen::kExit);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    // The message is this prefix followed by the stock file's name.
    EXPECT_EQ(h.ui.boxes[0].text.rfind("Write Failed For Stock File : ", 0), 0u)
        << h.ui.boxes[0].text;
    EXPECT_EQ(p.app.screenId, ScreenDaily);
    EXPECT_TRUE(Daily(p).EntryChanged(0));
    // 33.33 is 3333 hundredths, still pending.
    EXPECT_EQ(Daily(p).EntryClose(0), 3333);
    EXPECT_EQ(DataFiles(h), before);
    // The same entry is written on the second EXIT.
    failing.fail = false;
    h.Click(DailyScreen::kExit);
    EXPECT_EQ(p.app.screenId, ScreenAnalysis);
    EXPECT_EQ(Changed(before, DataFiles(h)).size(), 1u);
    // Cleared while failing is still alive, because the local is destroyed before h.
    p.store.fs = nullptr;
}

}  // namespace
}  // namespace zem::test
