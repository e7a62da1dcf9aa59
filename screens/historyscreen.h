#pragma once
// Screen 6: the 520 days of one symbol, oldest first. Single days are corrected, splits and
// distributions applied to the older part; the edits are held here and written into the record
// and its stock file, once and atomically, when the symbol is left (NEXT SYMBOL, PREV SYMBOL,
// EXIT, a menu command). CANCEL drops them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/screen.h"
#include "platform/navigation.h"
#include "store/records.h"

namespace zem {

struct Context;
struct DrawItem;
class ListKeyRouter;

class HistoryScreen : public Screen {
  public:
    explicit HistoryScreen(Context& ctx);
    ~HistoryScreen() override;
    int Handle(Message& m) override;

    static constexpr int kListRows = kDays + 3;  // two separators and the heading first
    static constexpr int kList = 600;
    static constexpr int kNextSymbol = 601;
    static constexpr int kPrevSymbol = 602;
    static constexpr int kLogToDisk = 603;
    static constexpr int kCancel = 604;
    static constexpr int kModifyValue = 605;
    static constexpr int kSplit = 606;
    static constexpr int kDistribution = 607;
    static constexpr int kExit = 608;
    // MenuTab6.
    static constexpr int kMenuTop = 131;
    static constexpr int kMenuBottom = 132;
    static constexpr int kMenuPgUp = 133;
    static constexpr int kMenuPgDn = 134;
    static constexpr int kMenuUp = 135;
    static constexpr int kMenuDown = 136;
    static constexpr int kMenuExit = 137;
    static constexpr int kMenuImportCsv = 138;

    // Kept for the run: where the list opens (1 at the update day) and the focus memory.
    int listAtEnd = 0;
    int focusArea = 2;
    int focusRow = 0;
    bool controlsExist() const { return controlsExist_; }
    int currentRow() const { return currentRow_; }
    // Position p (0 the oldest day ... 519 the update day) as held: close in hundredths, volume.
    std::int32_t Close(int p) const { return closes_[static_cast<std::size_t>(p)]; }
    std::int32_t Volume(int p) const { return volumes_[static_cast<std::size_t>(p)]; }
    std::string RowText(int row);

  private:
    int CreateOrSize();
    void LoadRows();
    void FillList();
    void SelectRow(int row);
    void RedrawRows();
    std::string ChangedDays();
    void Paint();
    void DrawItemOf(const DrawItem& item);
    void ListKey(int key);
    int Command(int id, int notify);
    int MenuCommand(int id);
    bool WriteBack();
    void StepSymbol(int delta);
    void LogToDisk();
    bool Modifiable();
    void ModifyValue();
    void Split();
    void Distribution();
    void ImportCsv();
    void LogCapped(const char* what, int closes, int volumes);
    int Leave(bool writeBack);
    int DayIndexOf(int p) const;
    std::string DateText(int p);
    int W() const;
    int H() const;

    Context& ctx_;
    std::array<std::int32_t, kDays> closes_{};
    std::array<std::int32_t, kDays> volumes_{};
    bool edited_ = false;  // the rows differ from the record since they were loaded
    int currentRow_ = 0;
    bool controlsExist_ = false;
    NavState nav_;
    std::unique_ptr<NavFilter> filter_;
    std::unique_ptr<ListKeyRouter> listKeys_;
};

}  // namespace zem
