#pragma once
// A widget that owns a backing image of its area. Whatever is drawn through its Dc lands on
// the image; the widget's own paint only copies the image (at the device pixel ratio, so text
// stays crisp on high-density screens).

#include <QImage>
#include <QWidget>

#include "platform/dc.h"

namespace zem {

class Surface : public QWidget {
    Q_OBJECT
  public:
    explicit Surface(QWidget* parent = nullptr);
    Dc& dc() { return dc_; }
    // Fills the whole image with the background colour.
    void Erase();
    void SetBackground(QColor c) { background_ = c; }
    QColor Background() const { return background_; }
    // The image as drawn so far (the painter is ended first).
    const QImage& Image();
    // Copies the image to the screen now, even inside a long-running handler.
    void ShowNow();

  signals:
    // The image has the new size (its old contents at the top left); owners that paint the
    // whole area paint it again.
    void resized();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void ResizeImage();
    QImage image_;
    Dc dc_;
    QColor background_ = QColor(192, 192, 192);
};

}  // namespace zem
