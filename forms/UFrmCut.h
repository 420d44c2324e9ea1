// The normal split dialog: one file is cut into numbered parts of a size in KB, or into a
// number of parts, after the shared split checks.
#pragma once

#include <QDialog>

#include "SplitOptions.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFrmCut : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmCut(QWidget* parent = nullptr);

 private slots:
  void BtnAddFileClick();
  void BtnBrowseClick();
  void BtnCutClick();
  void BitBtn1Click();
  void TxtDevelopClick();

 private:
  QLineEdit* TxtFilePath;
  QPushButton* BtnAddFile;
  QLineEdit* TxtFolderPath;
  QPushButton* BtnBrowse;
  const TSplitOptions Options;
  QCheckBox* ChBOpen;
};
