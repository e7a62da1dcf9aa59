// ZEMDLG: the one dialog procedure. It knows no dialog by name; the DialogRequest's mode picks
// the family and its parameters name the controls and ranges.

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/dialogs.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "store/access.h"
#include "store/store.h"

namespace zem {

namespace {

// Modes below 100 are radio-button choosers and 100 to 199 are scroll pickers. Anything else is
// handled as a text entry, so a mode's number alone picks its family everywhere below.
bool IsChooser(int mode) { return mode < 100; }
bool IsScroll(int mode) { return mode >= 100 && mode < 200; }
// In the colour pickers, 107 and 177 store a colour on OK, while 127 only previews slot colours 16
// to 31.
bool IsColorMode(int mode) { return mode == 107 || mode == 127 || mode == 177; }
// Text modes whose dialog shows the caller's label (textBuf3): the value entries name their day
// or symbol, the split and the distribution the days they change.
bool HasLabel(int mode) { return mode == 211 || mode == 251 || mode == 252 || mode == 254; }

// These are the control ids of the value text and the colour swatch; RunTextEntry also uses 13 as
// the label field.
constexpr int kValueText = 13;
constexpr int kSwatchId = 15;

std::string Format(const char* fmt, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}
std::string Format(const char* fmt, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Gives 27 characters of the table's name, or 27 blanks when table is out of range, so the value
// text keeps one width.
std::string TableName(const Store& st, int table) {
    if (table < 0 || static_cast<size_t>(table) >= st.tables.size()) return std::string(27, ' ');
    return std::string(st.tables[static_cast<size_t>(table)].name, 27);
}

// Loads the symbol numbered by the dialog's value, then shows st.currentSymbol as four digits and
// at most 7 characters of the record's symbol: symbol 42 shows as Symbol 0042.
void ShowSymbol(Context& ctx, DialogBox& d) {
    Store& st = ctx.store;
    SelectSymbol(st, SelectMode::kLoad, ctx.app.dlg.value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Symbol %4.4d = %.7s", st.currentSymbol, st.curRecord->symbol);
    d.SetItemText(kValueText, buf);
}

// The value text of the scroll family after the value changed.
void ShowScrollValue(Context& ctx, DialogBox& d, bool initial) {
    DialogRequest& r = ctx.app.dlg;
    switch (r.mode) {
        // Mode 129 shows hundredths: value 1234 reads 12.34 and value 5 reads 0.05, in control 15.
        case 129:
            d.SetItemText(15, Format("%d.%2.2d", r.value / 100, r.value % 100));
            break;
        case 107:
        case 127:
            d.SetItemText(kValueText, Format("======>  Color %3.3d  <======", r.value));
            break;
        case 177:
            // Here aux is the slot index and value the colour number: aux 3 with value 120 reads
            // Color 03 = 120.
            d.SetItemText(kValueText, Format("=====> Color %2.2d = %3.3d <=====", r.aux, r.value));
            break;
        // The table picker makes the shown table current while scrolling, not only on OK. The
        // number field is filled only at init, and after that only the name follows the bar.
        case 196:
            if (initial) d.SetItemText(r.param5, Format("%d", r.value));
            ctx.store.currentTable = r.value;
            d.SetItemText(kValueText, TableName(ctx.store, ctx.store.currentTable));
            break;
        case 197:
            if (initial) d.SetItemText(r.param5, Format("%d", r.value));
            ShowSymbol(ctx, d);
            break;
        default:
            d.SetItemText(r.param5, Format("%d", r.value));
            break;
    }
}

// Fills the swatch with the colour under the bar. For 127 that is slot colour 16 + value, clamped
// to slots 16 to 31. For the other modes it is the colour of number value under maxColors. The
// control's context is released after each paint.
void PaintSwatch(Context& ctx, DialogBox& d) {
    DialogRequest& r = ctx.app.dlg;
    Dc* dc = d.ControlDc(kSwatchId);
    if (!dc) return;
    QColor c;
    if (r.mode == 127)
        c = ctx.app.slotColor[static_cast<size_t>(16 + std::clamp(r.value, 0, 15))];
    else
        c = ColorOfNumber(ctx.app, ctx.store.maxColors, r.value);
    if (ctx.store.maxColors > 16) ctx.app.palette.realised = true;
    dc->FillRect(0, 0, dc->DeviceWidth(), dc->DeviceHeight(), c);
    dc->Release();
}

// Keeps a slot's stored number and its derived QColor in step; slot must index both colorSlots and
// slotColor.
void StoreColor(Context& ctx, int slot, int number) {
    App& app = ctx.app;
    Store& st = ctx.store;
    st.colorSlots[static_cast<size_t>(slot)] = static_cast<std::int16_t>(number);
    app.slotColor[static_cast<size_t>(slot)] = ColorOfNumber(app, st.maxColors, number);
}

// Applies the dialog's result before it closes. Colour modes 107 and 177 write the slot and its
// pen, and text modes above 200 copy the edited fields back into textBuf and textBuf2.
void CloseAsOk(Context& ctx, DialogBox& d) {
    DialogRequest& r = ctx.app.dlg;
    if (r.mode == 107) {
        StoreColor(ctx, r.colorSlot, r.value);
        const QColor c = ctx.app.slotColor[static_cast<size_t>(r.colorSlot)];
        // Slots 1 and 2 also drive pens 14 (solid, 2 wide) and 15 (dotted), which are rebuilt here
        // so they take the new colour.
        if (r.colorSlot == 1) ctx.app.pens[14] = Pen{Pen::kSolid, 2, c};
        if (r.colorSlot == 2) ctx.app.pens[15] = Pen{Pen::kDot, 1, c};
    } else if (r.mode == 177) {
        const int slot = 16 + std::clamp(r.aux, 0, 15);
        StoreColor(ctx, slot, r.value);
        ctx.app.pens[static_cast<size_t>(slot)] =
            Pen{Pen::kSolid, 1, ctx.app.slotColor[static_cast<size_t>(slot)]};
        // Mode 177 ends with value holding the slot index again, as it came into InitDialog,
        // rather than the colour number.
        r.value = r.aux;
    } else if (r.mode > 200) {
        // Each field is read with its capacity less one, never below 0. Modes above 250 read a
        // second field, named by param3 and param4.
        r.textBuf = d.ItemText(r.param1, std::max(0, r.param2 - 1));
        if (r.mode > 250) r.textBuf2 = d.ItemText(r.param3, std::max(0, r.param4 - 1));
    }
}

// Choosers check the initial button of param1 to param2 and focus it, and mode 6 also checks a
// second group from param4 to param6. Scroll pickers set the range and position of bar param4.
// Text modes fill their fields and focus the first.
bool InitDialog(Context& ctx, DialogBox& d) {
    DialogRequest& r = ctx.app.dlg;
    if (IsChooser(r.mode)) {
        d.CheckRadioButton(r.param1, r.param2, r.param3);
        if (r.mode == 6) d.CheckRadioButton(r.param4, r.param5, r.param6);
        d.SetFocusTo(r.param3);
        return false;
    }
    if (IsScroll(r.mode)) {
        d.SetScrollRange(r.param4, r.param1, r.param2);
        d.SetScrollPos(r.param4, r.param3);
        // For 107 and 127, aux keeps the starting value. For 177 the incoming value is a slot
        // index: it moves to aux, and value becomes that slot's stored colour, so value 3 gives
        // aux 3 and value colorSlots[19].
        if (r.mode == 107 || r.mode == 127) {
            r.aux = r.value;
            d.SetScrollPos(r.param4, r.value);
        } else if (r.mode == 177) {
            r.aux = r.value;
            r.value = ctx.store.colorSlots[static_cast<size_t>(16 + std::clamp(r.aux, 0, 15))];
            d.SetScrollPos(r.param4, r.value);
        }
        ShowScrollValue(ctx, d, true);
        return true;
    }
    d.SetItemText(r.param1, r.textBuf);
    if (r.mode > 250) d.SetItemText(r.param3, r.textBuf2);
    if (HasLabel(r.mode)) d.SetItemText(r.param5, r.textBuf3);
    d.SetFocusTo(r.param1);
    return false;
}

// A line step moves by 1 and a page step by param6 + 1. RunScrollPicker sets param6 to page - 1,
// so a page of 10 moves by 10.
bool Scroll(Context& ctx, DialogBox& d, int code, int pos) {
    DialogRequest& r = ctx.app.dlg;
    if (!IsScroll(r.mode)) return false;
    int v = r.value;
    switch (code) {
        case SB_LINELEFT:
            v -= 1;
            break;
        case SB_LINERIGHT:
            v += 1;
            break;
        case SB_PAGELEFT:
            v -= r.param6 + 1;
            break;
        case SB_PAGERIGHT:
            v += r.param6 + 1;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            v = pos;
            break;
        case SB_TOP:
            v = r.param1;
            break;
        case SB_BOTTOM:
            v = r.param2;
            break;
        default:
            return false;
    }
    // Range 0 to 15 with value 14 plus a page of 10 gives 15. The max keeps clamp's upper bound
    // from falling below param1.
    r.value = std::clamp(v, r.param1, std::max(r.param1, r.param2));
    d.SetScrollPos(r.param4, r.value);
    ShowScrollValue(ctx, d, false);
    if (IsColorMode(r.mode)) PaintSwatch(ctx, d);
    return true;
}

bool Command(Context& ctx, DialogBox& d, int id) {
    DialogRequest& r = ctx.app.dlg;
    // OK and Escape both apply the values, and mode is reset to 0 on either close.
    if (id == IDOK || id == IDCANCEL) {
        CloseAsOk(ctx, d);
        r.mode = 0;
        // Escape takes the dialog's values as OK does; the result still tells the two apart
        // for the callers that must (the update choosers abandon the update).
        d.EndDialog(id == IDCANCEL ? IDCANCEL : 1);
        return true;
    }
    // Next ends with 1 like OK, and only mode left at 1 rather than 0 tells the caller it was
    // Next.
    if (id == kIdNext && r.mode == 177) {
        CloseAsOk(ctx, d);
        r.mode = 1;
        d.EndDialog(1);
        return true;
    }
    // The step buttons of entries 252 and 254 move value by one, then apply and close as OK does.
    if ((id == kIdStepForward || id == kIdStepBack) && (r.mode == 252 || r.mode == 254)) {
        r.value += id == kIdStepForward ? 1 : -1;
        CloseAsOk(ctx, d);
        r.mode = 0;
        d.EndDialog(1);
        return true;
    }
    // Any other command in a chooser is taken as a radio-button id. Mode 6 routes ids 26 to 28 to
    // its second group and records them in aux.
    if (IsChooser(r.mode)) {
        if (r.mode == 6 && id >= 26 && id <= 28) {
            r.aux = id;
            d.CheckRadioButton(r.param4, r.param5, id);
        } else {
            r.value = id;
            d.CheckRadioButton(r.param1, r.param2, id);
        }
    }
    return false;
}

}  // namespace

// Text modes put the focus back on control 15, their first field in RunTextEntry, each time the
// dialog gets the focus.
bool ZEMDLG(Context& ctx, DialogBox& dlg, int msg, std::uint32_t wParam, std::int64_t lParam) {
    const int mode = ctx.app.dlg.mode;
    switch (msg) {
        case WM_INITDIALOG:
            return InitDialog(ctx, dlg);
        case WM_HSCROLL:
            return Scroll(ctx, dlg, static_cast<int>(wParam),
                          static_cast<std::int16_t>(LowWord(lParam)));
        case WM_PAINT:
            if (IsColorMode(mode)) PaintSwatch(ctx, dlg);
            return false;
        case WM_SETFOCUS:
            if (mode >= 200) dlg.SetFocusTo(15);
            return false;
        case WM_COMMAND:
            return Command(ctx, dlg, static_cast<int>(wParam));
        default:
            return false;
    }
}

// Returns 0 when no dialog resource has that name, otherwise the value given to EndDialog:
// IDCANCEL for Escape, else 1.
int RunDialog(Context& ctx, std::string_view name) {
    const DialogResource* res = FindDialog(name);
    if (!res) return 0;
    return ctx.ui.DialogBoxModal(&ctx.win, *res,
                                 [&ctx](DialogBox& d, int msg, std::uint32_t w, std::int64_t l) {
                                     return ZEMDLG(ctx, d, msg, w, l);
                                 });
}

// value starts at initial and follows each click, so nothing clicked returns initial, and Escape
// still returns the last clicked id.
int RunChooser(Context& ctx, std::string_view name, int mode, int first, int last, int initial) {
    DialogRequest& r = ctx.app.dlg;
    r.mode = mode;
    r.param1 = first;
    r.param2 = last;
    r.param3 = initial;
    r.value = initial;
    RunDialog(ctx, name);
    return r.value;
}

// The same as RunChooser, but Escape gives nullopt instead of a value.
std::optional<int> RunChooserUnlessCancelled(Context& ctx, std::string_view name, int mode,
                                             int first, int last, int initial) {
    DialogRequest& r = ctx.app.dlg;
    r.mode = mode;
    r.param1 = first;
    r.param2 = last;
    r.param3 = initial;
    r.value = initial;
    if (RunDialog(ctx, name) == IDCANCEL) return std::nullopt;
    return r.value;
}

// param4 = 10 is the id of the scroll bar, and param6 is page - 1 because Scroll adds the one
// back.
int RunScrollPicker(Context& ctx, std::string_view name, int mode, int minimum, int maximum,
                    int page, int initial, int textId) {
    DialogRequest& r = ctx.app.dlg;
    r.mode = mode;
    r.param1 = minimum;
    r.param2 = maximum;
    r.param3 = initial;
    r.param4 = 10;
    r.param5 = textId;
    r.param6 = page - 1;
    r.value = initial;
    RunDialog(ctx, name);
    return r.value;
}

// Fields 15 and 16 take the edits and 13 the label. The caller fills textBuf, textBuf2 and
// textBuf3 first and reads textBuf and textBuf2 afterwards.
void RunTextEntry(Context& ctx, std::string_view name, int mode, int capacity1, int capacity2) {
    DialogRequest& r = ctx.app.dlg;
    r.mode = mode;
    r.param1 = 15;
    r.param2 = capacity1;
    r.param3 = 16;
    r.param4 = capacity2;
    r.param5 = 13;
    RunDialog(ctx, name);
}

}  // namespace zem
