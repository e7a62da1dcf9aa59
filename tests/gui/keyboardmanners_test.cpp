// What a user driving the program by keyboard alone relies on: the arrows select in a group of
// radio buttons, the current row stays marked while the buttons have the focus, the split and
// the distribution name the days they change and leave the list where it was, a letter of the
// table editor leaves the focus on its button, a nine-digit price keeps the row's layout, and
// the update-type dialogs leave the screen's title and date in view.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include "app/dialogs.h"
#include "harness.h"
#include "platform/controls.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "screens/analysisscreen.h"
#include "screens/dailyscreen.h"
#include "screens/historyscreen.h"
#include "screens/updatedatescreen.h"
#include "screens/tableeditscreen.h"
#include "screens/autoupdatescreen.h"

namespace zem::test {
namespace {

struct ArrowCase {
    const char* dialog;
    int mode, first, last, initial;
    std::vector<int> keys;
    int expected;
};

TEST(RadioChooser, ArrowsSelectAndEnterConfirmsWhatIsShown) {
    Harness h;
    Program& p = h.Start();
    const std::vector<ArrowCase> cases{
        {"UpTime", 11, 10, 13, 10, {Qt::Key_Down}, 11},
        {"UpTime", 11, 10, 13, 10, {Qt::Key_Up}, 13},  // wraps to the last
        {"UpTime", 11, 10, 13, 13, {Qt::Key_Down}, 10},
        {"UpType", 12, 10, 14, 10, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, 11},
        {"ValType", 0, 10, 12, 12, {Qt::Key_Up, Qt::Key_Up}, 10},
        {"MAtypeD", 4, 10, 12, 10, {Qt::Key_Down, Qt::Key_Down}, 12},
        // Three columns of 14: Right goes to the same row of the next column.
        {"ColType", 2, 10, 51, 12, {Qt::Key_Right}, 26},
        {"ColType", 2, 10, 51, 12, {Qt::Key_Left}, 40},
        {"ColType", 2, 10, 51, 23, {Qt::Key_Down}, 24},  // over the foot of a column
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " from " + std::to_string(c.initial));
        std::vector<DialogStep> steps;
        for (int key : c.keys) steps.push_back(DialogStep::Key(key));
        steps.push_back(DialogStep::Inspect([&c](DialogBox& d) {
            EXPECT_EQ(d.FocusId(), c.expected);
            EXPECT_TRUE(d.IsChecked(c.expected));
        }));
        steps.push_back(DialogStep::Key(Qt::Key_Return));
        h.ui.Expect(c.dialog, steps);
        EXPECT_EQ(RunChooser(p.ctx, c.dialog, c.mode, c.first, c.last, c.initial), c.expected);
        const auto& shown = h.ui.dialogs.back();
        EXPECT_TRUE(shown.endedByScript);
        EXPECT_EQ(shown.checkedAtEnd, std::vector<int>{c.expected});
    }
    EXPECT_TRUE(h.ui.mismatches.empty());
}

// GRtype's two groups: the arrows stay in the group of the focused radio.
TEST(RadioChooser, GraphTypeArrowsSelectWithinEachGroup) {
    Harness h;
    Program& p = h.Start();
    DialogRequest& r = p.app.dlg;
    r.param4 = 26;
    r.param5 = 28;
    r.param6 = 26;
    r.aux = 26;
    h.ui.Expect("GRtype", {DialogStep::Key(Qt::Key_Right),  // 12 is row 2: 22 on the right
                           DialogStep::Key(Qt::Key_Down),   // 23
                           DialogStep::Inspect([](DialogBox& d) { d.SetFocusTo(28); }),
                           DialogStep::Key(Qt::Key_Down),  // wraps to 26 within its group
                           DialogStep::Key(Qt::Key_Down),  // 27
                           DialogStep::Key(Qt::Key_Return)});
    EXPECT_EQ(RunChooser(p.ctx, "GRtype", 6, 10, 25, 12), 23);
    EXPECT_EQ(r.aux, 27);
    EXPECT_EQ(h.ui.dialogs.back().checkedAtEnd, (std::vector<int>{23, 27}));
}

HistoryScreen& History(Program& p) {
    return *static_cast<HistoryScreen*>(p.screens.Find(ScreenHistory));
}

// The colour at the left edge of a list row, as the list paints itself now.
QColor RowEdge(ListBox* list, int row) {
    const QImage img = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row));
    return img.pixelColor(rect.left(), rect.center().y());
}

