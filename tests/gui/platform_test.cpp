// The platform layer: paints and their erasing, validation, posted commands, timer 1, the
// mapping of a Dc, printing to a file, and the update screen's log area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>

#include "app/logarea.h"
#include "harness.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem::test {
namespace {

// Window whose procedure logs every message code and every WM_COMMAND id. Command 1 posts command
// 3 and then records 2 while still inside its own handler, so the recorded order shows whether
// posted commands wait for the current message to finish.
struct Recorder {
    MainWindow win;
    std::vector<int> codes;
    std::vector<int> commands;
    Recorder() {
        win.SetProc([this](Message& m) -> std::int64_t {
            codes.push_back(m.code);
            if (m.code == WM_COMMAND) commands.push_back(static_cast<int>(m.wParam));
            if (m.code == WM_COMMAND && m.wParam == 1) win.PostCommand(3);
            if (m.code == WM_COMMAND && m.wParam == 1) commands.push_back(2);  // still inside 1
            return 0;
        });
        win.resize(300, 200);
        win.show();
        // Pumped and cleared so messages produced by showing the window do not count in the tests.
        win.Pump();
        codes.clear();
    }
    int Count(int code) const {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
};

// Validate after Invalidate cancels the pending paint, so pumping yields none.
TEST(Platform, PaintsAreQueuedValidatedAndErased) {
    Recorder r;
    r.win.Invalidate(false);
    r.win.Validate();
    r.win.Pump();
    EXPECT_EQ(r.Count(WM_PAINT), 0);

    r.win.dc().FillRect(0, 0, 50, 50, Qt::red);
    r.win.SetBackground(QColor(0, 0, 128));
    // Two invalidations before one Pump must merge into a single WM_PAINT.
    r.win.Invalidate(false);
    r.win.Invalidate(false);
    r.win.Pump();
    EXPECT_EQ(r.Count(WM_PAINT), 1);
    // Invalidate(false) repaints without erasing, so the red rectangle drawn earlier survives;
    // Invalidate(true) fills with the background set above.
    EXPECT_EQ(r.win.client().Image().pixelColor(10, 10), QColor(255, 0, 0));  // kept
    r.win.Invalidate(true);
    r.win.Pump();
    EXPECT_EQ(r.win.client().Image().pixelColor(10, 10), QColor(0, 0, 128));  // erased
}

// A paint requested while a paint is running, with events processed inside it, must not run
// nested: it runs after, giving two paints at a maximum depth of 1.
TEST(Platform, APaintAskedForDuringAPaintWaitsForIt) {
    MainWindow win;
    int depth = 0, maxDepth = 0, paints = 0;
    win.SetProc([&](Message& m) -> std::int64_t {
        if (m.code != WM_PAINT) return 0;
        ++paints;
        maxDepth = std::max(maxDepth, ++depth);
        if (paints == 1) {
            win.Invalidate(true);
            QCoreApplication::processEvents();  // as a modal box's loop would
        }
        --depth;
        return 0;
    });
    win.resize(200, 100);
    win.show();
    win.Invalidate(false);
    win.Pump();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(maxDepth, 1);
}

// Send runs command 1 synchronously, so 1 and 2 are recorded before it returns; the posted 3
// arrives only on the next Pump.
TEST(Platform, PostedCommandsFollowTheCurrentMessage) {
    Recorder r;
    r.win.Send(WM_COMMAND, 1);
    EXPECT_EQ(r.commands, (std::vector<int>{1, 2}));
    r.win.Pump();
    EXPECT_EQ(r.commands, (std::vector<int>{1, 2, 3}));
}

// A list created with owner drawing and 16-pixel rows, and a button, both report WM_DRAWITEM with
// the control id and row; the button reports row -1. The handler's fill must show in the grabbed
// image, here at a point inside the button's rectangle.
TEST(Platform, OwnerDrawnListRowsAndButtonsAskTheirOwner) {
    MainWindow win;
    std::vector<std::pair<int, int>> drawn;  // control, row
    win.SetProc([&](Message& m) -> std::int64_t {
        if (m.code == WM_DRAWITEM && m.item) {
            drawn.emplace_back(m.item->ctlId, m.item->itemId);
            m.item->dc->FillRect(0, 0, m.item->right, m.item->bottom, Qt::darkGreen);
        }
        return 0;
    });
    win.resize(400, 300);
    ListBox* list = win.CreateList(700, QRect(10, 10, 200, 200), true, 16);
    for (int i = 0; i < 5; ++i) list->AddString("");
    win.CreateButton(701, "NEXT GROUP", QRect(250, 10, 100, 40));
    win.show();
    // Grabbing forces the paint that produces the WM_DRAWITEM messages checked below.
    const QImage shot = win.Grab();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(700, 4)), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(701, -1)), drawn.end());
    EXPECT_EQ(shot.pixelColor(300, 30), QColor(Qt::darkGreen));
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 16);
}

