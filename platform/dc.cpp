/*
 * Gives drawing code a GDI-style device context on top of QPainter. A Dc either borrows a caller's
 * painter together with a pixel origin, or owns a painter that it begins lazily on a paint device
 * and ends on Release or destruction. Pen, brush, font, colors and modes are only stored when
 * selected and are applied at each draw call, and every coordinate passes through the anisotropic
 * mapping and then the origin. SaveDC and RestoreDC stack the mapping alone.
 */
#include "platform/dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <algorithm>

namespace zem {

namespace {

// The cell height of DejaVu is about 1.17 em; a font requested by cell height gets the pixel
// size whose cell matches it.
int PixelSizeForCell(int cell) { return std::max(1, cell * 100 / 117); }

// Pixel size used when a font's height is 0.
constexpr int kSystemFixedPixels = 13;

QString Latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

Dc::~Dc() { Release(); }

// Ending any owned painter first lets one Dc switch targets; the origin is added to every device
// coordinate drawn afterwards.
void Dc::AttachPainter(QPainter* painter, int originX, int originY) {
    Release();
    device_ = nullptr;
    external_ = painter;
    originX_ = originX;
    originY_ = originY;
}

// The painter on the device is not begun here but by the first drawing call, through P.
void Dc::Attach(QPaintDevice* device) {
    Release();
    external_ = nullptr;
    device_ = device;
    originX_ = originY_ = 0;
}

void Dc::Release() {
    if (own_.isActive()) own_.end();
}

// With neither a borrowed painter nor a device the painter returned is inactive, and each drawing
// method checks isActive and returns.
QPainter& Dc::P() {
    if (external_) return *external_;
    if (!own_.isActive() && device_) own_.begin(device_);
    return own_;
}

// Like the other setters below, this only stores the value for later draw calls and returns the
// previous one so the caller can put it back.
Pen Dc::SelectPen(const Pen& pen) {
    Pen old = pen_;
    pen_ = pen;
    return old;
}
Brush Dc::SelectBrush(const Brush& brush) {
    Brush old = brush_;
    brush_ = brush;
    return old;
}
Font Dc::SelectFont(const Font& font) {
    Font old = font_;
    font_ = font;
    return old;
}
QColor Dc::SetTextColor(QColor c) {
    QColor old = textColor_;
    textColor_ = c;
    return old;
}
QColor Dc::SetBkColor(QColor c) {
    QColor old = bkColor_;
    bkColor_ = c;
    return old;
}
int Dc::SetBkMode(int mode) {
    int old = bkMode_;
    bkMode_ = mode;
    return old;
}
int Dc::SetTextAlign(int align) {
    int old = align_;
    align_ = align;
    return old;
}

// Choosing MM_TEXT also resets extents and origin; other modes keep the values already set.
void Dc::SetMapMode(int mode) {
    map_.mode = mode;
    if (mode == MM_TEXT) map_ = Mapping{};
}
// A zero extent becomes 1 so the mapping never divides by zero.
void Dc::SetWindowExt(int w, int h) {
    map_.winW = w == 0 ? 1 : w;
    map_.winH = h == 0 ? 1 : h;
}
void Dc::SetViewportExt(int w, int h) {
    map_.vpW = w;
    map_.vpH = h;
}
void Dc::SetViewportOrg(int x, int y) {
    map_.vpX = x;
    map_.vpY = y;
}
// Only the mapping is saved, not the selected pen, brush, font or colors; the result is the new
// stack depth.
int Dc::SaveDC() {
    saved_.push_back(map_);
    return static_cast<int>(saved_.size());
}
// Restoring with an empty stack does nothing.
void Dc::RestoreDC() {
    if (saved_.empty()) return;
    map_ = saved_.back();
    saved_.pop_back();
}

// Outside MM_ANISOTROPIC coordinates pass through unchanged. Example: vpX 10, vpW 200 and winW 100
// map x 30 to 10 + 30*200/100 = 70; the product is taken in 64 bits so large coordinates do not
// overflow.
int Dc::ToDeviceX(int x) const {
    if (map_.mode != MM_ANISOTROPIC) return x;
    return map_.vpX + static_cast<int>(static_cast<std::int64_t>(x) * map_.vpW / map_.winW);
}
int Dc::ToDeviceY(int y) const {
    if (map_.mode != MM_ANISOTROPIC) return y;
    return map_.vpY + static_cast<int>(static_cast<std::int64_t>(y) * map_.vpH / map_.winH);
}
// The inverse of ToDeviceX, guarded against a zero viewport extent: 70 maps back to
// (70-10)*100/200 = 30.
int Dc::ToLogicalX(int dx) const {
    if (map_.mode != MM_ANISOTROPIC || map_.vpW == 0) return dx;
    return static_cast<int>(static_cast<std::int64_t>(dx - map_.vpX) * map_.winW / map_.vpW);
}
int Dc::ToLogicalY(int dy) const {
    if (map_.mode != MM_ANISOTROPIC || map_.vpH == 0) return dy;
    return static_cast<int>(static_cast<std::int64_t>(dy - map_.vpY) * map_.winH / map_.vpH);
}
// Under the mapping a length scales without the origin and is at least 1, so a thin pen does not
// vanish when shrunk.
int Dc::DeviceLen(int len) const {
    if (map_.mode != MM_ANISOTROPIC) return len;
    return std::max(1, static_cast<int>(static_cast<std::int64_t>(len) * map_.vpW / map_.winW));
}

QFont Dc::QtFont() const {
    QFont f(font_.family == Font::kFixed ? QStringLiteral("DejaVu Sans Mono")
                                         : QStringLiteral("DejaVu Sans"));
    f.setStyleHint(font_.family == Font::kFixed ? QFont::Monospace : QFont::SansSerif);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Height 0 asks for the default fixed size; italic, bold and width are then not applied.
    if (font_.height == 0) {
        f.setPixelSize(kSystemFixedPixels);
        return f;
    }
    // The sign of the height is ignored; the cell is scaled by the vertical viewport-to-window
    // ratio, then turned into a pixel size, e.g. a 24-pixel cell gives 24*100/117 = 20.
    int cell = std::abs(font_.height);
    if (map_.mode == MM_ANISOTROPIC)
        cell = std::max(1, static_cast<int>(static_cast<std::int64_t>(cell) * std::abs(map_.vpH) /
                                            std::abs(map_.winH)));
    f.setPixelSize(PixelSizeForCell(cell));
    f.setItalic(font_.italic);
    f.setBold(font_.bold);
    // A positive width stretches the font toward that mapped average width: a natural 8 pixels and
    // a wanted 12 give a stretch of 150 percent, clamped to 1..4000.
    if (font_.width > 0) {
        const int natural = QFontMetrics(f).averageCharWidth();
        const int wanted = DeviceLen(font_.width);
        if (natural > 0) f.setStretch(std::clamp(wanted * 100 / natural, 1, 4000));
    }
    return f;
}

TextMetrics Dc::GetTextMetrics() const {
    QFontMetrics fm(QtFont());
    TextMetrics tm;
    // For the fixed family the advance of '0' stands for the average width.
    tm.aveCharWidth = font_.family == Font::kFixed ? fm.horizontalAdvance(QLatin1Char('0'))
                                                   : fm.averageCharWidth();
    tm.height = fm.height();
    tm.externalLeading = std::max(0, fm.leading());
    tm.ascent = fm.ascent();
    // Adding the viewport origin before ToLogical cancels its subtraction, so these convert
    // lengths rather than positions.
    if (map_.mode == MM_ANISOTROPIC) {
        tm.aveCharWidth = std::max(1, ToLogicalX(tm.aveCharWidth + map_.vpX));
        tm.height = std::max(1, ToLogicalY(tm.height + map_.vpY));
        tm.ascent = ToLogicalY(tm.ascent + map_.vpY);
    }
    return tm;
}

// The width is measured in device pixels and, under the mapping, turned back into logical units as
// GetTextMetrics does.
int Dc::TextWidth(std::string_view text) const {
    QFontMetrics fm(QtFont());
    int w = fm.horizontalAdvance(Latin1(text));
    return map_.mode == MM_ANISOTROPIC ? ToLogicalX(w + map_.vpX) : w;
}

void Dc::TextOut(int x, int y, std::string_view text) {
    QPainter& p = P();
    if (!p.isActive()) return;
    const QFont f = QtFont();
    p.setFont(f);
    QFontMetrics fm(f);
    const QString s = Latin1(text);
    const int w = fm.horizontalAdvance(s);
    // y is the top of the text: the opaque background box starts there and the baseline lies
    // ascent pixels below. Centered text moves left by half its width, right-aligned text by all
    // of it; the centre test needs every TA_CENTER bit and runs first.
    int dx = ToDeviceX(x) + originX_;
    const int dy = ToDeviceY(y) + originY_;
    if ((align_ & TA_CENTER) == TA_CENTER)
        dx -= w / 2;
    else if (align_ & TA_RIGHT)
        dx -= w;
    if (bkMode_ == OPAQUE) p.fillRect(dx, dy, w, fm.height(), bkColor_);
    p.setPen(textColor_);
    p.drawText(dx, dy + fm.ascent(), s);
}

void Dc::MoveTo(int x, int y) { current_ = QPoint(x, y); }

// The current position moves to the end point even when the pen is null and nothing is drawn.
void Dc::LineTo(int x, int y) {
    Polyline({current_, QPoint(x, y)});
    current_ = QPoint(x, y);
}

void Dc::Polyline(const std::vector<QPoint>& points) {
    // A null pen or fewer than two points draws nothing; each logical point is mapped and offset
    // like other coordinates, and flat caps stop the line ends exactly at the points.
    if (pen_.style == Pen::kNull || points.size() < 2) return;
    QPainter& p = P();
    if (!p.isActive()) return;
    QPen qp(pen_.color);
    qp.setWidth(DeviceLen(pen_.width));
    qp.setStyle(pen_.style == Pen::kDot ? Qt::DotLine : Qt::SolidLine);
    qp.setCapStyle(Qt::FlatCap);
    p.setPen(qp);
    p.setBrush(Qt::NoBrush);
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const QPoint& pt : points)
        poly << QPoint(ToDeviceX(pt.x()) + originX_, ToDeviceY(pt.y()) + originY_);
    p.drawPolyline(poly);
}

void Dc::Rectangle(int left, int top, int right, int bottom) {
    QPainter& p = P();
    if (!p.isActive()) return;
    const int l = ToDeviceX(left) + originX_, t = ToDeviceY(top) + originY_;
    const int r = ToDeviceX(right) + originX_, b = ToDeviceY(bottom) + originY_;
    // Right and bottom are exclusive: the fill covers l..r-1 and t..b-1.
    if (!brush_.null) p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), brush_.color);
    if (pen_.style != Pen::kNull) {
        const int pw = DeviceLen(pen_.width);
        QPen qp(pen_.color);
        qp.setWidth(pw);
        qp.setStyle(pen_.style == Pen::kDot ? Qt::DotLine : Qt::SolidLine);
        qp.setJoinStyle(Qt::MiterJoin);
        p.setPen(qp);
        p.setBrush(Qt::NoBrush);
        // The outline lies inside the rectangle, as the 16-bit design drew it.
        const int in = pw / 2;
        // Qt centres a pen on its path, so the path is inset: for width 3, in is 1 and the far
        // edges move in by 1, so the stroke covers l..l+2 on the left and r-3..r-1 on the right;
        // width 1 needs no inset.
        p.drawRect(
            QRect(QPoint(l + in, t + in), QPoint(r - 1 - (pw - 1 - in), b - 1 - (pw - 1 - in))));
    }
}

