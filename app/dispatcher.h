#pragma once
// WNDPROC: turns every message of the main window into a call of the current screen's
// handler. A handler that wants another screen stores its id and returns 1; the dispatcher
// then calls the new handler with WM_CREATE within the same message. Screens 3, 5, 6 and 9
// get their menu while current; 3 and 5 also hold ColumnResults while they run. Closing the
// window or entering screen 99 runs the exit path, once.

#include <cstdint>

#include "platform/message.h"

namespace zem {

struct Context;
class ScreenTable;

class Dispatcher {
  public:
    Dispatcher(Context& ctx, ScreenTable& screens) : ctx_(ctx), screens_(screens) {}
    std::int64_t WNDPROC(Message& m);
    // Closing flag set, menus gone, shutdown (screen 0's WM_DESTROY), quit posted, window
    // hidden. Later calls return at once.
    void ExitPath();
    int exitPathRuns() const { return exitRuns_; }

  private:
    void ReadFontMetrics();
    void SizeMetrics();
    std::int64_t Dispatch(Message& m);

    Context& ctx_;
    ScreenTable& screens_;
    int exitRuns_ = 0;
};

}  // namespace zem
