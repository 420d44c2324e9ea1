// The chapter split dialog: the user opens a GBK novel, sees the chapter headings found in
// it, and writes the novel as one file per chapter into a folder.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace qinghe {

// The novel last chosen with "打开文件", shared by every instance of the dialog for as long
// as the program runs.
extern QString chosenChapterNovel;

class ChapterSplitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ChapterSplitDialog(QWidget* parent = nullptr);

 private:
  void OpenNovel();
  void LoadNovel(const QString& path);
  void Split();
  void OpenCustomDevelopment();

  QTreeWidget* const chapterList_;  // "序号", "章节名称"
  QPushButton* const openButton_;
};

}  // namespace qinghe
