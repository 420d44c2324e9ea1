/*
 * Adds text the user types to the start and end of every file in a list. The dialog holds a
 * file-list panel, two text boxes and two buttons. AddToAll refuses an empty list, then takes both
 * texts and the native paths, runs AddToFiles as a background job with progress, and finally
 * reports whether the run stopped, failed or finished.
 */
#include "AddTextDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <vector>

#include "AddText.h"
#include "BackgroundJob.h"
#include "Desktop.h"
#include "FileListPanel.h"
#include "Messages.h"
#include "Widgets.h"

namespace qinghe {
namespace {

// The boxes are 96 pixels high with no scroll bars and wrap at their width. Tab moves focus
// instead of inserting a tab character, so the tab chain below still works.
QPlainTextEdit* NewTextBox(const char* name, QWidget* parent) {
  auto* box = Named(new QPlainTextEdit(parent), name);
  box->setTabChangesFocus(true);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setFixedHeight(96);
  return box;
}

}  // namespace

AddTextDialog::AddTextDialog(QWidget* parent)
    : QDialog(parent),
      files_(new FileListPanel(this)),
      startTextEdit_(NewTextBox("Memo1", this)),
      endTextEdit_(NewTextBox("Memo2", this)) {
  setWindowTitle(QStringLiteral("添加字符"));
  auto* add = Named(new QPushButton(QStringLiteral("开始添加"), this), "BtnAdd");
  auto* close = Named(new QPushButton(QStringLiteral("取消"), this), "BtbClose");

  auto* texts = new QGridLayout;
  texts->addWidget(Named(new QLabel(QStringLiteral("文件开头字符："), this), "StaticText2"), 0, 0,
                   Qt::AlignTop);
  texts->addWidget(startTextEdit_, 0, 1);
  texts->addWidget(Named(new QLabel(QStringLiteral("文件结尾字符："), this), "StaticText1"), 1, 0,
                   Qt::AlignTop);
  texts->addWidget(endTextEdit_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(add);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel(QStringLiteral("友情提示：文件添加字符前最好先备份。"), this),
                          "StaticText3"));
  layout->addWidget(files_, 1);
  layout->addLayout(texts);
  layout->addWidget(
      Named(new QLabel(QStringLiteral("说明：只在文件开头和结尾添加字符。"), this), "StaticText4"));
  layout->addLayout(buttons);
  resize(560, 540);

  // Focus goes through the panel's buttons, both text boxes and the two dialog buttons, and
  // reaches the file list last.
  SetTabChain({files_->addButton(), files_->deleteButton(), files_->clearButton(), startTextEdit_,
               endTextEdit_, add, close, files_->list()});

  connect(add, &QPushButton::clicked, this, &AddTextDialog::AddToAll);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void AddTextDialog::AddToAll() {
  // Nothing runs when the panel refuses an empty list.
  if (files_->RefuseWhenEmpty()) return;
  // The lines the user typed: a line the box wraps at its width stays one line.
  const std::string start = startTextEdit_->toPlainText().toStdString();
  // An empty box gives an empty string, and both texts are passed as UTF-8 bytes, exactly as
  // typed.
  const std::string end = endTextEdit_->toPlainText().toStdString();
  const std::vector<std::filesystem::path> files = files_->NativePaths();
  EditedFiles added;
  // The lambda captures locals by reference and added is read as soon as RunInBackground returns,
  // so this relies on the job having finished by then.
  RunInBackground(this, QStringLiteral("正在添加…"), [&](const ProgressFn& progress) {
    added = AddToFiles(files, start, end, progress);
  });
  Desktop& desktop = Desktop::Current();
  // A stopped run is checked first, so it reports how many files were edited, as information,
  // rather than as a failure.
  if (added.status.stopped()) {
    desktop.Message(this, QString::fromStdString(EditStoppedMessage(added.count)),
                    Desktop::Icon::Information);
  } else if (!added.status.ok()) {
    ShowFailure(this, added.status);
  } else {
    desktop.Message(this, QString::fromUtf8(messages::kAddTextDone), Desktop::Icon::Warning);
  }
}

}  // namespace qinghe
