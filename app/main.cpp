// zemwin [START-LIST] [--root DIR]: the workstation on the workspace the start list names.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "platform/ui.h"

namespace {

// Qt aborts when it cannot reach a display; say so in one line instead.
bool DisplayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "zemwin: no display to open a window on (DISPLAY is not set); the headless "
                     "commands are 'zem info|table|update|date|graph --start START.ZEM ...'\n");
        return 1;
    }
    QApplication qapp(argc, argv);
    std::string root;
    const std::string startList = zem::StartListArgument(argc, argv, &root);
    zem::QtUi ui;
    zem::Program program(ui, startList, root);
    QObject::connect(&program.window, &zem::MainWindow::quitRequested, &qapp,
                     [&qapp](int code) { qapp.exit(code); });
    program.Start();
    return qapp.exec();
}
