/*
 * Builds a temporary copy of the demo workspace and owns one Program running on it. Open creates
 * the Program lazily. Start also starts it, makes its window active and pumps. The input methods
 * send real Qt events, or click the button, and then pump so queued work settles before the test
 * reads state. The destructor and Reopen destroy the Program and deliver its deferred deletions
 * before the directory is removed or a new Program is built.
 */
#include "harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/controls.h"
#include "platform/surface.h"
#include "support/demoworkspace.h"

namespace fs = std::filesystem;

namespace zem::test {

namespace {

// Two random numbers go into the name so that harnesses running at the same time get separate
// directories.
fs::path UniqueTempDir() {
    std::random_device rd;
    fs::path d =
        fs::temp_directory_path() / ("zem-gui-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(d);
    return d;
}

}  // namespace

Harness::Harness(const std::function<void(const fs::path&)>& edit) : dir_(UniqueTempDir()) {
    zem::test::CopyDemoWorkspace(dir_);
    if (edit) edit(zem2w());
}

// Destroying the Program first and flushing DeferredDelete lets objects queued with deleteLater go
// while their files still exist. The error_code form keeps a failed removal from throwing out of a
// destructor.
Harness::~Harness() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

Program& Harness::Open() {
    if (!program_)
        program_ = std::make_unique<Program>(ui, (zem2w() / "START.ZEM").string(), dir_.string());
    return *program_;
}

// ScriptedUi is reset so that expectations and records from the previous run do not leak into the
// new one.
Program& Harness::Reopen() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui = ScriptedUi();
    return Open();
}

Program& Harness::Start() {
    Open();
    program_->Start();
    QApplication::setActiveWindow(&program_->window);
    program_->window.activateWindow();
    Pump();
    return *program_;
}

void Harness::Pump() {
    if (program_) program_->window.Pump();
}

// When no widget has the focus, the key goes to the client surface instead.
void Harness::Key(int qtKey, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = &program_->window.client();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
    Pump();
}

void Harness::Click(int id) {
    if (OwnerButton* b = program_->window.Button(id)) b->click();
    Pump();
}

void Harness::Command(int id) {
    program_->window.ChooseMenu(id);
    Pump();
}

// A missing list or row does nothing. The row is scrolled into view first, so its rectangle's
// centre lies inside the viewport that receives the press and release.
void Harness::ListClick(int id, int row) {
    ListBox* list = program_->window.List(id);
    if (!list || !list->item(row)) return;
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &release);
    Pump();
}

int Harness::FocusId() { return program_->window.FocusId(); }

void Harness::Shot(const std::string& name) {
    const fs::path out = fs::path(ZEM_BINARY_DIR) / "screenshots";
    fs::create_directories(out);
    program_->window.Grab().save(QString::fromStdString((out / (name + ".png")).string()));
}

std::string Harness::ReadFile(const std::string& name) const {
    std::ifstream in(zem2w() / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace zem::test
