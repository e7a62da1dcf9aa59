/*
 * Implements message boxes, modal dialogs and file dialogs twice: QtUi shows real Qt windows,
 * while ScriptedUi answers from queues a test fills and records what was shown. Both build the
 * DialogBox and call Init, after which the procedure may already have ended it. QtUi then runs the
 * dialog's own event loop, whereas ScriptedUi plays the queued steps directly on the dialog. Each
 * scripted call takes at most one entry from its queue and falls back to a default answer when the
 * queue is empty.
 */
#include "platform/ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>
#include <cctype>

#include "platform/message.h"

namespace zem {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    // Each char is cast to unsigned char before toupper, as that function requires; strings of
    // different length never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Collects only controls that have an id and show text (edits, read-only edits and statics), keyed
// by id.
std::map<int, std::string> Texts(const DialogBox& d) {
    std::map<int, std::string> out;
    for (const DialogControl& c : d.Resource().controls)
        if (c.id >= 0 && (c.kind == CtlKind::kEdit || c.kind == CtlKind::kReadOnly ||
                          c.kind == CtlKind::kStatic))
            out[c.id] = d.ItemText(c.id);
    return out;
}

}  // namespace

int QtUi::MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                     unsigned style) {
    QMessageBox box(owner);
    // Latin-1 conversion: each byte of the strings becomes one character.
    box.setWindowTitle(QString::fromLatin1(caption.c_str()));
    box.setText(QString::fromLatin1(text.c_str()));
    if (style & MB_ICONHAND)
        box.setIcon(QMessageBox::Critical);
    else if (style & MB_ICONQUESTION)
        box.setIcon(QMessageBox::Question);
    // The low four bits of style select the buttons; anything other than MB_YESNO gets a single
    // OK.
    if ((style & 0xF) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

int QtUi::DialogBoxModal(QWidget* owner, const DialogResource& res, DialogProc proc) {
    DialogBox d(res, std::move(proc), owner);
    d.Init();
    // Init may already end the dialog, in which case no window is shown.
    if (!d.Ended()) d.exec();
    return d.Result();
}

std::string QtUi::OpenFileName(QWidget* owner, const std::string& title,
                               const std::string& filter) {
    return QFileDialog::getOpenFileName(owner, QString::fromStdString(title), QString(),
                                        QString::fromStdString(filter))
        .toStdString();
}

std::string ScriptedUi::OpenFileName(QWidget*, const std::string& title, const std::string&) {
    fileDialogs.push_back(title);
    // An empty path, as a cancelled dialog gives.
    if (files_.empty()) return "";
    std::string path = std::move(files_.front());
    files_.pop_front();
    return path;
}

int ScriptedUi::MessageBox(QWidget*, const std::string& text, const std::string& caption,
                           unsigned style) {
    boxes.push_back({text, caption, style});
    // Unscripted boxes get the first button: Yes for a yes/no box, OK otherwise.
    const int first = (style & 0xF) == MB_YESNO ? IDYES : IDOK;
    if (answers_.empty()) return first;
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

int ScriptedUi::DialogBoxModal(QWidget* owner, const DialogResource& res, DialogProc proc) {
    DialogBox d(res, std::move(proc), owner);
    d.Init();
    ShownDialog shown;
    shown.name = res.name;
    shown.textsAtInit = Texts(d);
    shown.focusAtInit = d.FocusId();
    // Without a script the dialog is simply clicked OK, id 1.
    std::vector<DialogStep> steps{DialogStep::Ok()};
    if (!scripts_.empty()) {
        Script s = std::move(scripts_.front());
        scripts_.pop_front();
        // An unnamed script fits any dialog; a wrong name is recorded but its steps still run.
        if (!s.name.empty() && !SameName(s.name, res.name))
            mismatches.push_back("expected " + s.name + ", opened " + res.name);
        steps = std::move(s.steps);
    }
    for (const DialogStep& st : steps) {
        // Each step runs times times, at least once, and stops as soon as the dialog ends; the
        // remaining steps then do nothing, since their loops see Ended too.
        for (int t = 0; t < std::max(1, st.times) && !d.Ended(); ++t) {
            switch (st.kind) {
                case DialogStep::kClick:
                    d.Click(st.id);
                    break;
                case DialogStep::kScroll:
                    d.Scroll(st.id, st.code, st.pos);
                    break;
                case DialogStep::kType:
                    d.Type(st.id, st.text);
                    break;
                case DialogStep::kEscape:
                    d.Escape();
                    break;
                case DialogStep::kInspect:
                    st.inspect(d);
                    break;
                case DialogStep::kKey:
                    d.Key(st.code);
                    break;
            }
        }
    }
    // A dialog shown for its keys hands the activation back to its owner, as a modal loop does.
    const bool keyed = std::any_of(steps.begin(), steps.end(), [](const DialogStep& st) {
        return st.kind == DialogStep::kKey;
    });
    if (keyed && d.isVisible()) d.hide();
    if (keyed && owner && owner->window()->isVisible()) {
        // The platform reports the dialog's window gone first; then the owner is active again.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(owner->window());
        owner->window()->activateWindow();
    }
    // endedByScript tells the test that the script left the dialog open; the result is then that
    // of the OK click.
    if (!d.Ended()) {
        // A script that leaves the dialog open would hang a real user; end it as OK would.
        shown.endedByScript = false;
        d.Click(IDOK);
    }
    shown.textsAtEnd = Texts(d);
    for (const DialogControl& c : res.controls)
        if (c.kind == CtlKind::kRadio && d.IsChecked(c.id)) shown.checkedAtEnd.push_back(c.id);
    dialogs.push_back(std::move(shown));
    return d.Result();
}

}  // namespace zem
