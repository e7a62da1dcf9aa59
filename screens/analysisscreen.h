#pragma once
// Screen 1, the hub: the current symbol, the list of analysis tables and ten buttons leading
// to every other screen. Steps from symbol to symbol, opens a table as graphs or as a table,
// and edits a symbol's company name and target prices.

#include <QRect>
#include <functional>
#include <memory>

#include "app/screen.h"
#include "platform/navigation.h"

namespace zem {

struct DrawItem;
class ListKeyRouter;

// The message for a command whose screen this build does not have yet.
inline constexpr char kNotAvailableText[] = "Function Not Available Yet";

class AnalysisScreen : public Screen {
  public:
    explicit AnalysisScreen(Context& ctx);
    ~AnalysisScreen() override;
    int Handle(Message& m) override;

    // Focus memory: 1 left column, 2 table list, 3 right column; the button row 0-4.
    int focusArea = 1;
    int focusRow = 0;
    bool controlsExist() const { return controlsExist_; }

    static constexpr int kList = 100;
    static constexpr int kNextSymbol = 101;
    static constexpr int kPrevSymbol = 102;
    static constexpr int kDisplayTable = 103;
    static constexpr int kAdjustDate = 104;
    static constexpr int kModifySymbol = 105;
    static constexpr int kHistoricalData = 106;
    static constexpr int kDailyData = 107;
    static constexpr int kModifyTable = 108;
    static constexpr int kEarnings = 109;
    static constexpr int kExit = 110;
    static constexpr int kShowTable = 111;

  private:
    int CreateOrSize(bool create);
    void Paint();
    void DrawBox(int left, int top, int right, int bottom, QColor inner, const char* line1, int n1,
                 const char* line2, int n2);
    void DrawButton(const DrawItem& item);
    void ListKey(int key);
    int Command(int id, int notify);
    int Leave(int screen);
    bool CurrentTableIsComparison() const;
    void NotAvailable();
    void ModifySymbol();
    void FillList();
    QRect Place(int x, int y, int w, int h) const;
    int X(int x) const;
    int Y(int y) const;

    Context& ctx_;
    bool controlsExist_ = false;
    bool windowSized_ = false;
    NavState nav_;
    std::unique_ptr<NavFilter> filter_;
    std::unique_ptr<ListKeyRouter> listKeys_;
};

}  // namespace zem
