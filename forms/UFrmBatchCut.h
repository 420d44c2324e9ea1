// The batch split dialog: the user lists novels, picks an output folder and the split
// options, and every listed file is cut into a folder of its own under the progress dialog.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFileListPanel;

class TFrmBatchCut : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmBatchCut(QWidget* parent = nullptr);

  TFileListPanel* const Files;  // LvFiles, BtnAddFiles, BtnDelete, BtnClear
  QLineEdit* const TxtFolderPath;
  QPushButton* const BtnBrowse;
  QRadioButton* const RBtnSplit2;  // by size
  QLineEdit* const TxtSize;
  QRadioButton* const RBtnSplit1;  // by count
  QLineEdit* const TxtCount;
  QCheckBox* const ChBOpen;
  QPushButton* const BtnReplace;
  QPushButton* const BtbClose;

 private:
  void BtnBrowseClick();
  void RBtnSplit1Click();
  void BtnReplaceClick();
  void BtbCloseClick();
};
