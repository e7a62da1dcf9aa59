// zemwin [START-LIST] [--root DIR]: the workstation on the workspace the start list names.

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/firstrun.h"
#include "workstation/program.h"
#include "platform/ui.h"
#include "zem/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: zemwin [START-LIST] [--root DIR]\n"
    "The ZEM/2 technical-analysis workstation, on the workspace that START-LIST names.\n"
    "\n"
    "  START-LIST  the start list of the workspace (a START.ZEM file). Without it: START.ZEM\n"
    "              in the current directory, else the workspace opened last, else a choice\n"
    "              between a copy of the demo workspace in ~/ZEM2-demo and a start list\n"
    "              picked in a file dialog.\n"
    "  --root DIR  the drive root that names beginning with \\ start from (default: the\n"
    "              parent of the start list's directory, or $ZEM_ROOT); also --root=DIR\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "Qt's own options (-platform, -style, ...) are taken as well.\n"
    "\n"
    "Examples:\n"
    "  zemwin\n"
    "  zemwin ~/ZEM2-demo/ZEM2W/START.ZEM\n"
    "  zemwin /mnt/dos/ZEM2W/START.ZEM --root /mnt/dos\n"
    "\n"
    "The headless commands are in zem (zem --help); the user guide is in\n"
    "/usr/share/doc/zem2/guide.md.\n";

// "--help" ("-h") or "--version" anywhere on the command line, answered before anything else.
const char* HelpRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version") return argv[i];
    }
    return nullptr;
}

// Qt's own options, which it takes with one dash or two: those with a value (given as the next
// word or after "=") and the plain ones.
constexpr std::string_view kQtValueOptions[] = {
    "platform",     "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowtitle", "qwindowicon",        "display",       "name",   "style",
    "stylesheet",   "geometry",           "title",         "icon",   "session"};
constexpr std::string_view kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

template <std::size_t N>
bool Among(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// The option's name without its dashes and without "=VALUE".
std::string_view OptionName(std::string_view word) {
    word.remove_prefix(word.substr(0, 2) == "--" ? 2 : 1);
    return word.substr(0, word.find('='));
}

// The whole command line, before Qt or a display is needed: at most one START-LIST, "--root
// DIR" (or "--root=DIR"), and Qt's own options; the problem, or nothing.
std::string UsageProblem(int argc, char** argv) {
    bool startList = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = arg.find('=') != std::string_view::npos;
        if (arg == "--root" || arg.substr(0, 7) == "--root=") {
            if (hasValue ? arg.size() == 7 : i + 1 >= argc) return "--root needs a directory";
            if (!hasValue) ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            const std::string_view name = OptionName(arg);
            if (Among(kQtValueOptions, name)) {
                if (!hasValue && ++i >= argc) return std::string(arg) + " needs a value";
            } else if (!Among(kQtFlags, name) || hasValue) {
                return "unknown option " + std::string(arg);
            }
        } else if (startList) {
            return "unexpected argument " + std::string(arg);
        } else {
            startList = true;
        }
    }
    return {};
}

// A platform named on the command line needs no display of its own (offscreen, vnc, ...).
bool PlatformNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() > 1 && arg[0] == '-' && OptionName(arg) == "platform") return true;
    }
    return false;
}

bool StartListNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0) {
            ++i;
            continue;
        }
        if (std::strncmp(argv[i], "--root=", 7) == 0) continue;
        return true;
    }
    return false;
}

// The demo as installed (share/zem2/demo beside bin/), else in the source tree of a build.
std::vector<std::string> DemoDirs() {
    std::vector<std::string> dirs = {
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zem2/demo"))
            .absolutePath()
            .toStdString()};
#ifdef ZEM_SOURCE_DEMO_DIR
    dirs.emplace_back(ZEM_SOURCE_DEMO_DIR);
#endif
    return dirs;
}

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
    if (const char* request = HelpRequest(argc, argv)) {
        if (std::strcmp(request, "--version") == 0) {
            std::printf("zemwin (ZEM/2) %s\n", zem::kVersion);
        } else {
            std::fputs(kUsage, stdout);
        }
        return 0;
    }
    if (const std::string problem = UsageProblem(argc, argv); !problem.empty()) {
        std::fprintf(stderr, "zemwin: %s\nTry 'zemwin --help'\n", problem.c_str());
        return 2;
    }
    if (!DisplayAvailable() && !PlatformNamed(argc, argv)) {
        std::fprintf(stderr,
                     "zemwin: no display to open a window on (DISPLAY is not set); the headless "
                     "commands are 'zem info|table|update|date|graph --start START.ZEM ...'\n");
        return 1;
    }
    qInstallMessageHandler(FatalToOneLine);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(nullptr);
    std::string root;
    std::string startList = zem::StartListArgument(argc, argv, &root);
    if (!StartListNamed(argc, argv)) {
        // Started from the menu: a start list given on the command line always wins.
        startList = zem::ChooseStartList(DemoDirs());
        if (startList.empty()) return 0;
    }
    zem::QtUi ui;
    zem::Program program(ui, startList, root);
    QObject::connect(&program.window, &zem::MainWindow::quitRequested, &qapp,
                     [&qapp](int code) { qapp.exit(code); });
    program.Start();
    return qapp.exec();
}
