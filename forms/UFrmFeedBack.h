// The contact dialog: the maker's numbers and addresses, and links to the home page and shop.
#pragma once

#include <QDialog>

class TFrmFeedBack : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmFeedBack(QWidget* parent = nullptr);

 private slots:
  void TxtHomePageClick();
  void TxtTaoBaoClick();
  void BtnCancelClick();
};
