/*
 * Shows the current symbol's earnings on a screen of three buttons. NEXT SYMBOL and PREV SYMBOL
 * only change currentSymbol and invalidate the window, and Paint does the loading. Paint draws
 * three header boxes and two panels, then fills them from EarningsQuarterLines (16 quarters with
 * trailing-year sums and growth rates) and EarningsSummaryLines (low, high and last of price, EPS
 * and PE). Both texts are built on a 34-column Grid. Positions are designed on a 620 by 450 plane
 * that X and Y scale to the store's draw size.
 */
#include "screens/earningsscreen.h"

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "app/chproc.h"
#include "engine/helpers.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "screens/entryparts.h"
#include "store/access.h"
#include "store/earnings.h"
#include "store/store.h"

namespace zem {

namespace {

constexpr const char* kLabels[3] = {"NEXT SYMBOL", "PREV SYMBOL", "EXIT"};
constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kWidth = 34;
constexpr int kQuarterLines = 20;
constexpr int kSummaryLines = 7;
constexpr int kRatioCap = 9900;  // 99.00
constexpr int kGrowthCap = 999;
const QColor kPureRed{255, 0, 0};
const QColor kPureGreen{0, 255, 0};

// A text grid drawn like text on a transparent background: blanks never cover what is there.
class Grid {
  public:
    // Every line starts as 34 blanks. At skips blank characters and clips anything past the width,
    // so separate writes can share a line.
    explicit Grid(int lines) : lines_(static_cast<std::size_t>(lines), std::string(kWidth, ' ')) {}
    void At(int line, int column, const std::string& text) {
        std::string& l = lines_[static_cast<std::size_t>(line)];
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t c = static_cast<std::size_t>(column) + i;
            if (c < l.size() && text[i] != ' ') l[c] = text[i];
        }
    }
    // Right-aligned so that the text ends where column `end` begins.
    void EndingAt(int line, int end, const std::string& text) {
        At(line, end - static_cast<int>(text.size()), text);
    }
    // A money figure ending at `end`, its minus sign drawn apart ending at `signEnd`.
    void Money(int line, int end, int signEnd, std::int32_t value) {
        EndingAt(line, end, MoneyText(std::abs(value)));
        if (value < 0) EndingAt(line, signEnd, "-");
    }
    void Growth(int line, int end, int signEnd, int value) {
        EndingAt(line, end, Formatted("%3d%%", std::abs(value)));
        if (value < 0) EndingAt(line, signEnd, "-");
    }
    // Formats hundredths with a five-digit whole part and blanks at most four leading zeros, so
    // 1234 gives "   12.34" and 5 gives "    0.05".
    static std::string MoneyText(std::int32_t magnitude) {
        std::string s = Formatted("%5.5d.%2.2d", magnitude / 100, magnitude % 100);
        for (std::size_t i = 0; i < 4 && s[i] == '0'; ++i) s[i] = ' ';
        return s;
    }
    std::vector<std::string> lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// Clamps a growth rate to ±999 so that it fits the "%3d%%" field.
int Capped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -kGrowthCap, kGrowthCap));
}

// The rate of change from base to value in percent times scale, when both are above 0.
int GrowthRate(std::int32_t value, std::int32_t base, int scale) {
    // For example, value 150, base 100 and scale 100 give 50. Scale 400 gives four times the
    // one-step change, so 110 over 100 gives 40.
    if (value <= 0 || base <= 0) return 0;
    return Capped((std::int64_t{value} - base) * scale / base);
}

std::string MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : "???"; }

}  // namespace

