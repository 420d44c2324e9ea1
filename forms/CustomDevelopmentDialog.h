// The custom-development notice, with a button that opens the contact dialog over it.
#pragma once

#include <QDialog>

namespace qinghe {

class CustomDevelopmentDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomDevelopmentDialog(QWidget* parent = nullptr);

 private slots:
  void OpenContact();
};

}  // namespace qinghe
