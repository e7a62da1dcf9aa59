#pragma once
// Menus and dialogs described as data, the way a resource script describes them. The window
// builds a menu bar from a MenuResource and a modal dialog from a DialogResource.

#include <string>
#include <string_view>
#include <vector>

namespace zem {

struct MenuItem {
    int id = 0;                   // command id; 0 for a popup
    std::string text;             // "&" marks the mnemonic
    std::vector<MenuItem> popup;  // items of a popup
};

struct MenuResource {
    std::string name;
    std::vector<MenuItem> items;
};

enum class CtlKind {
    kStatic,     // text inside the dialog (a heading or a label)
    kGroup,      // a group box; the radios that follow belong to it
    kRadio,      // plain (not automatic) radio button
    kButton,     // push button; id 1 is the default
    kScrollBar,  // horizontal scroll bar
    kEdit,       // edit control with a capacity (terminator included)
    kReadOnly,   // edit control used only to show a value
    kSwatch,     // a framed static area painted by the dialog procedure
};

struct DialogControl {
    CtlKind kind = CtlKind::kStatic;
    int id = -1;  // -1: a static without id
    std::string text;
    int capacity = 0;  // edits: characters, terminator included
    int column = 0;    // radios: the column of the group they stand in
};

struct DialogResource {
    std::string name;     // upper case, looked up without regard to case
    std::string caption;  // window title; empty when the dialog has only headings
    std::vector<DialogControl> controls;
};

}  // namespace zem
