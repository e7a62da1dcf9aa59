#pragma once
// Screen 5: the current table as a text grid with the menu "MenuTab3". A day table has one row
// per trading day (520 rows, oldest first), a symbol table one row per symbol of the current
// group sorted by the table's sort option; under the rows stand AVG, MIN and MAX. Scrolls by
// rows and columns, steps symbols and groups, appends the whole table to the log file, and
// always leaves for the analysis screen.

#include <string_view>

#include "app/screen.h"
#include "tables/tablelog.h"

namespace zem {

class TableViewScreen : public Screen {
  public:
    explicit TableViewScreen(Context& ctx) : ctx_(ctx) {}
    int Handle(Message& m) override;

    // Command ids of MenuTab3.
    static constexpr int kTop = 131;
    static constexpr int kBottom = 132;
    static constexpr int kPageUp = 133;
    static constexpr int kPageDown = 134;
    static constexpr int kUp = 135;
    static constexpr int kDown = 136;
    static constexpr int kLeft = 137;
    static constexpr int kRight = 138;
    static constexpr int kExit = 139;
    static constexpr int kNextSymbol = 141;
    static constexpr int kPrevSymbol = 142;
    static constexpr int kNextGroup = 143;
    static constexpr int kPrevGroup = 144;
    static constexpr int kLogTable = 145;

    // What the next paint does.
    static constexpr int kComputeAndDraw = 0;
    static constexpr int kDrawAfterRowMove = 1;
    static constexpr int kDrawAfterColumnMove = 2;
    static constexpr int kDrawAndLog = 3;

    // Screen state kept between visits (scroll positions are reset on leaving).
    int firstRow = 0;
    int firstColumn = 0;
    int viewAction = kComputeAndDraw;
    int columnsPerPage = 0;
    bool logging = false;

    // The layout recorded by the last computing paint.
    const TableView& view() const { return view_; }
    // Rows per page (shared with the notes pages and the log area, each setting it on its own
    // size message).
    int textRows() const;

  private:
    int Create();
    void LayOut();
    int Paint();
    void DrawHeaders(int first, int last);
    void DrawRow(int row, int first, int last);
    int ColumnX(int column, int first) const;
    int RowY(int row, int first) const;
    int RowSymbol(int row) const;
    std::string_view ColumnName(int column) const;
    int Key(int vk);
    int Char(int ch);
    int Command(int id);
    void MoveRows(int id);
    int StepGroup(int direction);
    int Leave();

    Context& ctx_;
    TableView view_;
    bool computed_ = false;  // view_ belongs to this visit
};

}  // namespace zem
