#pragma once
// Child controls of the main window: owner-drawn push buttons and list boxes. Both report to
// their owner through messages: a click is WM_COMMAND with the button's id; a list selection
// is WM_COMMAND with the list's id and LBN_SELCHANGE in the high word of the long parameter;
// drawing is WM_DRAWITEM with a Dc over the item.

#include <QAbstractButton>
#include <QListWidget>
#include <functional>
#include <string>

#include "platform/message.h"

namespace zem {

using SendFn = std::function<std::int64_t(Message&)>;

class OwnerButton : public QAbstractButton {
    Q_OBJECT
  public:
    OwnerButton(int id, const QString& label, SendFn owner, QWidget* parent);
    int id() const { return id_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int id_;
    SendFn owner_;
};

class ListBox : public QListWidget {
    Q_OBJECT
  public:
    // ownerDraw: rows of fixed height drawn by the owner through WM_DRAWITEM.
    ListBox(int id, bool ownerDraw, int rowHeight, SendFn owner, QWidget* parent);
    int id() const { return id_; }
    void AddString(const std::string& s);
    void ResetContent();
    // Selects a row without notifying the owner (the owner set it itself).
    void SetCurSel(int row);
    int GetCurSel() const { return currentRow(); }
    int Count() const { return count(); }
    std::string Text(int row) const;
    bool OwnerDraw() const { return ownerDraw_; }
    int RowHeight() const { return rowHeight_; }
    void Notify(int code);

    // Scrolls by a page (the number of whole rows shown) up or down.
    void PageScroll(int pages);
    int RowsPerPage() const;
    int TopIndex() const;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyboardSearch(const QString&) override {}

  private:
    int id_;
    bool ownerDraw_;
    int rowHeight_;
    SendFn owner_;
    bool quiet_ = false;
};

}  // namespace zem
