#pragma once
// Every screen of the workstation, by screen id: the one place that knows them all, above the
// screens' folders.

#include "app/screen.h"

namespace zem {

// Makes every screen the program has.
void RegisterScreens(ScreenTable& table, Context& ctx);

}  // namespace zem