std::vector<std::string> EarningsQuarterLines(const StockRecord& rec) {
    Grid g(kQuarterLines);
    g.At(1, 1, "QTR");
    g.At(1, 5, "YR");
    g.At(1, 11, "QTR");
    g.At(1, 17, "YEAR");
    g.At(1, 24, "QTR");
    g.At(1, 29, "YEAR");
    g.At(2, 1, "----");
    g.At(2, 5, "--");
    g.At(2, 10, "----");
    g.At(2, 16, "-----");
    g.At(2, 23, "----");
    g.At(2, 28, "-----");
    // y[i] is the sum of the four quarters ending at i, for i ≥ 3. last is the highest quarter
    // with nonzero earnings; rows after it show 0 sums and 0 growth.
    std::int32_t q[16], y[16] = {};
    int last = 0;
    for (int i = 0; i < 16; ++i) {
        q[i] = rec.quarterEps[i];
        if (q[i] != 0) last = i;
        if (i >= 3) y[i] = q[i - 3] + q[i - 2] + q[i - 1] + q[i];
    }
    // epsDate names the last month of the fourth row.
    int month = rec.epsDate / 100, year = rec.epsDate % 100;
    // The first row is three quarters before epsDate. epsDate 395 starts at June 94 and reaches
    // March 95 on the fourth row; epsDate 1295 starts at March 95.
    if (month - 9 < 1) {
        month += 3;
        year = (year + 99) % 100;
    } else {
        month -= 9;
    }
    for (int i = 0; i < 16; ++i, month += 3) {
        if (month > 12) {
            month -= 12;
            year = (year + 1) % 100;
        }
        const int line = 3 + i;
        g.EndingAt(line, 4, MonthName(month));
        g.EndingAt(line, 7, Formatted("%2.2d", std::abs(year)));
        g.Money(line, 14, 9, q[i]);
        const bool shown = i <= last;
        if (i >= 3) g.Money(line, 21, 16, shown ? y[i] : 0);
        if (i >= 4) {
            g.Growth(line, 27, 23, shown ? GrowthRate(q[i], q[i - 4], 100) : 0);
            g.Growth(line, 33, 29, shown ? GrowthRate(y[i], y[i - 1], 400) : 0);
        }
    }
    return g.lines();
}

std::vector<std::string> EarningsSummaryLines(const Store& st, const StockRecord& rec) {
    std::int32_t lowClose = 999999, highClose = 0;
    int lowEps = 30000, highEps = -30000;
    std::int32_t lowRatio = 30000, highRatio = 0;
    for (int s = 0; s < kDays; ++s) {
        const std::int32_t c = CloseOf(rec, s);
        if (c <= 0) continue;
        lowClose = std::min(lowClose, c);
        highClose = std::max(highClose, c);
        // A slot in the same half as lastPos belongs to sysYear when it is at or before lastPos,
        // and to two years earlier when it is after. A slot in the other half belongs to the
        // previous year. The year wraps within two digits.
        const bool sameHalf = (s < kYearDays) == (st.lastPos < kYearDays);
        const int year = sameHalf ? (s <= st.lastPos ? st.sysYear : (st.sysYear + 98) % 100)
                                  : (st.sysYear + 99) % 100;
        const int e = EarningsAt(rec, year, s % kYearDays);
        lowEps = std::min(lowEps, e);
        highEps = std::max(highEps, e);
        if (e > 0) {
            // PE is close*100/eps in hundredths, capped at 9900; close 2500 with eps 125 gives
            // 2000, shown as 20.00.
            const std::int32_t r = static_cast<std::int32_t>(
                std::min<std::int64_t>(std::int64_t{c} * 100 / e, kRatioCap));
            lowRatio = std::min(lowRatio, r);
            highRatio = std::max(highRatio, r);
        }
    }
    // Sentinels that were never replaced become 0. Without any EPS above 0, the ratios are shown
    // as 0 as well.
    if (highClose == 0) lowClose = 0;
    if (lowEps == 30000) lowEps = 0;
    if (highEps == -30000) highEps = 0;
    if (highEps == 0) lowEps = 0;
    // The last close uses lastPos clamped into the slot range. The last PE is computed only when
    // the last EPS is above 0.
    const std::int32_t lastClose = CloseOf(rec, std::clamp(st.lastPos, 0, kDays - 1));
    int lastEps = highEps == 0 ? 0 : EarningsAt(rec, st.sysYear, st.sysDay);
    if (highEps == 0 || highRatio == 0) lowRatio = highRatio = 0;
    const std::int32_t lastRatio = lastEps > 0
                                       ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                             std::int64_t{lastClose} * 100 / lastEps, kRatioCap))
                                       : 0;
    Grid g(kSummaryLines);
    g.At(1, 13, "LOW");
    g.At(1, 21, "HIGH");
    g.At(1, 29, "LAST");
    for (int c : {12, 20, 28}) g.At(2, c, "-----");
    g.At(3, 3, "PRICE:");
    g.At(4, 5, "EPS:");
    g.At(5, 6, "PE:");
    const std::int32_t prices[3] = {lowClose, highClose, lastClose};
    const std::int32_t eps[3] = {lowEps, highEps, lastEps};
    const std::int32_t ratios[3] = {lowRatio, highRatio, lastRatio};
    for (int k = 0; k < 3; ++k) {
        // The LOW, HIGH and LAST columns end at 17, 25 and 33, with each minus sign kept five
        // columns to the left.
        g.Money(3, 17 + 8 * k, 12 + 8 * k, prices[k]);
        g.Money(4, 17 + 8 * k, 12 + 8 * k, eps[k]);
        g.Money(5, 17 + 8 * k, 12 + 8 * k, ratios[k]);
    }
    return g.lines();
}

