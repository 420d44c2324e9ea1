/*
 * A label drawn in blue under a hand cursor that emits clicked() when the left button is released
 * inside it.
 */
#include "LinkLabel.h"

#include <QMouseEvent>

namespace qinghe {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QPalette blue = palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  setPalette(blue);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Releasing the button outside the label, after pressing inside it, emits nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

}  // namespace qinghe
