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

// A display that is named but cannot be reached makes Qt give up after a few lines of
// diagnostics; they are held back and the reason is given in one line instead.
void FatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static QString firstReason;  // only while the application object is being made
    if (type != QtFatalMsg) {
        if (firstReason.isEmpty()) firstReason = message.section('\n', 0, 0);
        return;
    }
    std::fprintf(stderr, "zemwin: cannot open a window: %s\n",
                 qPrintable(firstReason.isEmpty() ? message.section('\n', 0, 0) : firstReason));
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "zemwin: no display to open a window on (DISPLAY is not set); the headless "
                     "commands are 'zem info|table|update|date|graph --start START.ZEM ...'\n");
        return 1;
    }
    qInstallMessageHandler(FatalToOneLine);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(nullptr);
    std::string root;
    const std::string startList = zem::StartListArgument(argc, argv, &root);
    zem::QtUi ui;
    zem::Program program(ui, startList, root);
    QObject::connect(&program.window, &zem::MainWindow::quitRequested, &qapp,
                     [&qapp](int code) { qapp.exit(code); });
    program.Start();
    return qapp.exec();
}
