// The dialog that puts lines of text before and after the content of every listed file.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TFileListPanel;

class TFrmAdd : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAdd(QWidget* parent = nullptr);

  TFileListPanel* const Files;
  QPlainTextEdit* const Memo1;
  QPlainTextEdit* const Memo2;
  QPushButton* const BtnAdd;
  QPushButton* const BtbClose;

 private:
  void BtnAddClick();
};
