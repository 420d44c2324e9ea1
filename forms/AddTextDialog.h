// The dialog that puts lines of text before and after the content of every listed file.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qinghe {

class FileListPanel;

class AddTextDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AddTextDialog(QWidget* parent = nullptr);

 private:
  void AddToAll();

  FileListPanel* const files_;
  QPlainTextEdit* const startTextEdit_;
  QPlainTextEdit* const endTextEdit_;
};

}  // namespace qinghe
