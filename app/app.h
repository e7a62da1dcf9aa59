#pragma once
// The application's own state (screen ids, window metrics, each screen's remembered state,
// the DialogRequest, colours and pens), created once by main and passed by reference; tests
// create their own. Screens reach it, the Store, the Engine, the window and the message-box
// seam through a Context.

#include <QColor>
#include <array>
#include <cstdint>
#include <string>

#include "platform/dc.h"
#include "store/workspacelock.h"
#include "update/updatestate.h"

namespace zem {

// The caption of every message box the program shows.
inline constexpr char kCaption[] = "ZemWin";

struct Store;
struct Engine;
class MainWindow;
class UiDriver;
class ScreenTable;

enum ScreenId : int {
    ScreenStartup = 0,
    ScreenAnalysis = 1,
    ScreenTableEdit = 2,
    ScreenGraph = 3,
    ScreenUpdateDate = 4,
    ScreenTableView = 5,
    ScreenHistory = 6,
    ScreenDaily = 7,
    ScreenEarnings = 8,
    ScreenAutoUpdate = 9,
    ScreenExit = 99,
};

// The block through which every dialog is steered (see app/dialogs.h for the modes). The
// text buffers are also the program's general scratch for formatted text.
struct DialogRequest {
    int mode = 0;
    int value = 0;
    int aux = 0;
    int param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0, param6 = 0;
    int colorSlot = 0;
    std::string textBuf, textBuf2, textBuf3;
};

// Results of a screen handler.
inline constexpr int kStay = 0;
inline constexpr int kEnterNewScreen = 1;
inline constexpr int kReturnTrue = 2;

struct App {
    // Screens.
    int screenId = ScreenStartup;
    int previousScreen = ScreenStartup;
    bool closing = false;              // the exit path has run
    bool columnResultsLocked = false;  // held while screens 3 and 5 handle a message
    int quitCode = -1;                 // set when the run is to end

    // Window metrics shared by all screens (drawWidth and drawHeight live in the Store, which
    // keeps them in the parameter file).
    int charWidth = 8;
    int lineHeight = 16;
    int charHeight = 16;
    int screenWidth = 1024;
    int screenHeight = 768;
    int clientRight = 0;
    int clientBottom = 0;

    // Startup (screen 0).
    int startPhase = 0;   // 0 before the first run, 2 suspended for the update-date screen, 1 done
    int startStatus = 1;  // 8: fatal, the run ends
    bool dailyMarker = false;  // a daily update waits for its reload (cleared on exit)
    // The workspace is this program's for its whole run: taken at startup, released at the end.
    WorkspaceLock workspaceLock;

    DialogRequest dlg;

    // The scrolling status area of the update screen (app/logarea.h). textRows is shared: the
    // table view and the graph's notes pages set it too, each on its own size message.
    int logRow = 1;
    int textRows = 1;
    bool scriptRun = false;  // a script generation is running: no marker lines

    // The automated update the update-date screen chose and the update screen runs; its
    // runCount lasts for the whole run of the program.
    UpdateState update;

    // Colours: slot colours derived from Store::colorSlots, pens 0, 1 and 14-31, the four
    // solid brushes, and the logical palette of displays with more than 16 colours.
    std::array<QColor, 32> slotColor{};
    std::array<Pen, 32> pens{};
    QColor darkGreen{0, 128, 0};
    QColor darkBlue{0, 0, 128};
    QColor darkRed{128, 0, 0};
    QColor darkYellow{128, 128, 0};
    LogicalPalette palette;
};

// The 16 fixed colours of a 16-colour display, by colour number.
QColor StandardColor(int n);
// The colour of colour number n: a palette entry with more than 16 colours, else fixed.
QColor ColorOfNumber(const App& app, int maxColors, int n);
// Recomputes slotColor and the pens from the store's colour slots.
void BuildColors(App& app, const Store& st);

struct Context {
    App& app;
    Store& store;
    Engine* engine;  // may be null in tests of screens that do not compute
    MainWindow& win;
    UiDriver& ui;
    const ScreenTable* screens = nullptr;  // which screens this build has
};

// Whether the program has the screen (screens of later work are absent until built).
bool ScreenExists(const Context& ctx, int id);

}  // namespace zem