// Timer 1 at 5 ms: waits up to 5 seconds for two ticks, checking that the timer repeats and keeps
// running until KillTimer.
TEST(Platform, TimerOneTicks) {
    Recorder r;
    r.win.SetTimer(1, 5);
    QElapsedTimer t;
    t.start();
    while (r.Count(WM_TIMER) < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(r.Count(WM_TIMER), 2);
    EXPECT_TRUE(r.win.TimerRunning(1));
    r.win.KillTimer(1);
    EXPECT_FALSE(r.win.TimerRunning(1));
}

// Window extent 640x480 onto viewport 1280x960 scales both axes by 2: logical 320 becomes device
// 640, and device 640 becomes logical 320.
TEST(Platform, AnisotropicMappingDrawsAtDeviceResolution) {
    QImage img(1280, 960, QImage::Format_RGB32);
    img.fill(Qt::white);
    Dc dc(&img);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(640, 480);
    dc.SetViewportExt(1280, 960);
    EXPECT_EQ(dc.ToDeviceX(320), 640);
    EXPECT_EQ(dc.ToDeviceY(480), 960);
    EXPECT_EQ(dc.ToLogicalX(640), 320);
    // A 10x10 logical fill covers device pixels 0 to 19, so pixel 19 is black and pixel 20 stays
    // white. Release comes before the image is read.
    dc.FillRect(0, 0, 10, 10, Qt::black);
    dc.Release();
    EXPECT_EQ(img.pixelColor(19, 19), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 255, 255));
    // A font asked for by logical height grows with the viewport.
    dc.SelectFont(Font::Variable(20));
    // The height is read back in logical units, so a 20-unit font measures about 20 whatever the
    // viewport scale.
    const int logical = dc.GetTextMetrics().height;
    EXPECT_GE(logical, 18);
    EXPECT_LE(logical, 24);
}

TEST(Platform, PrinterDcPrintsToAFile) {
    // The process id in the file name keeps concurrent test runs from writing the same file.
    const auto pdf = std::filesystem::temp_directory_path() /
                     ("zem-print-" + std::to_string(::getpid()) + ".pdf");
    PrinterDc printer;
    printer.SetOutputFile(pdf.string());
    ASSERT_TRUE(printer.StartDoc("ZEM/2 Graph Print"));
    EXPECT_GT(printer.HorzRes(), 100);
    Dc& dc = printer.dc();
    dc.TextOut(100, 100, "PRINTED");
    printer.NewFrame();
    printer.EndDoc();
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    // Only the first four bytes are checked, which is enough to show a PDF was written.
    EXPECT_EQ(head, "%PDF");
    std::filesystem::remove(pdf);
}

// With textRows 20 the log area uses rows 1 to 14: the fifteenth line wraps back to row 1. In
// LOG.ZEM a plain line is absent, a line starting "> " is stored padded with 71 spaces, and an
// error line is stored; with logEnabled 0 nothing is written.
TEST(LogArea, LinesWrapAfterTextRowsLessSixAndOnlyProgressReachesTheLog) {
    Harness h;
    Program& p = h.Start();
    p.app.textRows = 20;
    p.app.logRow = 1;
    std::vector<int> rows;
    for (int i = 0; i < 15; ++i) {
        rows.push_back(p.app.logRow);
        ShowLogLine(p.ctx, i == 0 ? "abc" : i == 1 ? "> abc" : "** error");
    }
    EXPECT_EQ(rows.front(), 1);
    EXPECT_EQ(rows[13], 14);
    EXPECT_EQ(rows[14], 1);
    const std::string log = h.ReadFile("LOG.ZEM");
    EXPECT_EQ(log.find("\r\nabc"), std::string::npos);
    EXPECT_NE(log.find("\r\n> abc" + std::string(71, ' ')), std::string::npos);
    EXPECT_NE(log.find("\r\n** error"), std::string::npos);
    p.store.logEnabled = 0;
    ShowLogLine(p.ctx, "> not logged");
    EXPECT_EQ(h.ReadFile("LOG.ZEM").find("not logged"), std::string::npos);
}

}  // namespace
}  // namespace zem::test
