#pragma once
// One run of the workstation: the Store, the Engine and the App state, the main window with
// its dispatcher and screens. main opens it with the real message boxes; tests open it with a
// scripted UI on a copy of a workspace.

#include <memory>
#include <string>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/screen.h"
#include "engine/engine.h"
#include "platform/window.h"
#include "store/store.h"

namespace zem {

class UiDriver;

class Program {
  public:
    // startList: the start list as named on the command line; root: the drive root, or empty
    // for the default.
    Program(UiDriver& ui, const std::string& startList, const std::string& root);
    ~Program();
    // Sizes, creates and shows the window; the first paint starts the workspace.
    void Start();

    Store store;
    Engine engine;
    App app;
    MainWindow window;
    ScreenTable screens;
    Context ctx;
    Dispatcher dispatcher;
};

// The start list named on the command line: the first word, START.ZEM when there is none.
std::string StartListArgument(int argc, char** argv, std::string* root);

}  // namespace zem
