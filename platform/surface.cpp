/*
 * Keeps a backing image the widget's size in device pixels, draws into it through dc_ and copies
 * it to the screen on paint; every path that reads, clears or shows the image releases dc_ first.
 */
#include "platform/surface.h"

#include <QPainter>
#include <QResizeEvent>

namespace zem {

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    ResizeImage();
}

void Surface::ResizeImage() {
    dc_.Release();
    const qreal dpr = devicePixelRatioF();
    // At least one pixel each way, so a zero-sized widget still gets a valid image; e.g. 100 x 50
    // at ratio 2 gives 200 x 100.
    const QSize px(std::max(1, static_cast<int>(width() * dpr)),
                   std::max(1, static_cast<int>(height() * dpr)));
    QImage next(px, QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr);
    next.fill(background_);
    // Old contents are copied to the top left; the new area keeps the background.
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
    dc_.Attach(&image_);
}

void Surface::Erase() {
    dc_.Release();
    image_.fill(background_);
    update();
}

const QImage& Surface::Image() {
    dc_.Release();
    return image_;
}

void Surface::ShowNow() {
    dc_.Release();
    repaint();
}

void Surface::paintEvent(QPaintEvent* e) {
    dc_.Release();
    QPainter p(this);
    // The source rectangle is the damaged rectangle scaled to image pixels.
    p.drawImage(e->rect(), image_,
                QRectF(e->rect().topLeft() * image_.devicePixelRatio(),
                       e->rect().size() * image_.devicePixelRatio()));
}

void Surface::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeImage();
    emit resized();
}

}  // namespace zem
