#pragma once
// Window messages with their original codes. Qt events, menu actions, child-control
// notifications and timer ticks all reach a screen as one of these, so that a screen handler
// reads like the behaviour it implements.

#include <cstdint>

namespace zem {

class Dc;

enum MessageCode : int {
    WM_CREATE = 1,
    WM_DESTROY = 2,
    WM_SIZE = 5,
    WM_SETFOCUS = 7,
    WM_PAINT = 15,
    WM_DRAWITEM = 43,
    WM_KEYDOWN = 256,
    WM_CHAR = 258,
    WM_INITDIALOG = 272,
    WM_COMMAND = 273,
    WM_TIMER = 275,
    WM_HSCROLL = 276,
    WM_VSCROLL = 277,
    WM_QUERYNEWPALETTE = 783,
    WM_PALETTECHANGED = 785,
};

// Virtual key codes of WM_KEYDOWN (letters and digits are their upper-case character codes).
enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
};

// Scroll codes carried in the word parameter of WM_HSCROLL / WM_VSCROLL.
enum ScrollCode : int {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Command ids of the standard dialog buttons.
enum DialogId : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Notification codes of a list box, in the high word of WM_COMMAND's long parameter.
enum ListNotify : int { LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };

// Message box styles.
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0000,
    MB_YESNO = 0x0004,
    MB_ICONHAND = 0x0010,  // the error / stop icon
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONQUESTION = 0x0020,
};

// What a WM_DRAWITEM asks the owner to draw: one owner-drawn button or list row.
struct DrawItem {
    int ctlId = 0;
    int itemId = -1;                               // list row, -1 for a button
    int left = 0, top = 0, right = 0, bottom = 0;  // item rectangle in the item's Dc
    bool focused = false;
    bool selected = false;
    Dc* dc = nullptr;  // draws into the control's own surface
};

struct Message {
    int code = 0;
    std::uint32_t wParam = 0;
    std::int64_t lParam = 0;
    DrawItem* item = nullptr;  // WM_DRAWITEM only
};

inline std::int64_t MakeLong(int low, int high) {
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(high) << 16) |
                                     (static_cast<std::uint32_t>(low) & 0xFFFFu));
}
inline int LowWord(std::int64_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HighWord(std::int64_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

}  // namespace zem
