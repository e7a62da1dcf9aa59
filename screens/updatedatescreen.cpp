#include "screens/updatedatescreen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/chproc.h"
#include "app/dialogs.h"
#include "app/windowsize.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "screens/entryparts.h"
#include "store/store.h"
#include "update/datestep.h"
#include "update/weekshift.h"

namespace zem {

namespace {

constexpr int kFirstButton = UpdateDateScreen::kContinue;
constexpr int kButtonCount = 4;

// The dialogs number their radio buttons from 10.
constexpr int kFirstRadio = 10;

const char* Label(const Store& st, int id) {
    switch (id) {
        case UpdateDateScreen::kContinue:
            return "CONTINUE";
        case UpdateDateScreen::kIncrease:
            return "INCREASE";
        case UpdateDateScreen::kDecrease:
            return "DECREASE";
        default:
            return st.dataMode == kModeR ? "UPDATE" : "FILE INPUT";
    }
}

}  // namespace

UpdateDateScreen::UpdateDateScreen(Context& ctx) : ctx_(ctx) {}
UpdateDateScreen::~UpdateDateScreen() = default;

int UpdateDateScreen::X(int x) const { return x * ctx_.store.drawWidth / 620; }
int UpdateDateScreen::Y(int y) const { return y * ctx_.store.drawHeight / 450; }

QRect UpdateDateScreen::Place(int x, int y, int w, int h) const {
    return QRect(X(x), Y(y), X(w), Y(h));
}

int UpdateDateScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
            return CreateOrSize(true);
        case WM_SIZE:
            return CreateOrSize(false);
        case WM_PAINT:
            Paint();
            return kStay;
        case WM_DRAWITEM:
            if (m.item) DrawButton(*m.item);
            return kStay;
        case WM_COMMAND:
            return Command(static_cast<int>(m.wParam));
        default:
            return kStay;
    }
}

// Files left as they were are named in the log; the user must learn that some are.
void UpdateDateScreen::ReportLeftFiles(int left) {
    if (left > 0)
        ctx_.ui.MessageBox(
            &ctx_.win, Formatted("Week Shift Failed For %d Stock Files : See Log File", left),
            kCaption, MB_OK | MB_ICONHAND);
}

// A week shift the calendar scheduled outside a step is carried out before the screen shows
// itself again and before it is left (the steps carry out their own).
void UpdateDateScreen::ShiftIfPending() {
    if (ctx_.store.weekShift == kWeekDays) ReportLeftFiles(RunWeekShift(ctx_.store));
}

// One trading day forward or back. A step that moves the stock files (a week shift, a day
// reached for the first time) writes them and the new date at once, so that a kill never leaves
// the one without the other; a step that moves no file changes the date in memory, written at
// the exit as ever. The files are moved even while startup waits for this screen, before the
// cache is loaded.
void UpdateDateScreen::StepDate(bool forward) {
    Store& st = ctx_.store;
    DateChange change = BeginDateChange(st);
    if (forward)
        IncreaseDate(st);
    else
        DecreaseDate(st);
    NoteDateStep(st, change, forward);
    const int left = CommitDateChange(st, change);
    if (ShiftsWeek(change)) ReportLeftFiles(left);
}

int UpdateDateScreen::CreateOrSize(bool create) {
    ShiftIfPending();
    if (create && !windowSized_) {
        windowSized_ = true;
        SizeWindowForDrawing(ctx_);
    }
    MainWindow& win = ctx_.win;
    for (int i = 0; i < kButtonCount; ++i) {
        const int id = kFirstButton + i;
        const QRect r = Place(130 * i + 60, 310, 120, 60);
        if (buttonsMade_)
            win.MoveControl(id, r);
        else
            win.CreateButton(id, Label(ctx_.store, id), r);
    }
    if (!buttonsMade_) {
        filter_ = SubclassControls(ctx_, CHPROC3(), nav_);
        buttonsMade_ = true;
    }
    // The update-type dialogs leave the title and the date in view.
    win.KeepUncovered(Place(60, 90, 510, 180));
    win.SetBackground(QColor(192, 192, 192));
    win.Invalidate(true);
    return kStay;
}

void UpdateDateScreen::DrawBox(int left, int top, int right, int bottom, QColor inner) {
    Dc& dc = ctx_.win.dc();
    dc.FillRect(X(left), Y(top), X(right), Y(bottom), Qt::black);
    dc.FillRect(X(left) + 8, Y(top) + 8, X(right) - 8, Y(bottom) - 8, inner);
}

