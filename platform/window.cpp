/*
 * Hosts a screen: a MainWindow with an optional menu bar and a ClientArea surface, turning Qt
 * events into Message values handed to proc_ through Send. Client keys, resizes and focus, menu
 * choices, timers, control notifications, activation and close all become messages, and
 * PostCommand and PostQuit queue theirs on the event loop. Invalidate collects paint requests into
 * one later WM_PAINT, with paintPending_, erasePending_, paintQueued_ and painting_ shared by
 * Invalidate, Validate, DeliverPaint, UpdateNow and Pump. Controls are kept by id in controls_ as
 * children of the client area.
 */
#include "platform/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/dc.h"
#include "platform/keys.h"
#include "platform/surface.h"

namespace zem {

// The client area: the surface that takes the keys the main window itself receives.
class ClientArea : public Surface {
  public:
    ClientArea(MainWindow* owner) : Surface(owner), owner_(owner) {
        // Takes the focus both by Tab and by click.
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(QStringLiteral("client"));
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override { owner_->KeyFromClient(e); }
    void resizeEvent(QResizeEvent* e) override {
        Surface::resizeEvent(e);
        owner_->ClientResized();
    }
    void focusInEvent(QFocusEvent* e) override {
        Surface::focusInEvent(e);
        owner_->Send(WM_SETFOCUS);
    }
    // Returning false keeps Tab from moving the focus out of the client area, so the key arrives
    // in keyPressEvent.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    MainWindow* owner_;
};

MainWindow::MainWindow() {
    // The window is not deleted on close; closeEvent sends WM_DESTROY instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    // A menu bar inside the window, hidden until SetMenu gives it items.
    menuBar_->setNativeMenuBar(false);
    menuBar_->hide();
    layout_->setMenuBar(menuBar_);
    client_ = new ClientArea(this);
    layout_->addWidget(client_);
}

MainWindow::~MainWindow() = default;

// Messages sent before a procedure is set return 0.
std::int64_t MainWindow::Send(Message& m) { return proc_ ? proc_(m) : 0; }

std::int64_t MainWindow::Send(int code, std::uint32_t wParam, std::int64_t lParam) {
    Message m{code, wParam, lParam, nullptr};
    return Send(m);
}

// Queued, so the command runs after the events already waiting rather than inside the caller.
void MainWindow::PostCommand(int id, std::int64_t lParam) {
    QMetaObject::invokeMethod(
        this, [this, id, lParam] { Send(WM_COMMAND, static_cast<std::uint32_t>(id), lParam); },
        Qt::QueuedConnection);
}

void MainWindow::PostQuit(int code) {
    // Only the first quit is posted; from then on DeliverPaint no longer paints.
    if (quitPosted_) return;
    quitPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this, code] { emit quitRequested(code); }, Qt::QueuedConnection);
}

Dc& MainWindow::dc() { return client_->dc(); }
Surface& MainWindow::client() { return *client_; }
int MainWindow::ClientWidth() const { return client_->width(); }
int MainWindow::ClientHeight() const { return client_->height(); }

// A paint is delivered once the queued messages before it are handled, as the lowest-priority
// message of the 16-bit design was.
void MainWindow::Invalidate(bool erase) {
    paintPending_ = true;
    // Erase requests accumulate: one erasing Invalidate among several makes the next paint erase.
    erasePending_ = erasePending_ || erase;
    // One queued DeliverPaint serves every Invalidate made before it runs.
    if (paintQueued_) return;
    paintQueued_ = true;
    QMetaObject::invokeMethod(this, &MainWindow::DeliverPaint, Qt::QueuedConnection);
}

void MainWindow::Validate() {
    // Leaves a queued DeliverPaint in place; it then finds nothing pending.
    paintPending_ = false;
    erasePending_ = false;
}

