#pragma once
// Screen 7: one day's close and volume for every symbol, typed in groups of 520. Entries are
// held here and written into the records and stock files only when the group is left (NEXT
// GROUP, PREV GROUP, EXIT); CANCEL drops them. The day is always the SystemDate's (lastPos).

#include <array>
#include <cstdint>
#include <memory>

#include "app/screen.h"
#include "platform/navigation.h"

namespace zem {

struct Context;
struct DrawItem;
class ListKeyRouter;

class DailyScreen : public Screen {
  public:
    explicit DailyScreen(Context& ctx);
    ~DailyScreen() override;
    int Handle(Message& m) override;

    static constexpr int kGroupSize = 520;
    static constexpr int kListRows = kGroupSize + 3;  // two separators and the heading first
    static constexpr int kList = 700;
    static constexpr int kNextGroup = 701;
    static constexpr int kPrevGroup = 702;
    static constexpr int kCancel = 703;
    static constexpr int kLogToDisk = 704;
    static constexpr int kModifyValue = 705;
    static constexpr int kExit = 706;

    // Where the user last acted: 1 left buttons, 2 list, 3 right buttons. Outlasts the screen.
    int focusArea = 1;
    bool controlsExist() const { return controlsExist_; }
    int currentRow() const { return currentRow_; }
    // The entry of group position p (0 ... 519): close in hundredths, volume in shares.
    std::int32_t EntryClose(int p) const { return entries_[static_cast<std::size_t>(p)].close; }
    std::int32_t EntryVolume(int p) const { return entries_[static_cast<std::size_t>(p)].volume; }
    bool EntryChanged(int p) const { return entries_[static_cast<std::size_t>(p)].changed; }
    // The text of list row r as drawn.
    std::string RowText(int row) const;

  private:
    struct Entry {
        std::int32_t volume = 0;
        std::int32_t close = 0;
        bool changed = false;
        char symbol[8] = {};
    };

    int CreateOrSize();
    void LoadGroup();
    void FillList();
    void Paint();
    void DrawItemOf(const DrawItem& item);
    void ListKey(int key);
    int Command(int id, int notify);
    bool WriteBack();
    void ChangeGroup(int direction);
    void LogToDisk();
    void EntryLoop();
    bool EnterRow(int row, int& step);
    int Leave(bool writeBack);
    int Symbols() const;  // symbols of the shown group
    int W() const;
    int H() const;

    Context& ctx_;
    std::array<Entry, kGroupSize> entries_{};
    int currentRow_ = 3;
    bool controlsExist_ = false;
    NavState nav_;
    std::unique_ptr<NavFilter> filter_;
    std::unique_ptr<ListKeyRouter> listKeys_;
};

}  // namespace zem
