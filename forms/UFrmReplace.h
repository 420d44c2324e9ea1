// The dialog that replaces one string by another, without regard to letter case, in every
// listed file.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFileListPanel;

class TFrmReplace : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmReplace(QWidget* parent = nullptr);

  TFileListPanel* const Files;
  QLineEdit* const TxtSource;
  QLineEdit* const TxtTarget;
  QLabel* const TxtDevelop;
  QPushButton* const BtnReplace;
  QPushButton* const BtbClose;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BtnReplaceClick();
  void TxtDevelopClick();
};
