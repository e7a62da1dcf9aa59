#pragma once
// Screen 4: the date of the last update, stepped one trading day at a time, and the start of
// an update: the choice of update type and quote source, then the automated update (or, for
// foreign data, a reload of all files through the startup screen). Reached from the analysis
// screen, and at startup before the cache is loaded when the start list asks for it.

#include <QRect>
#include <memory>

#include "app/screen.h"
#include "platform/navigation.h"

namespace zem {

struct DrawItem;

class UpdateDateScreen : public Screen {
  public:
    explicit UpdateDateScreen(Context& ctx);
    ~UpdateDateScreen() override;
    int Handle(Message& m) override;

    static constexpr int kContinue = 120;
    static constexpr int kIncrease = 121;
    static constexpr int kDecrease = 122;
    static constexpr int kUpdate = 123;  // "FILE INPUT" outside data mode R

    // The button (0-3) that gets the focus after painting.
    int lastButton = 0;
    bool buttonsMade() const { return buttonsMade_; }

  private:
    int CreateOrSize(bool create);
    void Paint();
    void DrawBox(int left, int top, int right, int bottom, QColor inner);
    void DrawButton(const DrawItem& item);
    int Command(int id);
    int StartUpdate();
    int StayAfterCancel();
    int Leave(int screen);
    void ShiftIfPending();
    void StepDate(bool forward);
    void ReportLeftFiles(int left);
    QRect Place(int x, int y, int w, int h) const;
    int X(int x) const;
    int Y(int y) const;

    Context& ctx_;
    bool buttonsMade_ = false;
    bool windowSized_ = false;
    NavState nav_;
    std::unique_ptr<NavFilter> filter_;
};

}  // namespace zem