TEST(EntryLists, TheCurrentRowStaysMarkedWhileTheButtonsHaveTheFocus) {
    Harness h;
    Program& p = h.Start();
    p.store.currentSymbol = 1;
    h.Click(AnalysisScreen::kHistoricalData);
    h.ListClick(HistoryScreen::kList, 40);
    h.Key(Qt::Key_Tab);
    ASSERT_NE(h.FocusId(), HistoryScreen::kList);
    ListBox* list = p.window.List(HistoryScreen::kList);
    EXPECT_EQ(RowEdge(list, 40), QColor(Qt::white));
    EXPECT_EQ(RowEdge(list, 39), QColor(0, 0, 128));
    h.Click(HistoryScreen::kExit);

    h.Click(AnalysisScreen::kDailyData);
    ASSERT_EQ(p.app.screenId, ScreenDaily);
    h.ListClick(DailyScreen::kList, 5);
    h.Key(Qt::Key_Tab);
    list = p.window.List(DailyScreen::kList);
    EXPECT_EQ(RowEdge(list, 5), QColor(Qt::white));
    EXPECT_EQ(RowEdge(list, 4), QColor(0, 0, 128));
    h.Shot("daily_row_marked");
}

// The date field of a history row ("| 272 | 05/04/25 | ...").
std::string RowDate(Program& p, int row) { return History(p).RowText(row).substr(8, 8); }

TEST(EntryLists, SplitAndDistributionNameTheirDaysAndKeepTheListWhereItWas) {
    Harness h;
    Program& p = h.Start();
    p.store.currentSymbol = 1;
    h.Click(AnalysisScreen::kHistoricalData);
    ListBox* list = p.window.List(HistoryScreen::kList);
    h.ListClick(HistoryScreen::kList, 300);
    const int top = list->TopIndex();
    ASSERT_GT(top, 0);
    const std::string days = "From " + RowDate(p, 3) + " To " + RowDate(p, 300);
    h.ui.Expect("StkSplit", {DialogStep::Key(Qt::Key_Return)});
    h.ui.Expect("StkDist", {DialogStep::Key(Qt::Key_Return)});
    h.Click(HistoryScreen::kSplit);
    h.Click(HistoryScreen::kDistribution);
    ASSERT_EQ(h.ui.dialogs.size(), 2u);
    EXPECT_EQ(h.ui.dialogs[0].textsAtInit[13], days);
    EXPECT_EQ(h.ui.dialogs[1].textsAtInit[13], days);
    EXPECT_EQ(History(p).currentRow(), 300);
    EXPECT_EQ(list->GetCurSel(), 300);
    EXPECT_EQ(list->TopIndex(), top);
    // In the heading nothing changes, and the dialog says so.
    h.ListClick(HistoryScreen::kList, 1);
    h.ui.Expect("StkSplit", {DialogStep::Ok()});
    h.Click(HistoryScreen::kSplit);
    EXPECT_EQ(h.ui.dialogs.back().textsAtInit[13], "No Day Is Changed");
}

