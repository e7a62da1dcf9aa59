#pragma once
// A screen: one handler of the main window's messages, selected by the screen id. Screen
// objects are made once and live for the whole run, so their members are the state each
// screen remembers between visits. Adding a screen is one file plus one line in
// workstation/screenlist.cpp.

#include <map>
#include <memory>

#include "platform/message.h"

namespace zem {

struct Context;

class Screen {
  public:
    virtual ~Screen() = default;
    // kStay, kEnterNewScreen after setting App::screenId, or kReturnTrue.
    virtual int Handle(Message& m) = 0;
};

class ScreenTable {
  public:
    void Add(int id, std::unique_ptr<Screen> screen) { screens_[id] = std::move(screen); }
    Screen* Find(int id) const {
        auto it = screens_.find(id);
        return it == screens_.end() ? nullptr : it->second.get();
    }
    bool Has(int id) const { return Find(id) != nullptr; }
    void Remove(int id) { screens_.erase(id); }

  private:
    std::map<int, std::unique_ptr<Screen>> screens_;
};

}  // namespace zem