// A paint that opens a modal box (a startup failure) runs a nested event loop; a paint asked
// for meanwhile waits until the first one has returned instead of running inside it.
void MainWindow::DeliverPaint() {
    paintQueued_ = false;
    // A paint asked for during WM_PAINT (painting_ set) stays pending and is queued again below
    // once this one returns.
    if (!paintPending_ || quitPosted_ || painting_) return;
    if (erasePending_) client_->Erase();
    // Cleared before WM_PAINT, so an Invalidate from inside the procedure counts as a new request.
    paintPending_ = false;
    erasePending_ = false;
    painting_ = true;
    Send(WM_PAINT);
    painting_ = false;
    client_->update();
    if (paintPending_ && !paintQueued_) {
        paintQueued_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::DeliverPaint, Qt::QueuedConnection);
    }
}

// Paints at once; the DeliverPaint already queued then finds nothing to do.
void MainWindow::UpdateNow() {
    if (paintPending_) DeliverPaint();
}

void MainWindow::ShowNow() {
    if (client_->isVisible()) client_->ShowNow();
}

void MainWindow::SetBackground(QColor c) { client_->SetBackground(c); }
QColor MainWindow::Background() const { return client_->Background(); }

void MainWindow::SetWaitCursor(bool on) {
    // Override cursors stack, so each switch on is matched by exactly one restore.
    if (on == waitCursor_) return;
    waitCursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::SetTimer(int id, int milliseconds) {
    // One QTimer per id, created on first use and reused; it repeats, sending WM_TIMER with the id
    // on each timeout, and starting it again restarts the interval. An interval below 1 runs as 1
    // ms.
    auto& t = timers_[id];
    if (!t) {
        t = std::make_unique<QTimer>();
        connect(t.get(), &QTimer::timeout, this,
                [this, id] { Send(WM_TIMER, static_cast<std::uint32_t>(id)); });
    }
    t->start(std::max(1, milliseconds));
}

void MainWindow::KillTimer(int id) {
    // Stopping keeps the timer object, so SetTimer can restart it.
    if (auto it = timers_.find(id); it != timers_.end() && it->second) it->second->stop();
}

bool MainWindow::TimerRunning(int id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second && it->second->isActive();
}

void MainWindow::SetMenu(const MenuResource* menu) {
    menu_ = menu;
    // Each call rebuilds the whole bar from the resource.
    menuBar_->clear();
    if (!menu) {
        menuBar_->hide();
        return;
    }
    // Recursive through std::function, so popups nest to any depth: each popup becomes a QMenu
    // added to the bar or the enclosing menu, and any other item becomes an action sending
    // WM_COMMAND with its id.
    std::function<void(QWidget*, const std::vector<MenuItem>&)> add =
        [&](QWidget* into, const std::vector<MenuItem>& items) {
            for (const MenuItem& it : items) {
                const QString text = QString::fromLatin1(it.text.c_str());
                if (!it.popup.empty()) {
                    auto* sub = new QMenu(text, into);
                    add(sub, it.popup);
                    if (auto* bar = qobject_cast<QMenuBar*>(into))
                        bar->addMenu(sub);
                    else
                        static_cast<QMenu*>(into)->addMenu(sub);
                    continue;
                }
                auto* a = new QAction(text, into);
                const int id = it.id;
                connect(a, &QAction::triggered, this, [this, id] { ChooseMenu(id); });
                into->addAction(a);
            }
        };
    add(menuBar_, menu->items);
    menuBar_->show();
}

void MainWindow::ChooseMenu(int id) { Send(WM_COMMAND, static_cast<std::uint32_t>(id), 0); }

OwnerButton* MainWindow::CreateButton(int id, const std::string& label, QRect rect) {
    // A control already holding the id is destroyed first, so each id names one widget.
    DestroyControl(id);
    // The button's notifications go straight to the procedure through Send.
    auto* b = new OwnerButton(
        id, QString::fromLatin1(label.c_str()), [this](Message& m) { return Send(m); }, client_);
    b->setGeometry(rect);
    b->show();
    controls_[id] = b;
    return b;
}

ListBox* MainWindow::CreateList(int id, QRect rect, bool ownerDraw, int rowHeight) {
    DestroyControl(id);
    auto* l = new ListBox(
        id, ownerDraw, rowHeight, [this](Message& m) { return Send(m); }, client_);
    l->setGeometry(rect);
    l->show();
    controls_[id] = l;
    return l;
}

QWidget* MainWindow::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}
OwnerButton* MainWindow::Button(int id) const { return qobject_cast<OwnerButton*>(Control(id)); }
ListBox* MainWindow::List(int id) const { return qobject_cast<ListBox*>(Control(id)); }

