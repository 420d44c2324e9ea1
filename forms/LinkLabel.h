// A text that acts as a link: blue, hand cursor, emits clicked() on a left click.
#pragma once

#include <QLabel>

namespace qinghe {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qinghe
