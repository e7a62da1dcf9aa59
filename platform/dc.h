#pragma once
// A device context over a Qt paint device: the window's surface, a control's surface, a list
// row being painted, or a printer page. It keeps the drawing state of the 16-bit design (pen,
// brush, font, text colour, background mode, text alignment, mapping mode with window and
// viewport extents) and maps logical to device units itself, so text is always rendered at
// device resolution and never scaled as a bitmap.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <cstdint>
#include <string_view>
#include <vector>

class QPaintDevice;

namespace zem {

struct Pen {
    enum Style { kSolid, kDot, kNull };
    Style style = kSolid;
    int width = 1;  // logical units; at least one device unit is drawn
    QColor color = Qt::black;
};

struct Brush {
    bool null = false;  // hollow: rectangles draw only their outline
    QColor color = Qt::white;
};

// A font requested by height (cell height in logical units) and style; width 0 keeps the
// natural width. The families are DejaVu, so text renders alike on every machine.
struct Font {
    enum Family { kFixed, kVariable };
    Family family = kFixed;
    int height = 0;  // 0: the system fixed font
    int width = 0;
    bool italic = false;
    bool bold = false;
    static Font SystemFixed() { return Font{}; }
    static Font Variable(int h, int w = 0, bool italic = false) {
        return Font{kVariable, h, w, italic, false};
    }
};

struct TextMetrics {
    int aveCharWidth = 0;
    int height = 0;  // cell height
    int externalLeading = 0;
    int ascent = 0;
};

// A 256-colour logical palette: under Qt every colour is RGB, so the palette is a table and
// "realised" is a flag the colour code keeps for its own bookkeeping.
struct LogicalPalette {
    std::vector<QColor> entries;
    bool realised = false;
};

enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };
enum TextAlignFlags { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6 };
enum MapMode { MM_TEXT = 1, MM_ANISOTROPIC = 8 };

class Dc {
  public:
    Dc() = default;
    explicit Dc(QPaintDevice* device) : device_(device) {}
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    // Draws into an external painter (a list row painted by its view); origin is the row's
    // top-left corner in that painter's coordinates.
    void AttachPainter(QPainter* painter, int originX, int originY);
    void Attach(QPaintDevice* device);
    // Ends the painter so the device can be copied or resized; state is kept.
    void Release();
    bool Valid() const { return device_ != nullptr || external_ != nullptr; }

    // State; each Select returns what was selected before.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    QColor SetTextColor(QColor c);
    QColor SetBkColor(QColor c);
    int SetBkMode(int mode);
    int SetTextAlign(int align);
    const Pen& CurrentPen() const { return pen_; }
    const Font& CurrentFont() const { return font_; }
    QColor TextColor() const { return textColor_; }

    // Mapping: MM_TEXT is one logical unit per device unit.
    void SetMapMode(int mode);
    void SetWindowExt(int w, int h);
    void SetViewportExt(int w, int h);
    void SetViewportOrg(int x, int y);
    int SaveDC();
    void RestoreDC();
    int ToDeviceX(int x) const;
    int ToDeviceY(int y) const;
    int ToLogicalX(int dx) const;
    int ToLogicalY(int dy) const;

    // Drawing, all in logical units.
    void TextOut(int x, int y, std::string_view text);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<QPoint>& points);
    // Outline with the pen, interior with the brush; right and bottom are exclusive.
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(int left, int top, int right, int bottom, QColor color);
    void FrameRect(int left, int top, int right, int bottom, QColor color);
    void DrawFocusRect(int left, int top, int right, int bottom);

    TextMetrics GetTextMetrics() const;
    int TextWidth(std::string_view text) const;  // logical units
    // Size of the device in device units.
    int DeviceWidth() const;
    int DeviceHeight() const;
    QColor PixelAt(int dx, int dy) const;  // device units; for tests of surfaces

  private:
    struct Mapping {
        int mode = MM_TEXT;
        int winW = 1, winH = 1, vpW = 1, vpH = 1, vpX = 0, vpY = 0;
    };
    QPainter& P();
    QFont QtFont() const;
    int DeviceLen(int len) const;

    QPaintDevice* device_ = nullptr;
    QPainter own_;
    QPainter* external_ = nullptr;
    int originX_ = 0, originY_ = 0;
    Pen pen_;
    Brush brush_;
    Font font_;
    QColor textColor_ = Qt::black;
    QColor bkColor_ = Qt::white;
    int bkMode_ = OPAQUE;
    int align_ = TA_LEFT;
    Mapping map_;
    std::vector<Mapping> saved_;
    QPoint current_;
};

}  // namespace zem
