// The conversion dialog: the user names a UTF-8 or UTF-16 text (or a GBK one) and saves it
// as GBK text with CR LF line ends, in another file or in place.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrmConvert : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmConvert(QWidget* parent = nullptr);

  QLineEdit* const TxtFile;
  QPushButton* const BtnAdd;
  QPushButton* const BtnConvert;
  QPushButton* const BtnCancel;

 private:
  void BtnAddClick();
  void BtnConvertClick();
  void BtnCancelClick();
};
