#pragma once
// Screen 9: the report window of an automated update or a script generation. The first paint
// writes the header lines and starts the job; a quote file is then read (and the stock files
// written back) on the ticks of timer 1, as much per tick as fits in a short time budget, so
// the window repaints, resizes and takes E&xit while a long file is read. The run's rewrites
// are batched as `zem update` batches them. Status lines scroll in the client area above a box of
// four statistics fields. Leaving returns to the startup screen after a finished daily or
// holiday update (so the data are reloaded and the index rebuilt), else to the analysis screen.

#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen.h"
#include "update/batchedwrites.h"
#include "update/updatelog.h"

namespace zem {

class CloseGuard;

class AutoUpdateScreen : public Screen, public UpdateReporter {
  public:
    explicit AutoUpdateScreen(Context& ctx);
    ~AutoUpdateScreen() override;
    int Handle(Message& m) override;

    // UpdateReporter: lines and fields are kept per text row and drawn once a tick is over,
    // so a row written many times in one tick is drawn once, as it ends up.
    void StatusLine(int row, std::string_view line, bool overwrite) override;
    void MarkerLine(int row) override;
    void StatsFieldChanged(StatsField field, std::string_view text) override;

    static constexpr int kExit = 191;
    static constexpr int kTimer = 1;
    static constexpr int kTickMilliseconds = 100;
    // Reading stops for the tick once this much time has gone, so that no message keeps the
    // window from answering for long.
    static constexpr std::chrono::milliseconds kTickBudget{20};

    // 0 not opened, 1 opened, 2 job started.
    int autoStage = 0;
    // The text of every status row as it stands on the screen (row 1 is the top row).
    const std::vector<std::string>& Rows() const { return rows_; }
    const std::array<std::string, 4>& Fields() const { return fields_; }
    // Whether a job is between its start and its end.
    bool JobRunning() const { return log_ != nullptr; }
    // The longest time one timer tick took, for the benchmark.
    std::chrono::nanoseconds longestTick{0};

  private:
    void Create();
    void Size();
    void Paint();
    void Tick();
    int Leave();
    void StartJob();
    void StartCommit();
    bool CommitDone();
    void EndJob();
    void ReadFor(std::chrono::milliseconds budget);
    void DrawStatsBox();
    void DrawPending();
    void RowsFollowTextRows();

    Context& ctx_;
    std::unique_ptr<UpdateLog> log_;
    std::unique_ptr<BatchedDiskWrites> batch_;
    // The batch is made durable beside the window once the last file is written: one sync of
    // the file system can take long. Closing the window waits for it first.
    std::future<std::vector<std::string>> commit_;
    std::unique_ptr<CloseGuard> closeGuard_;
    std::vector<std::string> rows_;  // index = text row
    std::vector<bool> rowDirty_;
    std::array<std::string, 4> fields_{};
    std::array<bool, 4> fieldShown_{};
    bool fieldsDirty_ = false;
    bool anyDirty_ = false;
};

}  // namespace zem
