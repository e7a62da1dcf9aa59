#pragma once
// The CHPROC family: keyboard navigation of the six screens built from child controls, one
// table row per screen, all run by the platform's one navigation mechanism.

#include <memory>

#include "platform/navigation.h"

namespace zem {

struct Context;

const NavTable& CHPROC();   // analysis screen, ids 100-110
const NavTable& CHPROC2();  // table editor, ids 200-210
const NavTable& CHPROC3();  // update date, ids 120-123
const NavTable& CHPROC4();  // earnings, ids 801-803
const NavTable& CHPROC6();  // history, ids 600-608
const NavTable& CHPROC7();  // daily entry, ids 700-706

// Subclasses the table's controls that exist now: keys become moves and commands (posted,
// or sent at once for a synchronous table). The returned filter lives until reset.
std::unique_ptr<NavFilter> SubclassControls(Context& ctx, const NavTable& table, NavState& state);

}  // namespace zem
