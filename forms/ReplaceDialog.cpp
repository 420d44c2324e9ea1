/*
 * Builds the replace dialog: a file list panel, the find and replace-with edits, and a link that
 * opens the custom development dialog. ReplaceAll stops if the panel refuses an empty list, checks
 * the find text with CheckFindText, then runs ReplaceInFiles over the panel's native paths in the
 * background. The result is reported as a stop with the number of files edited, as a failure
 * through ShowFailure, or as done.
 */
#include "ReplaceDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <vector>

#include "BackgroundJob.h"
#include "CustomDevelopmentDialog.h"
#include "Desktop.h"
#include "FileListPanel.h"
#include "LinkLabel.h"
#include "Messages.h"
#include "OpenModal.h"
#include "ReplaceText.h"
#include "Widgets.h"

namespace qinghe {

ReplaceDialog::ReplaceDialog(QWidget* parent)
    : QDialog(parent),
      files_(new FileListPanel(this)),
      findEdit_(Named(new QLineEdit(this), "TxtSource")),
      replaceWithEdit_(Named(new QLineEdit(this), "TxtTarget")) {
  setWindowTitle(QStringLiteral("字符替换"));
  auto* develop = Named(new LinkLabel(QStringLiteral("需要定制"), this), "TxtDevelop");
  auto* replace = Named(new QPushButton(QStringLiteral("开始替换"), this), "BtnReplace");
  auto* close = Named(new QPushButton(QStringLiteral("取消"), this), "BtbClose");
  files_->EnableColumnSort();
  // Both texts are limited to 200 characters before they are passed on.
  findEdit_->setMaxLength(200);
  replaceWithEdit_->setMaxLength(200);

  auto* texts = new QGridLayout;
  texts->addWidget(Named(new QLabel(QStringLiteral("原字符："), this), "StaticText2"), 0, 0);
  texts->addWidget(findEdit_, 0, 1);
  texts->addWidget(Named(new QLabel(QStringLiteral("替换为："), this), "StaticText1"), 1, 0);
  texts->addWidget(replaceWithEdit_, 1, 1);
  auto* note = new QHBoxLayout;
  // Zero spacing lets the note, the link and the closing full stop read as one sentence.
  note->setSpacing(0);
  note->addWidget(
      Named(new QLabel(QStringLiteral("说明：一次批量替换多个不同字符串"), this), "StaticText4"));
  note->addWidget(develop);
  note->addWidget(Named(new QLabel(QStringLiteral("。"), this), "StaticText6"));
  note->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(replace);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel(QStringLiteral("友情提示：文件字符替换前最好先备份。"), this),
                          "StaticText3"));
  layout->addWidget(files_, 1);
  layout->addLayout(texts);
  layout->addLayout(note);
  layout->addLayout(buttons);
  resize(560, 460);

  // Tab goes through the panel's three buttons, the two edits and the two action buttons, and ends
  // at the list.
  SetTabChain({files_->addButton(), files_->deleteButton(), files_->clearButton(), findEdit_,
               replaceWithEdit_, replace, close, files_->list()});

  connect(replace, &QPushButton::clicked, this, &ReplaceDialog::ReplaceAll);
  connect(develop, &LinkLabel::clicked, this, &ReplaceDialog::OpenCustomDevelopment);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ReplaceDialog::ReplaceAll() {
  // When the panel refuses, nothing is checked or run.
  if (files_->RefuseWhenEmpty()) return;
  // The engine trims both texts and writes them in each file's encoding.
  const std::string find = findEdit_->text().toStdString();
  const std::string replaceWith = replaceWithEdit_->text().toStdString();
  Desktop& desktop = Desktop::Current();
  // Only the find text is checked; the replacement, empty or not, is passed on as typed.
  if (Status checked = CheckFindText(find); !checked.ok()) {
    desktop.Message(this, QString::fromStdString(checked.Message()), Desktop::Icon::Warning);
    findEdit_->setFocus();
    return;
  }
  // The paths are copied out of the panel before the job starts, so the job works on a fixed list.
  const std::vector<std::filesystem::path> files = files_->NativePaths();
  EditedFiles replaced;
  RunInBackground(this, QStringLiteral("正在替换…"), [&](const ProgressFn& progress) {
    replaced = ReplaceInFiles(files, find, replaceWith, progress);
  });
  if (replaced.status.stopped()) {
    // EditStoppedMessage builds the message from replaced.count, the number of files the job
    // reports as edited before the stop.
    desktop.Message(this, QString::fromStdString(EditStoppedMessage(replaced.count)),
                    Desktop::Icon::Information);
  } else if (!replaced.status.ok()) {
    ShowFailure(this, replaced.status);
  } else {
    desktop.Message(this, QString::fromUtf8(messages::kReplaceDone), Desktop::Icon::Warning);
  }
}

void ReplaceDialog::OpenCustomDevelopment() {
  // A new custom development dialog opens modal over this one; nothing is read back from it.
  OpenModal<CustomDevelopmentDialog>(this);
}

}  // namespace qinghe
