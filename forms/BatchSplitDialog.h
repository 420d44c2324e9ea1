// The batch split dialog: the user lists novels, picks an output folder and the split
// options, and every listed file is cut into a folder of its own under the progress dialog.
#pragma once

#include <QDialog>

#include "SplitOptionControls.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qinghe {

class FileListPanel;

class BatchSplitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BatchSplitDialog(QWidget* parent = nullptr);

 private:
  void ChooseOutputFolder();
  void SplitAll();

  FileListPanel* const files_;
  QLineEdit* const folderPathEdit_;
  QPushButton* const chooseFolderButton_;
  const SplitOptionControls options_;
  QCheckBox* const openFolderCheck_;
  QPushButton* const startButton_;
};

}  // namespace qinghe