TEST(EntryLists, ANineDigitPriceKeepsTheRowWidthAndTheVolumeBlanked) {
    Harness h;
    Program& p = h.Start();
    p.store.currentSymbol = 1;
    h.Click(AnalysisScreen::kHistoricalData);
    h.ListClick(HistoryScreen::kList, 10);
    const std::string before = History(p).RowText(10);
    h.ui.Expect("StkValue", {DialogStep::Type(15, "123456789"), DialogStep::Type(16, "000005600"),
                             DialogStep::Ok()});
    h.Click(HistoryScreen::kModifyValue);
    const std::string after = History(p).RowText(10);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 17), before.substr(0, 17));  // day and date
    EXPECT_EQ(after.substr(17), "| 1234567.89  |      5600  |");
    // Offered again in the nine characters the dialog gives back, OK keeps it.
    h.ui.Expect("StkValue", {DialogStep::Ok()});
    h.Click(HistoryScreen::kModifyValue);
    EXPECT_EQ(h.ui.dialogs.back().textsAtInit[15], "123456789");
    EXPECT_EQ(History(p).RowText(10), after);
    h.Click(HistoryScreen::kCancel);

    h.Click(AnalysisScreen::kDailyData);
    auto& daily = *static_cast<DailyScreen*>(p.screens.Find(ScreenDaily));
    const std::string dailyBefore = daily.RowText(3);
    h.ui.Expect("StdValue", {DialogStep::Type(15, "999999999"), DialogStep::Type(16, "5600"),
                             DialogStep::Ok()});
    h.Click(DailyScreen::kModifyValue);
    const std::string dailyAfter = daily.RowText(3);
    EXPECT_EQ(dailyAfter.size(), dailyBefore.size());
    EXPECT_EQ(dailyAfter.substr(9), "| 9999999.99  |      5600  |");
    h.ui.Expect("StdValue", {DialogStep::Ok()});
    h.Click(DailyScreen::kModifyValue);
    EXPECT_EQ(daily.RowText(3), dailyAfter);
    h.Click(DailyScreen::kCancel);
}

TEST(TableEdit, ALetterLeavesTheFocusOnItsButton) {
    Harness h;
    Program& p = h.Start();
    p.store.currentTable = 0;
    h.Click(AnalysisScreen::kModifyTable);
    ASSERT_EQ(p.app.screenId, ScreenTableEdit);
    ASSERT_EQ(h.FocusId(), TableEditScreen::kTableName);
    h.Key(Qt::Key_O, "o");  // the OTHER chain; its dialogs get OK
    EXPECT_EQ(h.FocusId(), TableEditScreen::kOther);
    const size_t opened = h.ui.dialogs.size();
    ASSERT_GT(opened, 0u);
    const std::string first = h.ui.dialogs[0].name;
    h.Key(Qt::Key_Return);  // the chain again, not TABLE NAME
    ASSERT_GT(h.ui.dialogs.size(), opened);
    EXPECT_EQ(h.ui.dialogs[opened].name, first);
    h.Key(Qt::Key_S, "s");
    EXPECT_EQ(h.FocusId(), TableEditScreen::kGraphScale);
}

TEST(UpdateDate, TheUpdateDialogsLeaveTheTitleAndTheDateInView) {
    Harness h;
    Program& p = h.Start();
    h.Click(AnalysisScreen::kAdjustDate);
    ASSERT_EQ(p.app.screenId, ScreenUpdateDate);
    const int w = p.store.drawWidth, ht = p.store.drawHeight;
    const QRect boxes(p.window.client().mapToGlobal(QPoint(60 * w / 620, 90 * ht / 450)),
                      QSize(510 * w / 620, 180 * ht / 450));
    auto clear = [&boxes](DialogBox& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.frameGeometry().intersects(boxes))
            << d.frameGeometry().y() << " " << boxes.bottom();
    };
    // By keys: Historical Data, then Compuserve.
    h.ui.Expect("UpTime", {DialogStep::Key(Qt::Key_Down), DialogStep::Key(Qt::Key_Down),
                           DialogStep::Inspect(clear), DialogStep::Key(Qt::Key_Return)});
    h.ui.Expect("UpType", {DialogStep::Key(Qt::Key_Down), DialogStep::Inspect(clear),
                           DialogStep::Key(Qt::Key_Return)});
    p.window.SetFocusTo(UpdateDateScreen::kUpdate);
    h.Key(Qt::Key_Return);
    ASSERT_EQ(h.ui.dialogs.size(), 2u);
    EXPECT_EQ(h.ui.dialogs[0].checkedAtEnd, std::vector<int>{12});
    EXPECT_EQ(h.ui.dialogs[1].checkedAtEnd, std::vector<int>{11});
    ASSERT_EQ(p.app.screenId, ScreenAutoUpdate);
    // The update runs to its end (the demo has no quote file) before the program goes.
    auto& report = *static_cast<AutoUpdateScreen*>(p.screens.Find(ScreenAutoUpdate));
    QElapsedTimer t;
    t.start();
    while (report.JobRunning() && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    h.Pump();
}

}  // namespace
}  // namespace zem::test