void Dc::FillRect(int left, int top, int right, int bottom, QColor color) {
    QPainter& p = P();
    if (!p.isActive()) return;
    const int l = ToDeviceX(left) + originX_, t = ToDeviceY(top) + originY_;
    const int r = ToDeviceX(right) + originX_, b = ToDeviceY(bottom) + originY_;
    // A rectangle that is empty or inverted after mapping draws nothing.
    if (r > l && b > t) p.fillRect(l, t, r - l, b - t, color);
}

void Dc::FrameRect(int left, int top, int right, int bottom, QColor color) {
    // The frame is four strips one logical unit thick along the inside of each edge.
    FillRect(left, top, right, top + 1, color);
    FillRect(left, bottom - 1, right, bottom, color);
    FillRect(left, top, left + 1, bottom, color);
    FillRect(right - 1, top, right, bottom, color);
}

// A dotted outline in the text color over the rectangle, with exclusive right and bottom.
void Dc::DrawFocusRect(int left, int top, int right, int bottom) {
    QPainter& p = P();
    if (!p.isActive()) return;
    QPen qp(textColor_);
    qp.setStyle(Qt::DotLine);
    p.setPen(qp);
    p.setBrush(Qt::NoBrush);
    const int l = ToDeviceX(left) + originX_, t = ToDeviceY(top) + originY_;
    const int r = ToDeviceX(right) + originX_, b = ToDeviceY(bottom) + originY_;
    p.drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
}

// The attached device's size, else the borrowed painter's device size, else 0.
int Dc::DeviceWidth() const {
    if (device_) return device_->width();
    return external_ && external_->device() ? external_->device()->width() : 0;
}
int Dc::DeviceHeight() const {
    if (device_) return device_->height();
    return external_ && external_->device() ? external_->device()->height() : 0;
}

QColor Dc::PixelAt(int dx, int dy) const {
    // Pixels can be read back only when the attached device is a QImage; any other case, or a
    // point outside the image, gives an invalid QColor.
    if (auto* img = dynamic_cast<QImage*>(device_)) {
        if (img->valid(dx, dy)) return img->pixelColor(dx, dy);
    }
    return {};
}

}  // namespace zem