EarningsScreen::EarningsScreen(Context& ctx) : ctx_(ctx) {}
EarningsScreen::~EarningsScreen() = default;

int EarningsScreen::X(int x) const { return x * ctx_.store.drawWidth / 620; }
int EarningsScreen::Y(int y) const { return y * ctx_.store.drawHeight / 450; }

int EarningsScreen::Handle(Message& m) {
    switch (m.code) {
        case WM_CREATE:
        case WM_SIZE:
            return CreateOrSize();
        case WM_PAINT:
            Paint();
            return kStay;
        case WM_DRAWITEM:
            if (m.item) DrawButton(*m.item);
            return kStay;
        case WM_COMMAND:
            return Command(static_cast<int>(m.wParam));
        default:
            return kStay;
    }
}

int EarningsScreen::CreateOrSize() {
    Store& st = ctx_.store;
    const bool wide = ctx_.app.screenWidth > 1000;
    // Raises the store's draw size, which other screens also read, to at least 820 by 530 on
    // screens wider than 1000, else to 620 by 450. It never shrinks it.
    st.drawWidth = std::max(st.drawWidth, wide ? 820 : 620);
    st.drawHeight = std::max(st.drawHeight, wide ? 530 : 450);
    for (int k = 0; k < 3; ++k) {
        const QRect r(X(60), Y(85 + 66 * k), X(200), Y(45));
        if (controlsExist_)
            ctx_.win.MoveControl(kNextSymbol + k, r);
        else
            ctx_.win.CreateButton(kNextSymbol + k, kLabels[k], r);
    }
    if (!controlsExist_) filter_ = SubclassControls(ctx_, CHPROC4(), nav_);
    controlsExist_ = true;
    ctx_.win.Invalidate(true);
    return kStay;
}

void EarningsScreen::DrawBox(int left, int right, QColor inner, const std::string& l1, int back1,
                             const std::string& l2, int back2) {
    Dc& dc = ctx_.win.dc();
    const int top = Y(10), bottom = Y(65);
    const int cw = ctx_.app.charWidth, h = ctx_.app.charHeight;
    dc.FillRect(left, top, right, bottom, Qt::black);
    dc.FillRect(left + 5, top + 5, right - 5, bottom - 5, inner);
    // The two text lines split the inner height into three equal gaps. back1 and back2 shift each
    // line left of the centre by that many characters.
    const int g = (bottom - top - 2 * h) / 3;
    const int centre = (left + right) / 2;
    dc.SetTextColor(Qt::black);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT);
    dc.TextOut(centre - back1 * cw, top + h / 3 + g, l1);
    dc.TextOut(centre - back2 * cw, bottom - g - h, l2);
}

