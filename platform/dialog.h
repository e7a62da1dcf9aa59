#pragma once
// A modal dialog built from a DialogResource and run by a dialog procedure that receives the
// messages of the 16-bit design (WM_INITDIALOG, WM_COMMAND, WM_HSCROLL, WM_PAINT,
// WM_SETFOCUS). The same object serves the screen and the test seam: a script clicks, scrolls
// and types through the same entry points the Qt widgets use.

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/resources.h"

class QScrollBar;
class QLineEdit;
class QLabel;
class QRadioButton;
class QKeyEvent;

namespace zem {

class Dc;
class Surface;
class DialogBox;

// The procedure returns TRUE when it handled the message.
using DialogProc =
    std::function<bool(DialogBox& dlg, int msg, std::uint32_t wParam, std::int64_t lParam)>;

class DialogBox : public QDialog {
    Q_OBJECT
  public:
    DialogBox(const DialogResource& res, DialogProc proc, QWidget* owner);
    ~DialogBox() override;
    const DialogResource& Resource() const { return res_; }

    // Sends WM_INITDIALOG (and the first WM_PAINT for painted controls).
    void Init();
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // Operations for the procedure.
    void CheckRadioButton(int first, int last, int checked);
    bool IsChecked(int id) const;
    void SetItemText(int id, const std::string& text);
    // The control's text, at most maxChars characters.
    std::string ItemText(int id, int maxChars = 1 << 20) const;
    void SetScrollRange(int id, int minimum, int maximum);
    void SetScrollPos(int id, int pos);
    int ScrollPos(int id) const;
    void SetFocusTo(int id);
    // The control with the keyboard focus (the one the procedure or Tab gave it to).
    int FocusId() const;
    void EndDialog(int result);
    Dc* ControlDc(int id);       // swatch surfaces
    QColor SwatchPixel(int id);  // the colour in the middle of a swatch, for tests

    // User actions, from the widgets or a script.
    void Click(int id);
    void Scroll(int id, int code, int pos = 0);
    void Type(int id, const std::string& text);
    void Escape();
    // A key pressed and released on the control with the focus, as a user would type it.
    void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    QWidget* MakeField(const DialogControl& c);
    bool Send(int msg, std::uint32_t wParam, std::int64_t lParam);
    void FocusFirstTabStop();
    void StayClearOfKeptArea();
    // The radio an arrow key moves to from radio id in its group; id itself when none.
    int RadioAfterArrow(int id, int qtKey) const;
    bool RadioKey(int id, QKeyEvent* ke);
    int IdOf(const QWidget* w) const;

    DialogResource res_;
    DialogProc proc_;
    std::map<int, QWidget*> controls_;
    std::map<int, QScrollBar*> scrolls_;
    std::map<int, int> scrollPos_;  // the position the procedure set last
    // Where each radio stands: its group box (counted in resource order), column and row.
    struct RadioPlace {
        int group = 0, column = 0, row = 0;
    };
    std::map<int, RadioPlace> radioPlaces_;
    std::vector<int> radioOrder_;  // radio ids in resource order
    bool ended_ = false;
    int result_ = 0;
    int focusId_ = -1;
    bool inProc_ = false;
};

}  // namespace zem
