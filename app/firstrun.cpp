/*
 * Picks the start list (START.ZEM) the program opens. The order is one in the current directory,
 * then the one remembered in settings, and otherwise the user is asked to copy the demo workspace
 * to the home directory or browse for a list. A chosen path is saved in settings so the next run
 * finds it at once. The demo is copied only when the destination has no start list yet, so an
 * existing copy keeps the user's changes.
 */
#include "app/firstrun.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <filesystem>
#include <system_error>

namespace zem {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLastStartList = "lastStartList";

bool HasStartList(const fs::path& workspace) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return fs::is_regular_file(workspace / "ZEM2W" / "START.ZEM", ec);
}

QSettings Settings() { return QSettings(QStringLiteral("zem2"), QStringLiteral("zemwin")); }

}  // namespace

std::string FindDemoWorkspace(const std::vector<std::string>& dirs) {
    for (const std::string& dir : dirs) {
        // Empty entries are skipped and the first directory holding ZEM2W/START.ZEM wins. Its path
        // is normalised, so "a/./b/" comes back as "a/b/".
        if (!dir.empty() && HasStartList(dir)) return fs::path(dir).lexically_normal().string();
    }
    return {};
}

std::string CopyDemoWorkspace(const std::string& demo, const std::string& dest,
                              std::string* error) {
    const fs::path startList = fs::path(dest) / "ZEM2W" / "START.ZEM";
    std::error_code ec;
    // A destination that already has the start list is left as it is, and its path is returned
    // without copying.
    if (!HasStartList(dest)) {
        fs::create_directories(dest, ec);
        if (!ec) fs::copy(demo, dest, fs::copy_options::recursive, ec);
        if (!ec) {
            // Installed files are read-only for the user; the copy is the user's to change.
            for (const auto& entry : fs::recursive_directory_iterator(dest, ec)) {
                // Owner read and write are added to each copied entry; other permission bits stay.
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::add, ec);
                if (ec) break;
            }
        }
        // Any failure while creating, copying or changing permissions reports its message and
        // returns an empty path.
        if (ec) {
            if (error) *error = ec.message();
            return {};
        }
    }
    return startList.string();
}

std::string ChooseStartList(const std::vector<std::string>& demoDirs) {
    std::error_code ec;
    // A START.ZEM in the current directory is taken first and returned as that relative name.
    if (fs::is_regular_file("START.ZEM", ec)) return "START.ZEM";
    QSettings settings = Settings();
    const std::string last = settings.value(kLastStartList).toString().toStdString();
    // A remembered path whose file is gone falls through to the question box.
    if (!last.empty() && fs::is_regular_file(last, ec)) return last;

    const std::string demo = FindDemoWorkspace(demoDirs);
    const QString demoCopy = QDir::homePath() + QStringLiteral("/ZEM2-demo");
    QMessageBox box(QMessageBox::Question, QStringLiteral("ZEM/2"),
                    QStringLiteral("No workspace to open yet."), QMessageBox::NoButton);
    box.setInformativeText(
        demo.empty() ? QStringLiteral("Open the start list (START.ZEM) of a workspace.")
                     : QStringLiteral("Try the demo workspace (copied to %1, where you can "
                                      "change it freely), or open the start list (START.ZEM) "
                                      "of a workspace of your own.")
                           .arg(demoCopy));
    QPushButton* demoButton =
        demo.empty() ? nullptr
                     : box.addButton(QStringLiteral("Open the &Demo"), QMessageBox::AcceptRole);
    QPushButton* openButton =
        box.addButton(QStringLiteral("&Open a Start List..."), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("&Quit"), QMessageBox::RejectRole);
    // The demo button is the default when a demo was found, else the open button.
    box.setDefaultButton(demoButton != nullptr ? demoButton : openButton);
    box.exec();

    std::string chosen;
    // Quit or closing the box leaves the choice empty, and the function returns an empty path.
    if (demoButton != nullptr && box.clickedButton() == demoButton) {
        std::string error;
        chosen = CopyDemoWorkspace(demo, demoCopy.toStdString(), &error);
        // A failed copy shows its error and returns empty without touching the saved setting.
        if (chosen.empty()) {
            QMessageBox::critical(nullptr, QStringLiteral("ZEM/2"),
                                  QStringLiteral("The demo could not be copied to %1: %2")
                                      .arg(demoCopy, QString::fromStdString(error)));
        }
    } else if (box.clickedButton() == openButton) {
        // A cancelled file dialog gives an empty string, so nothing is remembered.
        chosen = QFileDialog::getOpenFileName(
                     nullptr, QStringLiteral("Open Start List"), QDir::homePath(),
                     QStringLiteral("Start lists (*.ZEM *.zem);;All files (*)"))
                     .toStdString();
    }
    if (!chosen.empty()) settings.setValue(kLastStartList, QString::fromStdString(chosen));
    return chosen;
}

}  // namespace zem