void UpdateDateScreen::Paint() {
    Store& st = ctx_.store;
    const CalendarDate date = NormaliseDate(st);
    ShiftIfPending();
    const std::string line = LastUpdateLine(date, st.sysDay);
    Dc& dc = ctx_.win.dc();
    const int cw = ctx_.app.charWidth;
    const int ch = ctx_.app.charHeight;
    DrawBox(60, 90, 570, 270, ctx_.app.darkBlue);
    DrawBox(100, 110, 530, 170, ctx_.app.darkGreen);
    DrawBox(100, 190, 530, 250, ctx_.app.darkGreen);
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextAlign(TA_LEFT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Qt::white);
    // Both lines are centred by a width of their own (18 and 24 characters), as the screen
    // always placed them.
    dc.TextOut(X(100) + (X(430) - 18 * cw) / 2, Y(110) + (Y(60) - ch) / 2, "UPDATE SYSTEM DATE");
    dc.TextOut(X(100) + (X(430) - 24 * cw) / 2, Y(190) + (Y(60) - ch) / 2,
               std::string_view(line).substr(0, 29));
    ctx_.win.SetFocusTo(kFirstButton + std::clamp(lastButton, 0, kButtonCount - 1));
}

void UpdateDateScreen::DrawButton(const DrawItem& item) {
    Dc& dc = *item.dc;
    const int width = item.right - item.left, height = item.bottom - item.top;
    const int w = ctx_.app.charWidth, h = ctx_.app.charHeight;
    dc.FillRect(0, 0, width, height, ctx_.app.darkGreen);
    dc.FrameRect(0, 0, width, height, Qt::white);
    const char* label = Label(ctx_.store, item.ctlId);
    const int n = static_cast<int>(std::strlen(label));
    const int x = std::max(0, (width - n * w) / 2);
    const int y = std::max(0, (height - h) / 2);
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextColor(Qt::white);
    dc.SetBkColor(ctx_.app.darkGreen);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, label);
    if (item.focused) dc.DrawFocusRect(x - w / 2, y - h / 2, x + n * w + w / 2, y + h + h / 2);
}

int UpdateDateScreen::Command(int id) {
    Store& st = ctx_.store;
    switch (id) {
        case kContinue:
            st.updateMode = 0;
            lastButton = 0;
            return Leave(ctx_.app.startPhase == 2 ? ScreenStartup : ScreenAnalysis);
        case kIncrease:
            lastButton = 1;
            StepDate(true);
            ctx_.win.Invalidate(true);
            return kStay;
        case kDecrease:
            lastButton = 2;
            StepDate(false);
            ctx_.win.Invalidate(true);
            return kStay;
        case kUpdate:
            lastButton = 3;
            return StartUpdate();
        default:
            return kStay;
    }
}

// Foreign data is reloaded whole by the startup screen; the program's own stock files are
// updated by the automated update after the user chose the update type and the source.
int UpdateDateScreen::StartUpdate() {
    Store& st = ctx_.store;
    if (st.dataMode != kModeR) {
        st.updateMode = 9;
        st.updateKind = kKindDaily;
        return Leave(ScreenStartup);
    }
    // Escape or the window's close in either dialog abandons the update: the screen stays, and
    // nothing is chosen, read or written.
    const std::optional<int> typeRadio =
        RunChooserUnlessCancelled(ctx_, "UpTime", 11, kFirstRadio, kFirstRadio + 3, kFirstRadio);
    if (!typeRadio) return StayAfterCancel();
    const int type = *typeRadio - kFirstRadio + 1;
    int source = kDowJones;
    if (type == kDailyUpdate || type == kHistoricalUpdate) {
        const std::optional<int> sourceRadio = RunChooserUnlessCancelled(
            ctx_, "UpType", 12, kFirstRadio, kFirstRadio + 4, kFirstRadio);
        if (!sourceRadio) return StayAfterCancel();
        source = *sourceRadio - kFirstRadio + 1;
    }
    ChooseUpdate(st, ctx_.app.update, std::clamp(type, 1, 4), std::clamp(source, 1, 5));
    // Startup waiting for this screen loads the data first and then opens the update.
    return Leave(ctx_.app.startPhase == 2 ? ScreenStartup : ScreenAutoUpdate);
}

int UpdateDateScreen::StayAfterCancel() {
    ctx_.win.SetFocusTo(kUpdate);
    ctx_.win.Invalidate(true);
    return kStay;
}

int UpdateDateScreen::Leave(int screen) {
    filter_.reset();
    for (int i = 0; i < kButtonCount; ++i) ctx_.win.DestroyControl(kFirstButton + i);
    buttonsMade_ = false;
    ctx_.win.KeepUncovered({});
    ShiftIfPending();
    ctx_.app.screenId = screen;
    return kEnterNewScreen;
}

}  // namespace zem
