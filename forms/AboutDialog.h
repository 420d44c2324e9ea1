// The about box: the program's name, its version, its licence and its home page.
#pragma once

#include <QDialog>

namespace qinghe {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace qinghe
