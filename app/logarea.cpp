#include "app/logarea.h"

#include <string>

#include "app/app.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "store/log.h"
#include "store/store.h"

namespace zem {

namespace {

// Dash and blank alternating, beginning and ending with a dash.
std::string MarkerLine() {
    std::string s(kMarkerLength, ' ');
    for (int i = 0; i < kMarkerLength; i += 2) s[static_cast<size_t>(i)] = '-';
    return s;
}

}  // namespace

void ShowLogLine(Context& ctx, std::string_view logLine) {
    App& app = ctx.app;
    Store& st = ctx.store;
    const std::string line = NormaliseLogLine(logLine);
    if (LogLineReachesFile(st, line)) AppendLog(st, "\n" + line);
    Dc& dc = ctx.win.dc();
    dc.TextOut(app.charWidth, app.logRow * app.lineHeight, line);
    if (app.logRow < app.textRows - 6) {
        app.logRow += 1;
        if (!app.scriptRun) dc.TextOut(app.charWidth, app.logRow * app.lineHeight, MarkerLine());
    } else {
        app.logRow = 1;
    }
    ctx.win.ShowNow();
}

}  // namespace zem
