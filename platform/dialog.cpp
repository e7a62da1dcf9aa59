#include "platform/dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/keys.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem {

namespace {

QString Latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QFont DialogFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    return f;
}

QFont FixedFont() {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(13);
    return f;
}

}  // namespace

DialogBox::DialogBox(const DialogResource& res, DialogProc proc, QWidget* owner)
    : QDialog(owner), res_(res), proc_(std::move(proc)) {
    setWindowTitle(Latin1(res_.caption.empty() ? std::string("ZemWin") : res_.caption));
    setObjectName(Latin1(res_.name));
    setFont(DialogFont());
    setModal(true);
    Build();
}

DialogBox::~DialogBox() = default;

// Lays the controls out in resource order: a static followed by an edit, scroll bar or
// read-only field becomes its label on one row; radios after a group box go into that box, in
// the column each names; push buttons share the bottom row.
void DialogBox::Build() {
    auto* outer = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout();
    QGridLayout* group = nullptr;
    int groupCount = 0;
    std::map<int, int> groupRows;
    const auto& cs = res_.controls;
    for (size_t i = 0; i < cs.size(); ++i) {
        const DialogControl& c = cs[i];
        switch (c.kind) {
            case CtlKind::kStatic: {
                auto* label = new QLabel(Latin1(c.text), this);
                if (c.id >= 0) {
                    label->setFont(FixedFont());
                    controls_[c.id] = label;
                }
                const bool labelsNext =
                    i + 1 < cs.size() &&
                    (cs[i + 1].kind == CtlKind::kEdit || cs[i + 1].kind == CtlKind::kScrollBar ||
                     cs[i + 1].kind == CtlKind::kReadOnly);
                if (labelsNext) {
                    auto* row = new QHBoxLayout();
                    row->addWidget(label);
                    row->addWidget(MakeField(cs[++i]), 1);
                    outer->addLayout(row);
                } else {
                    outer->addWidget(label);
                }
                break;
            }
            case CtlKind::kGroup: {
                auto* box = new QGroupBox(Latin1(c.text), this);
                group = new QGridLayout(box);
                groupRows.clear();
                ++groupCount;
                outer->addWidget(box);
                break;
            }
            case CtlKind::kRadio: {
                auto* rb = new QRadioButton(Latin1(c.text), this);
                rb->setObjectName(QStringLiteral("ctl%1").arg(c.id));
                // Plain radios: only the procedure selects them.
                rb->setAutoExclusive(false);
                rb->setFont(FixedFont());
                controls_[c.id] = rb;
                const int rid = c.id;
                connect(rb, &QAbstractButton::clicked, this, [this, rb, rid] {
                    rb->setChecked(!rb->isChecked());  // undo Qt's own toggle
                    Click(rid);
                });
                if (!group) {
                    auto* box = new QGroupBox(this);
                    group = new QGridLayout(box);
                    ++groupCount;
                    outer->addWidget(box);
                }
                const int row = groupRows[c.column]++;
                group->addWidget(rb, row, c.column);
                // The arrow keys select within the group (RadioKey); Qt's own handling of
                // them would only move the focus, since the radios are not exclusive.
                rb->installEventFilter(this);
                radioPlaces_[c.id] = {groupCount, c.column, row};
                radioOrder_.push_back(c.id);
                break;
            }
            case CtlKind::kButton: {
                auto* b = new QPushButton(Latin1(c.text), this);
                b->setObjectName(QStringLiteral("ctl%1").arg(c.id));
                if (c.id == IDOK) b->setDefault(true);
                controls_[c.id] = b;
                const int bid = c.id;
                connect(b, &QPushButton::clicked, this, [this, bid] { Click(bid); });
                buttons->addWidget(b);
                break;
            }
            case CtlKind::kScrollBar:
            case CtlKind::kEdit:
            case CtlKind::kReadOnly:
                outer->addWidget(MakeField(c));
                break;
            case CtlKind::kSwatch: {
                auto* s = new Surface(this);
                s->setObjectName(QStringLiteral("ctl%1").arg(c.id));
                s->setMinimumSize(240, 40);
                s->SetBackground(QColor(255, 255, 255));
                s->Erase();
                connect(s, &Surface::resized, this, [this] { Send(WM_PAINT, 0, 0); });
                controls_[c.id] = s;
                outer->addWidget(s);
                break;
            }
        }
    }
    outer->addLayout(buttons);
    adjustSize();
}

