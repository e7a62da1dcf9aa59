#pragma once
// Screen 2, the table definition editor: the current table's name and, column by column, the
// column's name, its function kind and every parameter of that kind, each chosen in a small
// dialog (days, columns and symbols on scroll bars, types on radio buttons). Changes go
// straight into the in-memory definitions; the table file is written at shutdown.

#include <QRect>
#include <cstdint>
#include <memory>

#include "app/screen.h"
#include "platform/navigation.h"

namespace zem {

struct ColumnDef;
struct DrawItem;

class TableEditScreen : public Screen {
  public:
    explicit TableEditScreen(Context& ctx) : ctx_(ctx) {}
    int Handle(Message& m) override;

    // Focus memory: 1 left column, 2 column list, 3 right column; the button row 0-4.
    int focusArea = 1;
    int focusRow = 0;
    bool controlsExist() const { return controlsExist_; }

    static constexpr int kList = 200;
    static constexpr int kTableName = 201;
    static constexpr int kColumnType = 202;
    static constexpr int kColumnName = 203;
    static constexpr int kMovAvgType = 204;
    static constexpr int kMovAvgTime = 205;
    static constexpr int kGraphType = 206;
    static constexpr int kGraphColor = 207;
    static constexpr int kGraphScale = 208;
    static constexpr int kOther = 209;
    static constexpr int kExit = 210;

  private:
    int CreateOrSize();
    void Paint();
    void DrawBox(int left, int top, int right, int bottom, QColor inner, const char* line1,
                 const char* line2);
    void DrawButton(const DrawItem& item);
    void ListKey(int key);
    int Command(int id, int notify);
    int Leave();
    bool LostTableAccepted();
    void FillList();
    void ShowColumnLine();
    void Changed();

    // The dialogs behind the buttons.
    void EditTableName();
    void EditColumnName();
    void ChooseKind();
    void ChooseGraphType();
    void RunOtherChain();

    ColumnDef& Column();
    QRect Place(int x, int y, int w, int h) const;
    int X(int x) const;
    int Y(int y) const;

    Context& ctx_;
    bool controlsExist_ = false;
    NavState nav_;
    std::unique_ptr<NavFilter> filter_;
};

}  // namespace zem
