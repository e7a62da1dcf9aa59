#pragma once
// The seam through which message boxes and modal dialogs run. On the screen they are Qt
// modal windows; in a test a ScriptedUi answers message boxes and plays a dialog's clicks,
// scrolls and typing against the real dialog procedure, without a nested event loop.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"

class QWidget;

namespace zem {

class UiDriver {
  public:
    virtual ~UiDriver() = default;
    // Returns IDOK, IDYES or IDNO.
    virtual int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                           unsigned style) = 0;
    // Runs the dialog to its end; returns the code the procedure ended it with.
    virtual int DialogBoxModal(QWidget* owner, const DialogResource& res, DialogProc proc) = 0;
    // Asks for an existing file to open; filter as "CSV files (*.csv *.CSV)". Empty when the
    // user cancelled.
    virtual std::string OpenFileName(QWidget* owner, const std::string& title,
                                     const std::string& filter) = 0;
};

class QtUi : public UiDriver {
  public:
    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) override;
    int DialogBoxModal(QWidget* owner, const DialogResource& res, DialogProc proc) override;
    std::string OpenFileName(QWidget* owner, const std::string& title,
                             const std::string& filter) override;
};

// One step of a scripted dialog.
struct DialogStep {
    enum Kind { kClick, kScroll, kType, kEscape, kInspect, kKey };
    Kind kind = kClick;
    int id = 0;
    int code = 0;  // scroll code; Qt key of a kKey step
    int pos = 0;   // thumb position
    int times = 1;
    std::string text;
    std::function<void(DialogBox&)> inspect;

    static DialogStep Make(Kind k, int id = 0) {
        DialogStep s;
        s.kind = k;
        s.id = id;
        return s;
    }
    static DialogStep Click(int id) { return Make(kClick, id); }
    static DialogStep Ok() { return Click(1); }
    static DialogStep Scroll(int code, int times = 1, int pos = 0, int id = 10) {
        DialogStep s = Make(kScroll, id);
        s.code = code;
        s.times = times;
        s.pos = pos;
        return s;
    }
    static DialogStep Type(int id, std::string text) {
        DialogStep s = Make(kType, id);
        s.text = std::move(text);
        return s;
    }
    static DialogStep Escape() { return Make(kEscape); }
    // A key on the control with the focus (the dialog is shown for it).
    static DialogStep Key(int qtKey, int times = 1) {
        DialogStep s = Make(kKey);
        s.code = qtKey;
        s.times = times;
        return s;
    }
    static DialogStep Inspect(std::function<void(DialogBox&)> f) {
        DialogStep s = Make(kInspect);
        s.inspect = std::move(f);
        return s;
    }
};

class ScriptedUi : public UiDriver {
  public:
    struct ShownBox {
        std::string text, caption;
        unsigned style = 0;
    };
    struct ShownDialog {
        std::string name;
        std::map<int, std::string> textsAtInit;  // texts of every control after WM_INITDIALOG
        std::map<int, std::string> textsAtEnd;
        std::vector<int> checkedAtEnd;
        int focusAtInit = -1;
        bool endedByScript = true;
    };

    // Answers for the next message boxes, in order; unscripted boxes get their first button.
    void Answer(int id) { answers_.push_back(id); }
    // Steps for the next dialog; an unscripted dialog gets OK. name, when not empty, must match
    // the dialog (case-insensitive) or the test sees it in mismatches.
    void Expect(std::string name, std::vector<DialogStep> steps) {
        scripts_.push_back({std::move(name), std::move(steps)});
    }

    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) override;
    int DialogBoxModal(QWidget* owner, const DialogResource& res, DialogProc proc) override;
    // The answer to the next file dialog, in order; an unscripted one is cancelled.
    void ChooseFile(std::string path) { files_.push_back(std::move(path)); }
    std::string OpenFileName(QWidget* owner, const std::string& title,
                             const std::string& filter) override;

    std::vector<ShownBox> boxes;
    std::vector<std::string> fileDialogs;  // the titles of the file dialogs shown
    std::vector<ShownDialog> dialogs;
    std::vector<std::string> mismatches;
    size_t PendingScripts() const { return scripts_.size(); }

  private:
    struct Script {
        std::string name;
        std::vector<DialogStep> steps;
    };
    std::deque<int> answers_;
    std::deque<std::string> files_;
    std::deque<Script> scripts_;
};

}  // namespace zem
