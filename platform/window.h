#pragma once
// The one main window. Its client area is a Surface: screens draw into its backing image
// through dc() at any moment, and the widget only copies the image. Qt events, menu actions,
// child notifications and timer ticks arrive at the window procedure as numbered messages.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/message.h"
#include "platform/resources.h"

class QMenuBar;
class QVBoxLayout;

namespace zem {

class Dc;
class Surface;
class ClientArea;

using WindowProc = std::function<std::int64_t(Message&)>;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow();
    ~MainWindow() override;
    void SetProc(WindowProc proc) { proc_ = std::move(proc); }

    // Calls the window procedure now.
    std::int64_t Send(Message& m);
    std::int64_t Send(int code, std::uint32_t wParam = 0, std::int64_t lParam = 0);
    // Queues a command; it is handled after the current message.
    void PostCommand(int id, std::int64_t lParam = 0);
    // Ends the message loop with this code once the current message is done.
    void PostQuit(int code);
    bool QuitPosted() const { return quitPosted_; }

    // Painting.
    Dc& dc();
    Surface& client();
    int ClientWidth() const;
    int ClientHeight() const;
    void Invalidate(bool erase);
    void Validate();
    bool PaintPending() const { return paintPending_; }
    // Delivers a pending paint now (the window is "updated").
    void UpdateNow();
    // Shows what was drawn so far at once, inside a long-running message.
    void ShowNow();
    void SetBackground(QColor c);
    QColor Background() const;
    void SetWaitCursor(bool on);

    // Timer id 1 (the only one the program uses) and others alike.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool TimerRunning(int id) const;

    // Menu bar from a resource; nullptr removes it.
    void SetMenu(const MenuResource* menu);
    const MenuResource* Menu() const { return menu_; }
    // Chooses a menu command as a click would.
    void ChooseMenu(int id);

    // Child controls, by id.
    OwnerButton* CreateButton(int id, const std::string& label, QRect rect);
    ListBox* CreateList(int id, QRect rect, bool ownerDraw = false, int rowHeight = 0);
    QWidget* Control(int id) const;
    OwnerButton* Button(int id) const;
    ListBox* List(int id) const;
    void MoveControl(int id, QRect rect);
    void DestroyControl(int id);
    void SetFocusTo(int id);  // -1: the main window itself
    int FocusId() const;      // -1 when the main window (or nothing) has the focus

    // A part of the client area that the dialogs opened over the window leave visible (what
    // the dialog is about); an empty rectangle lets them centre as usual.
    void KeepUncovered(QRect clientRect) { uncovered_ = clientRect; }
    // The kept part in global coordinates; empty when there is none.
    QRect UncoveredGlobal() const;

    // The window as the user sees it (menu bar, surface and children), for screenshots.
    QImage Grab();

    // Delivers posted commands, paints and timer ticks until nothing is left (tests).
    void Pump();

  signals:
    void quitRequested(int code);

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    friend class ClientArea;
    void DeliverPaint();
    void ClientResized();
    void KeyFromClient(QKeyEvent* e);

    WindowProc proc_;
    QVBoxLayout* layout_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    ClientArea* client_ = nullptr;
    const MenuResource* menu_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
    bool paintPending_ = false;
    bool paintQueued_ = false;
    bool painting_ = false;
    bool erasePending_ = false;
    bool quitPosted_ = false;
    bool destroyed_ = false;
    bool waitCursor_ = false;
    QRect uncovered_;
};

}  // namespace zem
