/*
 * Each status line is normalised once, then logged, drawn and followed by the row advance, so the
 * marker lands on the row the next line will overwrite.
 */
#include "app/logarea.h"

#include <string>

#include "app/app.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "store/log.h"
#include "store/store.h"
#include "update/updatelog.h"

namespace zem {

void DrawLogRow(Context& ctx, int row, std::string_view text) {
    ctx.win.dc().TextOut(ctx.app.charWidth, row * ctx.app.lineHeight, text);
}

void ShowLogLine(Context& ctx, std::string_view logLine) {
    App& app = ctx.app;
    Store& st = ctx.store;
    const std::string line = NormaliseLogLine(logLine);
    if (LogLineReachesFile(st, line)) AppendLog(st, "\n" + line);
    DrawLogRow(ctx, app.logRow, line);
    // With textRows 30 the lines use rows 1 to 24: a line drawn at row 24 sends the next one back
    // to row 1, and no marker is drawn on that wrap.
    if (app.logRow < app.textRows - 6) {
        app.logRow += 1;
        if (!app.scriptRun) DrawLogRow(ctx, app.logRow, MarkerText());
    } else {
        app.logRow = 1;
    }
    ctx.win.ShowNow();
}

}  // namespace zem