QWidget* DialogBox::MakeField(const DialogControl& n) {
    if (n.kind == CtlKind::kScrollBar) {
        auto* sb = new QScrollBar(Qt::Horizontal, this);
        sb->setMinimumWidth(220);
        // A tab stop like the rest of the dialog; its keys become scroll codes (eventFilter).
        sb->setFocusPolicy(Qt::StrongFocus);
        sb->installEventFilter(this);
        sb->setObjectName(QStringLiteral("ctl%1").arg(n.id));
        controls_[n.id] = sb;
        scrolls_[n.id] = sb;
        const int sid = n.id;
        connect(sb, &QAbstractSlider::actionTriggered, this, [this, sb, sid](int a) {
            int code = -1;
            switch (a) {
                case QAbstractSlider::SliderSingleStepSub:
                    code = SB_LINELEFT;
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    code = SB_LINERIGHT;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = SB_PAGELEFT;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = SB_PAGERIGHT;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = SB_TOP;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = SB_BOTTOM;
                    break;
                case QAbstractSlider::SliderMove:
                    code = SB_THUMBTRACK;
                    break;
                default:
                    break;
            }
            const int pos = sb->sliderPosition();
            // The scroll bar moves only where the procedure puts it.
            sb->setSliderPosition(scrollPos_[sid]);
            if (code >= 0) Scroll(sid, code, pos);
        });
        return sb;
    }
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("ctl%1").arg(n.id));
    e->setFont(FixedFont());
    if (n.kind == CtlKind::kReadOnly) e->setReadOnly(true);
    if (n.capacity > 0)
        e->setMinimumWidth(
            QFontMetrics(FixedFont()).horizontalAdvance(QString(n.capacity + 1, QLatin1Char('0'))));
    controls_[n.id] = e;
    return e;
}

bool DialogBox::Send(int msg, std::uint32_t wParam, std::int64_t lParam) {
    if (ended_ || !proc_) return false;
    inProc_ = true;
    const bool r = proc_(*this, msg, wParam, lParam);
    inProc_ = false;
    return r;
}

// A procedure that returns TRUE from WM_INITDIALOG leaves the focus to the dialog, which gives
// it to its first tab stop (the scroll bar of every picker).
void DialogBox::Init() {
    const bool defaultFocus = Send(WM_INITDIALOG, 0, 0);
    if (defaultFocus && !ended_) FocusFirstTabStop();
    Send(WM_PAINT, 0, 0);
}

void DialogBox::FocusFirstTabStop() {
    for (const DialogControl& c : res_.controls) {
        auto it = controls_.find(c.id);
        if (c.id >= 0 && it != controls_.end() && (it->second->focusPolicy() & Qt::TabFocus)) {
            SetFocusTo(c.id);
            return;
        }
    }
}

int DialogBox::IdOf(const QWidget* w) const {
    for (const auto& [id, control] : controls_)
        if (control == w) return id;
    return -1;
}

int DialogBox::FocusId() const {
    const int id = IdOf(focusWidget());
    return id >= 0 ? id : focusId_;
}

// The scroll bar's keys as the 16-bit scroll bar made them: each key is one scroll message
// to the procedure, which alone moves the thumb. Qt's own mapping (PgUp adding a page) never
// runs.
bool DialogBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    if (auto* rb = qobject_cast<QRadioButton*>(watched))
        return RadioKey(IdOf(rb), static_cast<QKeyEvent*>(event)) ||
               QDialog::eventFilter(watched, event);
    auto* sb = qobject_cast<QScrollBar*>(watched);
    const int id = sb ? IdOf(sb) : -1;
    if (id < 0) return QDialog::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    const int code = ScrollCodeOfKey(VirtualKeyOf(ke->key()));
    if (code < 0 || ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    Scroll(id, code, ScrollPos(id));
    return true;
}

// Centred over its owner, the dialog would hide what the screen keeps visible for it (the
// update-date screen's title and date): it goes below that part, or above it where there is
// no room below.
void DialogBox::StayClearOfKeptArea() {
    auto* win = qobject_cast<MainWindow*>(parentWidget());
    const QRect kept = win ? win->UncoveredGlobal() : QRect();
    const QRect frame = frameGeometry();
    if (kept.isEmpty() || !frame.intersects(kept)) return;
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    const int gap = 8;
    int top = kept.bottom() + 1 + gap;
    if (!room.isEmpty() && top + frame.height() > room.bottom() + 1) {
        const int above = kept.top() - gap - frame.height();
        if (above >= room.top()) top = above;
    }
    move(frame.left(), top);
}

// In a group of radio buttons the arrow keys select, as in every desktop toolkit: the radio
// they move to is clicked, so the procedure selects it and Enter confirms what is shown.
bool DialogBox::RadioKey(int id, QKeyEvent* ke) {
    const int key = ke->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int next = RadioAfterArrow(id, key);
    if (next == id) return true;
    SetFocusTo(next);
    Click(next);
    return true;
}

