#pragma once
// Screen 8: the earnings picture of the current symbol. Sixteen quarters of earnings per share
// with trailing-year sums and growth rates, and the lowest, highest and latest price, trailing
// earnings and price-earnings ratio over the 520 days. It only displays; every paint has the
// earnings file merged into the cached records first.

#include <QColor>
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "platform/navigation.h"

namespace zem {

struct Context;
struct DrawItem;
struct Store;
struct StockRecord;

// The quarter table (20 lines) and the summary (7 lines), 34 characters each, as drawn; built
// from a record after its earnings were merged.
std::vector<std::string> EarningsQuarterLines(const StockRecord& rec);
std::vector<std::string> EarningsSummaryLines(const Store& st, const StockRecord& rec);

class EarningsScreen : public Screen {
  public:
    explicit EarningsScreen(Context& ctx);
    ~EarningsScreen() override;
    int Handle(Message& m) override;

    static constexpr int kNextSymbol = 801;
    static constexpr int kPrevSymbol = 802;
    static constexpr int kExit = 803;

    // The button (0-2) that gets the focus after a paint; kept for the run.
    int focusIndex = 0;
    bool controlsExist() const { return controlsExist_; }

  private:
    int CreateOrSize();
    void Paint();
    // A heading box; each line starts the given number of characters left of the centre.
    void DrawBox(int left, int right, QColor inner, const std::string& l1, int back1,
                 const std::string& l2, int back2);
    void DrawButton(const DrawItem& item);
    int Command(int id);
    int X(int x) const;
    int Y(int y) const;

    Context& ctx_;
    bool controlsExist_ = false;
    NavState nav_;
    std::unique_ptr<NavFilter> filter_;
};

}  // namespace zem
