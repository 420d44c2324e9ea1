// The normal split dialog: one file is cut into numbered parts of a size in KB, or into a
// number of parts, after the shared split checks.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmCut : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmCut(QWidget* parent = nullptr);

 private slots:
  void BtnAddFileClick();
  void BtnBrowseClick();
  void RBtnSplit1Click();
  void BtnCutClick();
  void BitBtn1Click();
  void TxtDevelopClick();

 private:
  QLineEdit* TxtFilePath;
  QPushButton* BtnAddFile;
  QLineEdit* TxtFolderPath;
  QPushButton* BtnBrowse;
  QRadioButton* RBtnSplit2;  // by size
  QLineEdit* TxtSize;
  QRadioButton* RBtnSplit1;  // by count
  QLineEdit* TxtCount;
  QCheckBox* ChBOpen;
};
