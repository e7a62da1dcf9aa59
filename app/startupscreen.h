#pragma once
// Screen 0: the title box while every configuration and data file is read in a fixed order,
// then the analysis screen (or first the update-date screen, or the automated update). The
// same screen rebuilds the index after a daily update or a foreign-data reload, and saves the
// parameter, colour and table files when the window is destroyed.

#include <string>
#include <string_view>
#include <vector>

#include "app/screen.h"
#include "store/store.h"
#include "store/workspace.h"

namespace zem {

class StartupScreen : public Screen, public StoreReporter {
  public:
    explicit StartupScreen(Context& ctx) : ctx_(ctx) {}
    int Handle(Message& m) override;
    void StatusLine(std::string_view text) override;
    // Every status text shown since the program started, for tests and diagnostics.
    const std::vector<std::string>& StatusHistory() const { return history_; }

  private:
    int Startup();
    StartStatus ReadConfiguration();
    StartStatus LockWorkspace();
    StartStatus ResumeAfterDate();
    int Failed(const StartStatus& s);
    void Shutdown();
    void WaitUntilShown();
    void DrawTitleBox();
    void FileError(const std::string& message, const std::string& name);
    int Finish(int result);
    void WriteFailed(const char* what, int slot);

    Context& ctx_;
    int statusX_ = 0;
    int statusY_ = 0;
    std::vector<std::string> history_;
};

}  // namespace zem
