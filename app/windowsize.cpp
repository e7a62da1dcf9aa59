#include "app/windowsize.h"

#include "app/app.h"
#include "platform/window.h"
#include "store/store.h"

namespace zem {

QSize InitialWindowSize(int screenWidth) {
    if (screenWidth > 1000) return {1000, 740};
    if (screenWidth > 780) return {780, 580};
    return {620, 460};
}

void SizeWindowForDrawing(Context& ctx) {
    const App& app = ctx.app;
    const Store& st = ctx.store;
    // The client area that gives back this drawing size (client less 2 across, 3 down), so
    // the size the parameter file keeps does not drift from run to run.
    const int frameW = ctx.win.width() - ctx.win.ClientWidth();
    const int frameH = ctx.win.height() - ctx.win.ClientHeight();
    int w = st.drawWidth + 2 + frameW;
    int h = st.drawHeight + 3 + frameH;
    int x = (app.screenWidth - w) / 2;
    int y = (app.screenHeight - h) / 2;
    if (x < 0) {
        x = 10;
        w = app.screenWidth - 20;
    }
    if (y < 0) {
        y = 10;
        h = app.screenHeight - 20;
    }
    ctx.win.resize(w, h);
    ctx.win.move(x, y);
}

}  // namespace zem
