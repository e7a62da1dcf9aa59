// Every screen of the program, by screen id. A new screen is one file plus one line here.

#include "workstation/screenlist.h"

#include "app/app.h"
#include "app/screen.h"
#include "app/startupscreen.h"
#include "chart/graphscreen.h"
#include "screens/analysisscreen.h"
#include "screens/dailyscreen.h"
#include "screens/earningsscreen.h"
#include "screens/historyscreen.h"
#include "screens/updatedatescreen.h"
#include "screens/tableeditscreen.h"
#include "screens/tableviewscreen.h"
#include "screens/autoupdatescreen.h"

namespace zem {

// Builds one object per screen id, each constructed from the same Context, and hands it to the
// table inside a unique_ptr, so the table receives ownership of every screen made here.
void RegisterScreens(ScreenTable& table, Context& ctx) {
    table.Add(ScreenStartup, std::make_unique<StartupScreen>(ctx));
    table.Add(ScreenAnalysis, std::make_unique<AnalysisScreen>(ctx));
    table.Add(ScreenGraph, std::make_unique<GraphScreen>(ctx));
    table.Add(ScreenTableView, std::make_unique<TableViewScreen>(ctx));
    table.Add(ScreenTableEdit, std::make_unique<TableEditScreen>(ctx));
    table.Add(ScreenDaily, std::make_unique<DailyScreen>(ctx));
    table.Add(ScreenHistory, std::make_unique<HistoryScreen>(ctx));
    table.Add(ScreenEarnings, std::make_unique<EarningsScreen>(ctx));
    table.Add(ScreenUpdateDate, std::make_unique<UpdateDateScreen>(ctx));
    // A new screen is added by constructing it with ctx under its own screen id, as on each line
    // above; nothing else in this function needs to change.
    table.Add(ScreenAutoUpdate, std::make_unique<AutoUpdateScreen>(ctx));
}

}  // namespace zem
