#pragma once
// The four menu resources of the screens that have a menu bar.

#include "platform/resources.h"

namespace zem {

const MenuResource& MenuGrph();  // graph screen
const MenuResource& MenuTab3();  // table view
const MenuResource& MenuTab6();  // historical data
const MenuResource& MenuYear();  // automated update

// The menu shown while a screen is current, or nullptr.
const MenuResource* ScreenMenu(int screenId);

}  // namespace zem
