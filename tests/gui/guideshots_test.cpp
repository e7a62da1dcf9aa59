// The screenshots of the user guide, taken on the demo workspace: every screen reached from the
// analysis screen. Written to the build tree as guide_<screen>.png; scripts/guide-screenshots
// copies them into docs/images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/screen.h"
#include "harness.h"
#include "screens/analysisscreen.h"

namespace zem::test {
namespace {

struct GuideScreen {
    const char* shot;
    int button;  // on the analysis screen; 0 for the analysis screen itself
    int screen;
};

constexpr GuideScreen kGuideScreens[] = {
    {"guide_analysis", 0, ScreenAnalysis},
    {"guide_tableview", AnalysisScreen::kDisplayTable, ScreenTableView},
    {"guide_tableedit", AnalysisScreen::kModifyTable, ScreenTableEdit},
    {"guide_daily", AnalysisScreen::kDailyData, ScreenDaily},
    {"guide_history", AnalysisScreen::kHistoricalData, ScreenHistory},
    {"guide_earnings", AnalysisScreen::kEarnings, ScreenEarnings},
};

bool ShotWritten(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(ZEM_BINARY_DIR) / "screenshots" /
                                   (name + ".png"));
}

// A screen that is not built yet answers "Function Not Available Yet" and stays on the hub;
// it gets no screenshot.
TEST(GuideScreenshots, EveryScreenReachedFromTheAnalysisScreen) {
    for (const GuideScreen& g : kGuideScreens) {
        SCOPED_TRACE(g.shot);
        Harness h;
        Program& p = h.Start();
        if (g.button != 0) h.Click(g.button);
        h.Pump();
        if (p.app.screenId != g.screen) continue;
        h.Shot(g.shot);
        EXPECT_TRUE(ShotWritten(g.shot));
    }
}

TEST(GuideScreenshots, GraphOfTheFirstTable) {
    Harness h;
    Program& p = h.Start();
    h.ListClick(AnalysisScreen::kList, 0);
    h.ListClick(AnalysisScreen::kList, 0);
    h.Pump();
    ASSERT_EQ(p.app.screenId, ScreenGraph);
    h.Shot("guide_graph");
    EXPECT_TRUE(ShotWritten("guide_graph"));
}

// The daily routine: the date one trading day on, then the update from the demo's quote file,
// read unpaced (start-list key 25 = 0) so the screen shows the whole run.
TEST(GuideScreenshots, DailyUpdateOfTheDemo) {
    Harness h([](const std::filesystem::path& zem2w) {
        std::ofstream(zem2w / "START.ZEM", std::ios::app) << "#25=0\r\n";
    });
    Program& p = h.Start();
    h.Click(AnalysisScreen::kAdjustDate);
    if (p.app.screenId != ScreenUpdateDate) GTEST_SKIP() << "no update-date screen yet";
    constexpr int kIncrease = 121;
    constexpr int kUpdate = 123;
    h.Click(kIncrease);
    h.Shot("guide_updatedate");
    h.Click(kUpdate);  // the update type and source dialogs keep their first choices
    h.Pump();
    if (p.app.screenId != ScreenAutoUpdate) GTEST_SKIP() << "no automated-update screen yet";
    h.Shot("guide_autoupdate");
    EXPECT_TRUE(ShotWritten("guide_autoupdate"));
}

}  // namespace
}  // namespace zem::test
