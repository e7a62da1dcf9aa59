#pragma once
// Qt keys as the virtual key codes of WM_KEYDOWN.

#include <Qt>

#include "platform/message.h"

namespace zem {

// 0 for keys the program never looks at.
inline int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 0;
}

// The scroll code a horizontal scroll bar with the focus makes of a key: Left and Up step back
// a line, Right and Down forward, PgUp and PgDn a page, Home and End to either end; -1 for
// keys it leaves alone.
inline int ScrollCodeOfKey(int virtualKey) {
    switch (virtualKey) {
        case VK_LEFT:
        case VK_UP:
            return SB_LINELEFT;
        case VK_RIGHT:
        case VK_DOWN:
            return SB_LINERIGHT;
        case VK_PRIOR:
            return SB_PAGELEFT;
        case VK_NEXT:
            return SB_PAGERIGHT;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

}  // namespace zem
