/*
 * Maps colour numbers to colours and fills the App's slot colours and pens from the Store.
 * BuildColors reads the logical palette through ColorOfNumber, so on displays with more than 16
 * colours the palette must be filled first.
 */
#include "app/app.h"

#include "app/screen.h"
#include "store/colorfile.h"
#include "store/store.h"

namespace zem {

QColor StandardColor(int n) {
    // Only the low four bits choose the entry, so 17 gives the same colour as 1, and -1 lands on
    // entry 15.
    const auto& c = kStandardColors[static_cast<size_t>(n & 15)];
    return QColor(c[0], c[1], c[2]);
}

QColor ColorOfNumber(const App& app, int maxColors, int n) {
    if (maxColors > 16) {
        if (n >= 0 && static_cast<size_t>(n) < app.palette.entries.size())
            return app.palette.entries[static_cast<size_t>(n)];
        // A number outside the palette, negative or past its last entry, gives black.
        return QColor(0, 0, 0);
    }
    return StandardColor(n);
}

void BuildColors(App& app, const Store& st) {
    for (size_t i = 0; i < 32; ++i)
        app.slotColor[i] = ColorOfNumber(app, st.maxColors, st.colorSlots[i]);
    app.pens[0] = Pen{Pen::kSolid, st.penWidth, Qt::black};
    app.pens[1] = Pen{Pen::kDot, 1, Qt::black};
    app.pens[14] = Pen{Pen::kSolid, 2, app.slotColor[1]};
    app.pens[15] = Pen{Pen::kDot, 1, app.slotColor[2]};
    for (size_t i = 16; i < 32; ++i) app.pens[i] = Pen{Pen::kSolid, st.penWidth, app.slotColor[i]};
}

bool ScreenExists(const Context& ctx, int id) { return ctx.screens && ctx.screens->Has(id); }

}  // namespace zem
