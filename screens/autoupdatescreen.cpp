#include "screens/autoupdatescreen.h"

#include <QEvent>
#include <QObject>
#include <algorithm>
#include <functional>

#include "app/app.h"
#include "app/logarea.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "store/colorfile.h"
#include "store/store.h"
#include "update/quoteupdate.h"
#include "update/updatejob.h"
#include "update/updatestate.h"

namespace zem {

namespace {

using Clock = std::chrono::steady_clock;

// The clock is read once per this many lines: a line takes about a microsecond.
constexpr int kLinesPerClockRead = 32;

const QColor kGray(192, 192, 192);

}  // namespace

// Finishes a job whose files are being made durable before the window's close runs the
// shutdown, which writes files of its own through the same store.
class CloseGuard : public QObject {
  public:
    CloseGuard(QObject* window, std::function<void()> finish)
        : finish_(std::move(finish)), window_(window) {
        window_->installEventFilter(this);
    }
    ~CloseGuard() override { window_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) finish_();
        return false;
    }

  private:
    std::function<void()> finish_;
    QObject* window_;
};

AutoUpdateScreen::AutoUpdateScreen(Context& ctx) : ctx_(ctx) {}

AutoUpdateScreen::~AutoUpdateScreen() {
    // A program that ends during a run keeps what the run wrote so far.
    if (commit_.valid()) commit_.wait();
    batch_.reset();
    log_.reset();
}

int AutoUpdateScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
            Create();
            return kStay;
        case WM_SIZE:
            Size();
            return kStay;
        case WM_PAINT:
            Paint();
            return kStay;
        case WM_TIMER:
            if (m.wParam == kTimer) Tick();
            return kStay;
        case WM_CHAR:
            if (m.wParam == 'X' || m.wParam == 'x') return Leave();
            return kStay;
        case WM_COMMAND:
            if (m.wParam == kExit) return Leave();
            ctx_.win.Validate();
            return kStay;
        default:
            return kStay;
    }
}

void AutoUpdateScreen::Create() {
    if (autoStage == 2) return;
    ctx_.win.SetBackground(ctx_.app.darkBlue);
    ctx_.win.Invalidate(true);
    autoStage = 1;
}

void AutoUpdateScreen::Size() {
    App& app = ctx_.app;
    if (app.update.runState == kRunTickAwaited) app.update.runState = kRunRepainted;
    app.textRows = std::max(1, app.clientBottom / std::max(1, app.lineHeight));
    RowsFollowTextRows();
    if (log_) log_->textRows = app.textRows;
    Create();
}

void AutoUpdateScreen::RowsFollowTextRows() {
    const auto n = static_cast<std::size_t>(std::max(ctx_.app.textRows, 1) + 1);
    if (rows_.size() < n) {
        rows_.resize(n);
        rowDirty_.resize(n, false);
    }
}

void AutoUpdateScreen::Paint() {
    App& app = ctx_.app;
    Store& st = ctx_.store;
    if (app.update.runState == kRunTickAwaited) app.update.runState = kRunRepainted;
    const bool waitCursor = st.waitCursorOff == 0;
    if (waitCursor) ctx_.win.SetWaitCursor(true);
    if (autoStage == 2) {
        // A repaint after the job started shows the rows and fields as they stand.
        DrawStatsBox();
        std::fill(rowDirty_.begin(), rowDirty_.end(), true);
        anyDirty_ = fieldsDirty_ = true;
        DrawPending();
    } else {
        autoStage = 2;
        StartJob();
    }
    if (waitCursor) ctx_.win.SetWaitCursor(false);
}

void AutoUpdateScreen::DrawStatsBox() {
    const App& app = ctx_.app;
    Dc& dc = ctx_.win.dc();
    const int w = app.clientRight;
    const int lh = app.lineHeight;
    const int r = app.textRows;
    dc.FillRect(5, (r - 4) * lh, w - 5, r * lh, Qt::white);
    dc.FillRect(15, (r - 4) * lh + 8, w - 15, r * lh - 8, app.darkGreen);
}

// The job's header lines and its start. A quote file is read on the ticks that follow, or at
// once when the start list turned the pacing off.
void AutoUpdateScreen::StartJob() {
    App& app = ctx_.app;
    Store& st = ctx_.store;
    UpdateState& u = app.update;
    DrawStatsBox();
    rows_.assign(static_cast<std::size_t>(std::max(app.textRows, 1) + 1), std::string());
    rowDirty_.assign(rows_.size(), false);
    fields_ = {};
    fieldShown_ = {};
    log_ = std::make_unique<UpdateLog>(st, this);
    log_->textRows = app.textRows;
    batch_ = std::make_unique<BatchedDiskWrites>(st);
    StartUpdateJob(st, u, *log_);
    if (u.Running() && st.waitCursorOff != 0) {
        u.runState = kRunTickAwaited;
        ctx_.win.SetTimer(kTimer, kTickMilliseconds);
        DrawPending();
        return;
    }
    FinishQuoteUpdate(st, u, *log_);
    EndJob();
    DrawPending();
}

void AutoUpdateScreen::ReadFor(std::chrono::milliseconds budget) {
    Store& st = ctx_.store;
    UpdateState& u = ctx_.app.update;
    const Clock::time_point deadline = Clock::now() + budget;
    for (int n = 1; NextQuoteLine(st, u, *log_); ++n) {
        if (n % kLinesPerClockRead == 0 && Clock::now() >= deadline) break;
    }
}

