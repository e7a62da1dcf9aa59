/*
 * Wraps Qt widgets as the window's owner-drawn buttons and list boxes, turning their events into
 * Message values passed to the owner's SendFn. Clicks and list selection changes go out as
 * WM_COMMAND with the control's id; painting goes out as WM_DRAWITEM carrying a DrawItem whose Dc
 * the owner draws into. The list's quiet_ flag is raised around changes its own methods make, so
 * only changes of the current row made by the user notify the owner.
 */
#include "platform/controls.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/dc.h"

namespace zem {

OwnerButton::OwnerButton(int id, const QString& label, SendFn owner, QWidget* parent)
    : QAbstractButton(parent), id_(id), owner_(std::move(owner)) {
    setText(label);
    setObjectName(QStringLiteral("ctl%1").arg(id));
    setFocusPolicy(Qt::StrongFocus);
    // Each completed click, by mouse or by Space, becomes a WM_COMMAND whose word parameter is the
    // id and whose long parameter is 0.
    connect(this, &QAbstractButton::clicked, this, [this] {
        Message m{WM_COMMAND, static_cast<std::uint32_t>(id_), 0, nullptr};
        owner_(m);
    });
}

// The owner draws into an off-screen image the size of the button in device pixels, at least 1×1
// and filled light gray first, so whatever it leaves unpainted shows gray; right and bottom are
// logical pixels, which the image's device pixel ratio scales.
void OwnerButton::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    QImage img(QSize(std::max(1, static_cast<int>(width() * dpr)),
                     std::max(1, static_cast<int>(height() * dpr))),
               QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::lightGray);
    {
        Dc dc(&img);
        DrawItem item;
        item.ctlId = id_;
        item.right = width();
        item.bottom = height();
        item.focused = hasFocus();
        // The pressed state reaches the owner as selected.
        item.selected = isDown();
        item.dc = &dc;
        Message m{WM_DRAWITEM, static_cast<std::uint32_t>(id_), 0, &item};
        owner_(m);
    }
    QPainter p(this);
    p.drawImage(0, 0, img);
}

// A button takes Space (to click) and nothing else: other keys stop here, as a push button's
// own procedure ignores them.
void OwnerButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) QAbstractButton::keyPressEvent(e);
    e->accept();
}
void OwnerButton::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) QAbstractButton::keyReleaseEvent(e);
    e->accept();
}
// Repainting on each focus change lets the owner redraw its focus mark.
void OwnerButton::focusInEvent(QFocusEvent* e) {
    QAbstractButton::focusInEvent(e);
    update();
}
void OwnerButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    update();
}

namespace {

// Paints a row of an owner-drawn list through the owner's WM_DRAWITEM.
class OwnerRowDelegate : public QStyledItemDelegate {
  public:
    OwnerRowDelegate(ListBox* list, SendFn owner)
        : QStyledItemDelegate(list), list_(list), owner_(std::move(owner)) {}
    // The owner draws each row through a Dc on the view's own painter, offset so that (0,0) is the
    // row's top-left corner; save and restore keep the owner's pen, brush and font from carrying
    // over into the next row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        Dc dc;
        dc.AttachPainter(painter, option.rect.left(), option.rect.top());
        DrawItem item;
        item.ctlId = list_->id();
        item.itemId = index.row();
        item.right = option.rect.width();
        item.bottom = option.rect.height();
        item.selected = option.state & QStyle::State_Selected;
        // A selected row counts as focused whenever the list itself has focus, not only when the
        // view marks it with State_HasFocus.
        item.focused =
            (option.state & QStyle::State_HasFocus) || (item.selected && list_->hasFocus());
        item.dc = &dc;
        Message m{WM_DRAWITEM, static_cast<std::uint32_t>(list_->id()), 0, &item};
        owner_(m);
        painter->restore();
    }
    // Every row is the viewport's width and the fixed row height, matching the uniform item sizes
    // set on the list.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(list_->viewport()->width(), list_->RowHeight());
    }

  private:
    ListBox* list_;
    SendFn owner_;
};

}  // namespace

ListBox::ListBox(int id, bool ownerDraw, int rowHeight, SendFn owner, QWidget* parent)
    : QListWidget(parent),
      id_(id),
      ownerDraw_(ownerDraw),
      rowHeight_(rowHeight),
      owner_(std::move(owner)) {
    setObjectName(QStringLiteral("ctl%1").arg(id));
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With the vertical scroll bar always shown, the viewport width and RowsPerPage do not change
    // as rows are added.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(13);
    setFont(f);
    if (ownerDraw_) setItemDelegate(new OwnerRowDelegate(this, owner_));
    // Only row changes made while quiet_ is false, that is by the user rather than by AddString,
    // ResetContent or SetCurSel, reach the owner.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!quiet_) Notify(LBN_SELCHANGE);
    });
}

void ListBox::Notify(int code) {
    // The notification code goes in the high word of the long parameter, with 0 in the low word.
    Message m{WM_COMMAND, static_cast<std::uint32_t>(id_), MakeLong(0, code), nullptr};
    owner_(m);
}

void ListBox::AddString(const std::string& s) {
    quiet_ = true;
    // Each byte becomes one Latin-1 character, and Text converts back the same way.
    addItem(QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())));
    quiet_ = false;
}

void ListBox::ResetContent() {
    quiet_ = true;
    clear();
    quiet_ = false;
}

void ListBox::SetCurSel(int row) {
    quiet_ = true;
    setCurrentRow(row);
    // Scrolling brings the new row into view; a row out of range has no item, so nothing scrolls.
    if (item(row)) scrollToItem(item(row));
    quiet_ = false;
}

std::string ListBox::Text(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->text().toLatin1().toStdString() : std::string();
}

int ListBox::RowsPerPage() const {
    // Owner-drawn lists use their fixed height; others use the first row's size hint, floored at 1
    // for an empty list. Example: a 130-pixel viewport with 13-pixel rows gives 10, and a page is
    // never less than one row.
    const int h = ownerDraw_ ? rowHeight_ : std::max(1, sizeHintForRow(0));
    return std::max(1, viewport()->height() / std::max(1, h));
}

int ListBox::TopIndex() const {
    // The row under the viewport's top-left corner is the top one; an empty list gives 0.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBox::PageScroll(int pages) {
    // Example: top row 5, 10 rows a page and pages -1 give -5, clamped to row 0. Only the view
    // scrolls; the selection stays.
    const int top = std::clamp(TopIndex() + pages * RowsPerPage(), 0, std::max(0, count() - 1));
    if (item(top)) scrollToItem(item(top), QAbstractItemView::PositionAtTop);
}

// A click on the row that is already selected reports a selection all the same, as the list
// of the 16-bit design did: the owner treats it as "open this one".
void ListBox::mousePressEvent(QMouseEvent* e) {
    // before is read ahead of the base handler, which may move the current row; a real change is
    // already reported through currentRowChanged, so Notify runs here only when the click hit the
    // row that stays current.
    const int before = currentRow();
    QListWidget::mousePressEvent(e);
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (hit.isValid() && hit.row() == before && currentRow() == before) Notify(LBN_SELCHANGE);
}

// The second click of a double click counts as a click of its own, so a double click on a
// row both selects it and reports it again.
void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    const QModelIndex hit = indexAt(e->position().toPoint());
    if (hit.isValid() && hit.row() == currentRow()) Notify(LBN_SELCHANGE);
}

// Keys the list does not use stop here instead of travelling to the main window.
void ListBox::keyPressEvent(QKeyEvent* e) {
    QListWidget::keyPressEvent(e);
    e->accept();
}

}  // namespace zem
