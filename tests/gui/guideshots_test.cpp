// The screenshots of the user guide, taken on the demo workspace: every screen reached from the
// analysis screen. Written to the build tree as guide_<screen>.png; scripts/guide-screenshots
// copies them into docs/images.
#include <gtest/gtest.h>

#include <filesystem>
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
    {"guide_updatedate", AnalysisScreen::kAdjustDate, ScreenUpdateDate},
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

}  // namespace
}  // namespace zem::test