// Up and Down step through the group in its order, wrapping at the ends; Left and Right go to
// the same row of the neighbouring column (its last row when it is shorter), and step like Up
// and Down in a group of one column.
int DialogBox::RadioAfterArrow(int id, int qtKey) const {
    const auto here = radioPlaces_.find(id);
    if (here == radioPlaces_.end()) return id;
    const RadioPlace place = here->second;
    std::vector<int> group;
    int columns = 0;
    for (int r : radioOrder_) {
        const RadioPlace& p = radioPlaces_.at(r);
        if (p.group != place.group) continue;
        group.push_back(r);
        columns = std::max(columns, p.column + 1);
    }
    const int n = static_cast<int>(group.size());
    const bool sideways = qtKey == Qt::Key_Left || qtKey == Qt::Key_Right;
    const bool forward = qtKey == Qt::Key_Down || qtKey == Qt::Key_Right;
    if (!sideways || columns < 2) {
        const int at = static_cast<int>(std::find(group.begin(), group.end(), id) - group.begin());
        return group[static_cast<size_t>((at + (forward ? 1 : n - 1)) % n)];
    }
    const int column = (place.column + (forward ? 1 : columns - 1)) % columns;
    int best = id;
    for (int r : group) {
        const RadioPlace& p = radioPlaces_.at(r);
        if (p.column == column && p.row <= place.row) best = r;
    }
    return best;
}

void DialogBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    StayClearOfKeptArea();
    if (focusId_ >= 0) SetFocusTo(focusId_);
}

void DialogBox::CheckRadioButton(int first, int last, int checked) {
    for (int id = first; id <= last; ++id)
        if (auto* rb = qobject_cast<QRadioButton*>(controls_.count(id) ? controls_[id] : nullptr))
            rb->setChecked(id == checked);
}

bool DialogBox::IsChecked(int id) const {
    auto it = controls_.find(id);
    auto* rb = it == controls_.end() ? nullptr : qobject_cast<QRadioButton*>(it->second);
    return rb && rb->isChecked();
}

void DialogBox::SetItemText(int id, const std::string& text) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return;
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        e->setText(Latin1(text));
    else if (auto* l = qobject_cast<QLabel*>(it->second))
        l->setText(Latin1(text));
}

std::string DialogBox::ItemText(int id, int maxChars) const {
    auto it = controls_.find(id);
    if (it == controls_.end()) return {};
    QString t;
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        t = e->text();
    else if (auto* l = qobject_cast<QLabel*>(it->second))
        t = l->text();
    std::string s = t.toLatin1().toStdString();
    if (maxChars >= 0 && static_cast<int>(s.size()) > maxChars)
        s.resize(static_cast<size_t>(maxChars));
    return s;
}

void DialogBox::SetScrollRange(int id, int minimum, int maximum) {
    if (auto it = scrolls_.find(id); it != scrolls_.end()) {
        it->second->blockSignals(true);
        it->second->setRange(minimum, maximum);
        it->second->blockSignals(false);
    }
}

void DialogBox::SetScrollPos(int id, int pos) {
    scrollPos_[id] = pos;
    if (auto it = scrolls_.find(id); it != scrolls_.end()) {
        it->second->blockSignals(true);
        it->second->setValue(pos);
        it->second->setSliderPosition(pos);
        it->second->blockSignals(false);
    }
}

int DialogBox::ScrollPos(int id) const {
    auto it = scrollPos_.find(id);
    return it == scrollPos_.end() ? 0 : it->second;
}

void DialogBox::SetFocusTo(int id) {
    focusId_ = id;
    if (auto it = controls_.find(id); it != controls_.end()) it->second->setFocus();
}

void DialogBox::EndDialog(int result) {
    ended_ = true;
    result_ = result;
    if (isVisible()) done(result);
}

Dc* DialogBox::ControlDc(int id) {
    auto it = controls_.find(id);
    auto* s = it == controls_.end() ? nullptr : qobject_cast<Surface*>(it->second);
    if (!s) return nullptr;
    s->update();
    return &s->dc();
}

QColor DialogBox::SwatchPixel(int id) {
    auto it = controls_.find(id);
    auto* s = it == controls_.end() ? nullptr : qobject_cast<Surface*>(it->second);
    if (!s) return {};
    const QImage& img = s->Image();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

void DialogBox::Click(int id) { Send(WM_COMMAND, static_cast<std::uint32_t>(id), 0); }

void DialogBox::Scroll(int id, int code, int pos) {
    Send(WM_HSCROLL, static_cast<std::uint32_t>(code), MakeLong(pos, id));
}

void DialogBox::Type(int id, const std::string& text) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return;
    if (auto* e = qobject_cast<QLineEdit*>(it->second)) e->setText(Latin1(text));
}

// Shows the dialog first, so that Tab and the default button behave as on the screen.
void DialogBox::Key(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (!isVisible()) {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
    }
    const int id = FocusId();
    QWidget* target = controls_.count(id) ? controls_[id] : this;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// Escape (and the close box) send Cancel, which the procedure treats as it likes.
void DialogBox::Escape() { Click(IDCANCEL); }
void DialogBox::reject() {
    if (!ended_) Escape();
}

}  // namespace zem
