#pragma once
// Window sizes of the main window.

#include <QSize>

namespace zem {

struct Context;

// The size the window opens at, by display width: above 1000 pixels 1000 x 740, above 780
// pixels 780 x 580, otherwise 620 x 460.
QSize InitialWindowSize(int screenWidth);

// Sizes the window so its drawing area is drawWidth x drawHeight and centres it on the display;
// a window larger than the display is placed at 10 with the display size less 20.
void SizeWindowForDrawing(Context& ctx);

}  // namespace zem
