// The custom-development notice, with a button that opens the contact dialog over it.
#pragma once

#include <QDialog>

class TFrmDevelop : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmDevelop(QWidget* parent = nullptr);

 private slots:
  void BtnContactClick();
  void BtnCancelClick();
};