void AutoUpdateScreen::Tick() {
    UpdateState& u = ctx_.app.update;
    if (u.runState == kRunEndOfFile) {
        u.runState = kRunIdle;
        return;
    }
    if (!log_ || u.runState == kRunIdle) return;
    const Clock::time_point start = Clock::now();
    if (u.runState == kRunRepainted) {
        DrawStatsBox();
        anyDirty_ = fieldsDirty_ = true;
    }
    if (u.Running()) ReadFor(kTickBudget);
    u.runState = kRunTickAwaited;
    if (!u.Running() && !commit_.valid()) StartCommit();
    if (!u.Running() && CommitDone()) {
        ctx_.win.KillTimer(kTimer);
        u.runState = kRunEndOfFile;
        EndJob();
        u.runState = kRunIdle;
    }
    DrawPending();
    longestTick = std::max<std::chrono::nanoseconds>(longestTick, Clock::now() - start);
}

void AutoUpdateScreen::StartCommit() {
    if (!batch_) return;
    BatchedDiskWrites* batch = batch_.get();
    commit_ = std::async(std::launch::async, [batch] { return batch->Commit(); });
    closeGuard_ = std::make_unique<CloseGuard>(&ctx_.win, [this] {
        ctx_.win.KillTimer(kTimer);
        ctx_.app.update.runState = kRunIdle;
        EndJob();
    });
}

bool AutoUpdateScreen::CommitDone() {
    return commit_.valid() &&
           commit_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The rewrites of the job are put in place together, then the log is closed and the changed
// date kept in the parameter file, as `zem update` does.
void AutoUpdateScreen::EndJob() {
    Store& st = ctx_.store;
    if (!log_) return;
    std::vector<std::string> failed;
    if (commit_.valid())
        failed = commit_.get();
    else if (batch_)
        failed = batch_->Commit();
    // The guard may be the caller (a close): it goes once the event is handled.
    if (closeGuard_) closeGuard_.release()->deleteLater();
    ReportFailedWrites(failed, ctx_.app.update, *log_);
    batch_.reset();
    EndUpdateJob(st, ctx_.app.update, *log_);
    if (st.colorsChanged != 0) (void)WriteColorFile(st);
    log_.reset();
}

// E&xit or X. A run still reading is abandoned: what it wrote stays written (and durable), the
// log is closed, and the analysis screen follows, since the data were not all read. A run that
// has read everything and is only making its writes durable is complete: it ends as usual.
int AutoUpdateScreen::Leave() {
    App& app = ctx_.app;
    UpdateState& u = app.update;
    autoStage = 0;
    app.screenId = ctx_.store.updateKind == kKindDaily ? ScreenStartup : ScreenAnalysis;
    if (u.runState > kRunIdle) {
        if (u.Running()) app.screenId = ScreenAnalysis;
        u.runState = kRunIdle;
        ctx_.win.KillTimer(kTimer);
        DrawPending();
        EndJob();
    }
    ctx_.win.SetBackground(kGray);
    return kEnterNewScreen;
}

void AutoUpdateScreen::StatusLine(int row, std::string_view line, bool /*overwrite*/) {
    if (row < 0) return;
    const auto r = static_cast<std::size_t>(row);
    if (r >= rows_.size()) {
        rows_.resize(r + 1);
        rowDirty_.resize(r + 1, false);
    }
    rows_[r].assign(line);
    rowDirty_[r] = true;
    anyDirty_ = true;
}

void AutoUpdateScreen::MarkerLine(int row) {
    if (row < 0) return;
    const auto r = static_cast<std::size_t>(row);
    if (r >= rows_.size()) {
        rows_.resize(r + 1);
        rowDirty_.resize(r + 1, false);
    }
    // The marker covers 75 characters of the row; a 76th character drawn before stays.
    const std::string marker = MarkerText();
    std::string& text = rows_[r];
    if (text.size() < marker.size()) text.resize(marker.size(), ' ');
    text.replace(0, marker.size(), marker);
    rowDirty_[r] = true;
    anyDirty_ = true;
}

void AutoUpdateScreen::StatsFieldChanged(StatsField field, std::string_view text) {
    const auto i = static_cast<std::size_t>(field);
    if (i >= fields_.size()) return;
    fields_[i].assign(text);
    fieldShown_[i] = true;
    fieldsDirty_ = anyDirty_ = true;
}

// Draws the rows and fields that changed since the last time, and shows them.
void AutoUpdateScreen::DrawPending() {
    if (!anyDirty_) return;
    const App& app = ctx_.app;
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    dc.SetTextAlign(TA_LEFT);
    dc.SetTextColor(Qt::white);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(app.darkBlue);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (!rowDirty_[r]) continue;
        rowDirty_[r] = false;
        if (!rows_[r].empty()) DrawLogRow(ctx_, static_cast<int>(r), rows_[r]);
    }
    if (fieldsDirty_) {
        const int cw = app.charWidth;
        const int lh = app.lineHeight;
        const int w = app.clientRight;
        const int rowsY = app.textRows;
        dc.SetBkColor(app.darkGreen);
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (!fieldShown_[i]) continue;
            const bool left = i == static_cast<std::size_t>(StatsField::kLeftUpper) ||
                              i == static_cast<std::size_t>(StatsField::kLeftLower);
            const bool upper = i == static_cast<std::size_t>(StatsField::kLeftUpper) ||
                               i == static_cast<std::size_t>(StatsField::kRightUpper);
            const int x = left ? w / 2 - 28 * cw : w / 2 + 2 * cw;
            const int y = (upper ? rowsY - 3 : rowsY - 2) * lh;
            dc.TextOut(x, y, fields_[i]);
        }
        fieldsDirty_ = false;
    }
    dc.SetBkMode(TRANSPARENT);
    anyDirty_ = false;
    ctx_.win.ShowNow();
}

}  // namespace zem