void EarningsScreen::Paint() {
    Store& st = ctx_.store;
    // The symbol is loaded before the header boxes read its record.
    SelectSymbol(st, SelectMode::kLoad, st.currentSymbol);
    Dc& dc = ctx_.win.dc();
    dc.SelectFont(Font::SystemFixed());
    const std::string l1 = Formatted("SYMBOL : %4.4d", st.currentSymbol);
    // Both side boxes show the symbol number and the first seven characters of the record's
    // symbol, cut to 13 and 12 characters.
    const std::string l2 = Formatted("NAME : %.7s", st.curRecord->symbol).substr(0, 12);
    DrawBox(X(10), X(160), kPureGreen, l1.substr(0, 13), 7, l2, 7);
    DrawBox(X(460), X(610), kPureGreen, l1.substr(0, 13), 7, l2, 7);
    DrawBox(X(175), X(450), kPureRed, "TECHNICAL ANALYSIS", 10, "EARNINGS DATA", 8);
    dc.FillRect(X(10), Y(290), X(305), Y(440), kPureGreen);
    dc.FillRect(X(15), Y(295), X(300), Y(435), Qt::black);
    dc.FillRect(X(315), Y(80), X(610), Y(440), kPureGreen);
    dc.FillRect(X(320), Y(85), X(605), Y(435), Qt::black);

    // Merges the earnings of the cache window (once per window) and reselects the symbol.
    LoadEarnings(st);
    const StockRecord& rec = *st.curRecord;
    Font font;
    // The font is sized so that about 22 lines fit the 350-unit panel height and 32 characters fit
    // its 285-unit width. The measured metrics are held at 1 or more.
    font.height = (st.drawHeight * 350 / 450) / 22;
    font.width = (st.drawWidth * 285 / 620) / 32;
    dc.SelectFont(font);
    const TextMetrics tm = dc.GetTextMetrics();
    const int cw = std::max(1, tm.aveCharWidth), ch = std::max(1, tm.height);
    dc.SetTextColor(Qt::white);
    auto draw = [&](const std::vector<std::string>& lines, int x, int y, int w, int h) {
        // Each text block is centred in its panel using the measured character size.
        const int left = X(x) + (X(w) - kWidth * cw) / 2;
        const int top = Y(y) + (Y(h) - static_cast<int>(lines.size()) * ch) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i)
            dc.TextOut(left, top + static_cast<int>(i) * ch, lines[i]);
    };
    draw(EarningsQuarterLines(rec), 320, 85, 285, 350);
    draw(EarningsSummaryLines(st, rec), 15, 295, 285, 140);
    dc.SelectFont(Font::SystemFixed());
    // The focus goes back to the button last pressed, clamped to the three buttons.
    ctx_.win.SetFocusTo(kNextSymbol + std::clamp(focusIndex, 0, 2));
}

void EarningsScreen::DrawButton(const DrawItem& item) {
    const int k = item.ctlId - kNextSymbol;
    if (k < 0 || k >= 3) return;
    DrawEntryButton(ctx_, item, ctx_.app.darkBlue, kLabels[k]);
}

int EarningsScreen::Command(int id) {
    Store& st = ctx_.store;
    switch (id) {
        case kNextSymbol:
        case kPrevSymbol:
            focusIndex = id - kNextSymbol;
            // The new symbol is loaded by the repaint that the invalidation triggers.
            st.currentSymbol += id == kNextSymbol ? 1 : -1;
            ctx_.win.Invalidate(true);
            return kStay;
        case kExit:
            focusIndex = 2;
            // Leaving drops the filter and all three buttons. The cleared flag makes the next
            // visit create them again.
            filter_.reset();
            for (int b = kNextSymbol; b <= kExit; ++b) ctx_.win.DestroyControl(b);
            controlsExist_ = false;
            ctx_.app.screenId = ScreenAnalysis;
            return kEnterNewScreen;
        default:
            return kStay;
    }
}

}  // namespace zem
