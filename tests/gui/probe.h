#pragma once
// A stand-in for a screen that later work builds: records what it receives and switches to
// another screen on command 900.

#include <vector>

#include "workstation/program.h"
#include "app/screen.h"

namespace zem::test {

class ProbeScreen : public Screen {
  public:
    static constexpr int kSwitch = 900;
    explicit ProbeScreen(Program& p) : p_(p) {}
    int Handle(Message& m) override {
        codes.push_back(m.code);
        if (m.code == WM_CREATE) {
            ++creates;
            menuAtCreate = p_.window.Menu();
            lockedAtCreate = p_.app.columnResultsLocked;
        }
        if (m.code == WM_COMMAND && m.wParam == kSwitch) {
            p_.app.screenId = switchTo;
            return kEnterNewScreen;
        }
        return kStay;
    }
    std::vector<int> codes;
    int creates = 0;
    const MenuResource* menuAtCreate = nullptr;
    bool lockedAtCreate = false;
    int switchTo = ScreenAnalysis;

  private:
    Program& p_;
};

inline ProbeScreen& AddProbe(Program& p, int id) {
    auto probe = std::make_unique<ProbeScreen>(p);
    ProbeScreen& ref = *probe;
    p.screens.Add(id, std::move(probe));
    return ref;
}

}  // namespace zem::test
