/*
 * Builds the menu bars of the graph, table-view, historical-data and automated-update screens as
 * MenuResource trees, and maps a screen id to its bar. Each bar is built on the first call into a
 * function-local static, so the references and pointers handed out stay valid for the rest of the
 * run. A plain item carries its command id. A popup carries id 0 and only its children.
 */
#include "app/menus.h"

#include "app/app.h"

namespace zem {

namespace {

// A command item has no children; only Popup gives a MenuItem sub-items.
MenuItem Item(int id, const char* text) { return MenuItem{id, text, {}}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    return MenuItem{0, text, std::move(items)};
}

MenuResource MakeGrph() {
    // UnZoom is 60 and Zoom n is 60 + n, so the popup runs 60 to 74 and Zoom 14 is 74.
    std::vector<MenuItem> zoom{Item(60, "UnZoom")};
    for (int n = 1; n <= 14; ++n)
        zoom.push_back(Item(60 + n, ("Zoom " + std::to_string(n)).c_str()));
    // Ids are unique within this bar but mean other things on other bars: 134 is Exit here yet
    // PgDn on both table bars, and 131 to 133 are Next, Prev and Symbol here but Top, Bottom and
    // PgUp there.
    return {"MenuGrph",
            {Item(131, "&Next"), Item(132, "&Prev"), Item(133, "&Symbol"),
             Popup("&Table",
                   {Item(11, "Next Table"), Item(12, "Previous Table"), Item(13, "Select Table"),
                    Item(14, "Display Table"), Item(15, "Mark Table"), Item(16, "UnMark Table"),
                    Item(17, "Next Marked Table"), Item(18, "Previous Marked Table"),
                    Item(19, "Print Graph"), Item(20, "Line Width")}),
             Popup("&Color", {Item(21, "&Background"), Item(22, "Bo&rder"), Item(23, "&Hash"),
                              Item(24, "&Day"), Item(25, "Da&te"), Item(26, "&Label"),
                              Item(27, "&Symbol"), Item(28, "&Notes"), Item(29, "&Palette")}),
             Popup("T&imer", {Item(31, "&Start"), Item(32, "S&top"), Item(33, "S&et")}),
             Popup("&Range", {Item(41, "520 Days"), Item(42, "390 Days"), Item(43, "260 Days"),
                              Item(44, "130 Days")}),
             Popup("&Zoom", zoom), Item(81, "N&otes"), Item(134, "E&xit")}};
}

MenuResource MakeTab3() {
    return {"MenuTab3",
            {Item(131, "&Top"), Item(132, "&Bottom"), Item(133, "&PgUp"), Item(134, "PgD&n"),
             Item(135, "&Up"), Item(136, "&Down"), Item(137, "&Left"), Item(138, "&Right"),
             Popup("&Other",
                   {Item(141, "&Next Symbol"), Item(142, "&Prev Symbol"), Item(143, "Next &Group"),
                    Item(144, "Prev G&roup"), Item(145, "&Log Table")}),
             Item(139, "E&xit")}};
}

// Import CSV is 138 and Exit 137, so the ids do not follow the order of the items.
MenuResource MakeTab6() {
    return {"MenuTab6",
            {Item(131, "&Top"), Item(132, "&Bottom"), Item(133, "&PgUp"), Item(134, "PgD&n"),
             Item(135, "&Up"), Item(136, "&Down"), Item(138, "&Import CSV..."),
             Item(137, "E&xit")}};
}

MenuResource MakeYear() { return {"MenuYear", {Item(191, "E&xit")}}; }

}  // namespace

// The static is initialised once, on the first call, and C++ makes that initialisation
// thread-safe.
const MenuResource& MenuGrph() {
    static const MenuResource m = MakeGrph();
    return m;
}
const MenuResource& MenuTab3() {
    static const MenuResource m = MakeTab3();
    return m;
}
const MenuResource& MenuTab6() {
    static const MenuResource m = MakeTab6();
    return m;
}
const MenuResource& MenuYear() {
    static const MenuResource m = MakeYear();
    return m;
}

// Screens without a bar, such as the startup screen, get nullptr, so callers must check before
// using the result.
const MenuResource* ScreenMenu(int screenId) {
    switch (screenId) {
        case ScreenGraph:
            return &MenuGrph();
        case ScreenTableView:
            return &MenuTab3();
        case ScreenHistory:
            return &MenuTab6();
        case ScreenAutoUpdate:
            return &MenuYear();
        default:
            return nullptr;
    }
}

}  // namespace zem