void MainWindow::MoveControl(int id, QRect rect) {
    if (QWidget* w = Control(id)) w->setGeometry(rect);
}

void MainWindow::DestroyControl(int id) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return;
    QWidget* w = it->second;
    controls_.erase(it);
    // Read before hiding, since hiding moves the focus away; the focus then goes back to the
    // client area so keys keep arriving.
    const bool hadFocus = w->hasFocus();
    w->hide();
    w->setParent(nullptr);
    // Deleted later, so a control destroyed from its own notification is not freed while still in
    // use.
    w->deleteLater();
    if (hadFocus) client_->setFocus();
}

QRect MainWindow::UncoveredGlobal() const {
    // uncovered_ is in client coordinates; an empty one gives an empty rectangle.
    if (uncovered_.isEmpty()) return {};
    return QRect(client_->mapToGlobal(uncovered_.topLeft()), uncovered_.size());
}

void MainWindow::SetFocusTo(int id) {
    // A negative id means the client area itself.
    if (id < 0) {
        client_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* w = Control(id)) w->setFocus(Qt::OtherFocusReason);
}

int MainWindow::FocusId() const {
    // The first control found with the focus; -1 when the client area or nothing holds it.
    for (const auto& [id, w] : controls_)
        if (w->hasFocus()) return id;
    return -1;
}

QImage MainWindow::Grab() {
    client_->Image();  // ends drawing so the surface is complete
    // With a menu the user sees it above the client area.
    if (!menuBar_->isHidden()) return grab().toImage();
    return client_->grab().toImage();
}

void MainWindow::Pump() {
    // Runs the event loop until no paint is queued, at most 50 rounds, since handled events can
    // queue more; the second sendPostedEvents catches a DeliverPaint queued by the last round.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!paintQueued_) {
            QCoreApplication::sendPostedEvents();
            if (!paintQueued_) break;
        }
    }
    // Objects passed to deleteLater are freed only here, since sendPostedEvents without an event
    // type leaves DeferredDelete events waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    // WM_DESTROY goes out only on the first close.
    if (destroyed_) return;
    destroyed_ = true;
    Send(WM_DESTROY);
}

// Colours are RGB under Qt, so the palette messages only tell a screen that the window came
// to the front or that the system colours changed.
bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && proc_) {
        // A procedure answering 1 gets the whole client area erased and repainted.
        if (Send(WM_QUERYNEWPALETTE) == 1) Invalidate(true);
    } else if (e->type() == QEvent::ApplicationPaletteChange && proc_) {
        Send(WM_PALETTECHANGED);
    }
    return QWidget::event(e);
}

void MainWindow::ClientResized() {
    // Width and height travel packed into one lParam by MakeLong.
    Send(WM_SIZE, 0, MakeLong(client_->width(), client_->height()));
}

void MainWindow::KeyFromClient(QKeyEvent* e) {
    const int vk = VirtualKeyOf(e->key());
    // A key with a virtual-key code sends WM_KEYDOWN. Printable text in the Latin-1 range then
    // sends WM_CHAR with its first character, and Return, Tab, Backspace and Escape send WM_CHAR
    // with their key code. One press can therefore yield both messages.
    if (vk != 0) Send(WM_KEYDOWN, static_cast<std::uint32_t>(vk));
    const QString text = e->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() < 256)
        Send(WM_CHAR, text.at(0).unicode());
    else if (vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE)
        Send(WM_CHAR, static_cast<std::uint32_t>(vk));
}

}  // namespace zem
