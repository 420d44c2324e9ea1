// The dialog that replaces one string by another, without regard to letter case, in every
// listed file.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qinghe {

class FileListPanel;

class ReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReplaceDialog(QWidget* parent = nullptr);

 private:
  void ReplaceAll();
  void OpenCustomDevelopment();

  FileListPanel* const files_;
  QLineEdit* const findEdit_;
  QLineEdit* const replaceWithEdit_;
};

}  // namespace qinghe
