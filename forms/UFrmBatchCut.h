// The batch split dialog: the user lists novels, picks an output folder and the split
// options, and every listed file is cut into a folder of its own under the progress dialog.
#pragma once

#include <QDialog>

#include "SplitOptions.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFileListPanel;

class TFrmBatchCut : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmBatchCut(QWidget* parent = nullptr);

  TFileListPanel* const Files;  // LvFiles, BtnAddFiles, BtnDelete, BtnClear
  QLineEdit* const TxtFolderPath;
  QPushButton* const BtnBrowse;
  const TSplitOptions Options;  // RBtnSplit2 + TxtSize, RBtnSplit1 + TxtCount
  QCheckBox* const ChBOpen;
  QPushButton* const BtnReplace;
  QPushButton* const BtbClose;

 private:
  void BtnBrowseClick();
  void BtnReplaceClick();
  void BtbCloseClick();
};
