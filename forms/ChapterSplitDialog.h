// The chapter split dialog: the user opens a novel, picks the heading rule, sees the chapter
// headings found in it with the size of each chapter, and writes the novel as one file per
// chapter into a folder.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>

#include "ChapterRules.h"
#include "TextEncoding.h"

class QComboBox;
class QLabel;
class QLineEdit;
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
  void Split();
  void OpenCustomDevelopment();
  void ChangeRule();
  void EditPattern();

  // Lists the headings of the novel opened here with the chosen rule; with announceEmpty, a
  // novel without any is reported.
  void ListChapters(bool announceEmpty);
  // The chosen rule, none while the pattern typed for "自定义…" cannot be used.
  std::optional<HeadingRule> ChosenRule() const;
  // Checks the typed pattern for the encoding of the novel and shows why it cannot be used;
  // true when the chosen rule can be used.
  bool CheckPattern();
  void RememberRule() const;

  QComboBox* const ruleBox_;      // the presets, then "自定义…"
  QLineEdit* const patternEdit_;  // the pattern of "自定义…"
  QLabel* const patternError_;
  QLabel* const countLine_;         // the headings found, the text in front of the first
  QTreeWidget* const chapterList_;  // "序号", "章节名称", "大小"
  QPushButton* const openButton_;
  QTimer typingPause_;  // a typed pattern is tried once the typing stops

  QString listedNovel_;  // the novel opened in this dialog, whose headings are listed
  TextEncoding encoding_ = TextEncoding::Gbk;  // of that novel
  std::string pattern_;                        // the typed pattern, UTF-8
};

}  // namespace qinghe
