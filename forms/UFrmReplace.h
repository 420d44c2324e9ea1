// The dialog that replaces one string by another, without regard to letter case, in every
// listed file.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFileListPanel;
class TLinkLabel;

class TFrmReplace : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmReplace(QWidget* parent = nullptr);

  TFileListPanel* const Files;
  QLineEdit* const TxtSource;
  QLineEdit* const TxtTarget;
  TLinkLabel* const TxtDevelop;
  QPushButton* const BtnReplace;
  QPushButton* const BtbClose;

 private:
  void BtnReplaceClick();
  void TxtDevelopClick();
};
