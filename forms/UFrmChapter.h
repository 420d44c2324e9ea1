// The chapter split dialog: the user opens a GBK novel, sees the chapter headings found in
// it, and writes the novel as one file per chapter into a folder.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class TLinkLabel;

// The novel last chosen with "打开文件", shared by every instance of the dialog for as long
// as the program runs.
extern QString ChapterSourceFile;

class TFrmChapter : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmChapter(QWidget* parent = nullptr);

  QTreeWidget* const LvChapers;  // "序号", "章节名称"
  TLinkLabel* const TxtDevelop;
  QPushButton* const BtnAddFile;
  QPushButton* const BtnCut;
  QPushButton* const BtnCancel;

 private:
  void BtnAddFileClick();
  void BtnCutClick();
  void TxtDevelopClick();
};
