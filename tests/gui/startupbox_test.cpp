// The startup box is on the screen while the files load: every status line is painted as it
// changes, not only drawn into the window's image.

#include <gtest/gtest.h>

#include <QEvent>
#include <filesystem>
#include <set>

#include "app/startupscreen.h"
#include "harness.h"
#include "platform/surface.h"

namespace fs = std::filesystem;

namespace zem::test {
namespace {

// Records the status text standing in the startup box each time the window is painted on
// the screen while the startup screen is current.
class StartupPaints : public QObject {
  public:
    explicit StartupPaints(Program& p) : p_(p) { p.window.client().installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint || p_.app.screenId != ScreenStartup) return false;
        const auto& history =
            static_cast<StartupScreen*>(p_.screens.Find(ScreenStartup))->StatusHistory();
        if (!history.empty()) shown.insert(history.back());
        return false;
    }
    std::set<std::string> shown;

  private:
    Program& p_;
};

TEST(StartupBox, EveryStatusLineIsPaintedWhileTheFilesLoad) {
    Harness h([](const fs::path& d) { fs::remove(d / "INDEX.DAT"); });
    Program& p = h.Open();
    StartupPaints paints(p);
    h.Start();
    ASSERT_EQ(p.app.screenId, ScreenAnalysis);
    for (const char* line :
         {"READING START LIST", "READING PARAMETER FILE", "READING PALETTE FILE",
          "READING COLOR FILE", "READING TABLE FUNCTION FILE", "CALCULATING STOCK INDEX:(0001)"})
        EXPECT_TRUE(paints.shown.count(line)) << line;
    const auto& history =
        static_cast<StartupScreen*>(p.screens.Find(ScreenStartup))->StatusHistory();
    // The last index line as well: the count is seen to the end.
    std::string lastIndexLine;
    for (const auto& s : history)
        if (s.rfind("CALCULATING STOCK INDEX", 0) == 0) lastIndexLine = s;
    ASSERT_FALSE(lastIndexLine.empty());
    EXPECT_TRUE(paints.shown.count(lastIndexLine)) << lastIndexLine;
}

}  // namespace
}  // namespace zem::test
