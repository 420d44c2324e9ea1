// The normal split dialog: one file is cut into numbered parts of a size in KB, or into a
// number of parts, after the shared split checks.
#pragma once

#include <QDialog>

#include "SplitOptionControls.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinghe {

class SplitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SplitDialog(QWidget* parent = nullptr);

 private slots:
  void ChooseSourceFile();
  void SetSourceFile(const QString& file);
  void ChooseOutputFolder();
  void Split();
  void OpenCustomDevelopment();

 private:
  QLineEdit* const sourcePathEdit_;
  QPushButton* const chooseSourceButton_;
  QLabel* const encodingLabel_;  // the detected encoding of the chosen file
  QLineEdit* const folderPathEdit_;
  QPushButton* const chooseFolderButton_;
  const SplitOptionControls options_;
  QCheckBox* const openFolderCheck_;
};

}  // namespace qinghe
