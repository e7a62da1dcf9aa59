/*
 * Program holds the store, window, screens and dispatcher of the workstation. Its constructor
 * records the start list and workspace directories, registers the screens and sends every window
 * message to the dispatcher. Start sizes, shows and first paints the window. StartListArgument
 * reads the start list and drive root from the command line.
 */
#include "workstation/program.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>

#include "app/windowsize.h"
#include "store/paths.h"
#include "workstation/screenlist.h"

namespace zem {

Program::Program(UiDriver& ui, const std::string& startList, const std::string& root)
    : ctx{app, store, &engine, window, ui, &screens}, dispatcher(ctx, screens) {
    store.fileNames[kStartList] = startList;
    SetWorkspaceDirs(store, startList, root);
    RegisterScreens(screens, ctx);
    window.SetProc([this](Message& m) { return dispatcher.WNDPROC(m); });
    window.setWindowTitle(QStringLiteral("ZEM/2 V2.2 For Windows"));
    window.setObjectName(QStringLiteral("ZemWin"));
}

// The window's message procedure captures this, so it is cleared before the members it reaches are
// destroyed.
Program::~Program() { window.SetProc(nullptr); }

void Program::Start() {
    int screenWidth = 1024;
    if (const QScreen* s = QGuiApplication::primaryScreen()) screenWidth = s->size().width();
    window.resize(InitialWindowSize(screenWidth));
    window.move(10, 10);
    window.Send(WM_CREATE);
    window.SetBackground(QColor(192, 192, 192));
    window.show();
    // The screens first get the real client size only after show, packed into one value by
    // MakeLong.
    window.Send(WM_SIZE, 0, MakeLong(window.ClientWidth(), window.ClientHeight()));
    window.Invalidate(true);
}

std::string StartListArgument(int argc, char** argv, std::string* root) {
    std::string list;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            if (root) *root = argv[++i];
            continue;
        }
        if (std::strncmp(argv[i], "--root=", 7) == 0) {
            if (root) *root = argv[i] + 7;
            continue;
        }
        // Only the first word that is not a --root option becomes the start list.
        if (list.empty()) list = argv[i];
    }
    // ZEM_ROOT is used only when no --root option gave a directory.
    if (root && root->empty()) {
        if (const char* env = std::getenv("ZEM_ROOT")) *root = env;
    }
    // With no start list named, START.ZEM is taken as a relative path.
    return list.empty() ? std::string("START.ZEM") : list;
}

}  // namespace zem
