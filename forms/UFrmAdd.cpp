/*
 * Builds the add-text dialog from a file list panel, two memos for the text to put before and
 * after each file's content, and start and cancel buttons. Starting refuses an empty list.
 * Otherwise it converts both memos with cp936::FromUtf8 and splits them into lines. EditEachFile
 * then applies AddToFile to every listed path. A returned failure outcome is shown through
 * ShowFileFailure; otherwise a success message appears.
 */
#include "UFrmAdd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "AddText.h"
#include "CodePage.h"
#include "Desktop.h"
#include "EditFiles.h"
#include "FileListPanel.h"
#include "Named.h"
#include "TextLines.h"
#include "WaitCursor.h"

namespace {

// Each memo has no scroll bars, a fixed 96-pixel height and wraps at the widget width; Tab moves
// focus instead of inserting a tab character.
QPlainTextEdit* NewMemo(const char* name, QWidget* parent) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setTabChangesFocus(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setFixedHeight(96);
  return memo;
}

}  // namespace

TFrmAdd::TFrmAdd(QWidget* parent)
    : QDialog(parent),
      Files(new TFileListPanel(this)),
      Memo1(NewMemo("Memo1", this)),
      Memo2(NewMemo("Memo2", this)),
      BtnAdd(Named(new QPushButton(QStringLiteral("开始添加"), this), "BtnAdd")),
      BtbClose(Named(new QPushButton(QStringLiteral("取消"), this), "BtbClose")) {
  setWindowTitle(QStringLiteral("添加字符"));

  auto* texts = new QGridLayout;
  texts->addWidget(Named(new QLabel(QStringLiteral("文件开头字符："), this), "StaticText2"), 0, 0,
                   Qt::AlignTop);
  texts->addWidget(Memo1, 0, 1);
  texts->addWidget(Named(new QLabel(QStringLiteral("文件结尾字符："), this), "StaticText1"), 1, 0,
                   Qt::AlignTop);
  texts->addWidget(Memo2, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnAdd);
  buttons->addWidget(BtbClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel(QStringLiteral("友情提示：文件添加字符前最好先备份。"), this),
                          "StaticText3"));
  layout->addWidget(Files, 1);
  layout->addLayout(texts);
  layout->addWidget(
      Named(new QLabel(QStringLiteral("说明：只在文件开头和结尾添加字符。"), this), "StaticText4"));
  layout->addLayout(buttons);
  resize(560, 540);

  SetTabChain({Files->BtnAddFiles, Files->BtnDelete, Files->BtnClear, Memo1, Memo2, BtnAdd,
               BtbClose, Files->LvFiles});

  connect(BtnAdd, &QPushButton::clicked, this, &TFrmAdd::BtnAddClick);
  connect(BtbClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAdd::BtnAddClick() {
  TDesktop& desktop = TDesktop::Current();
  // Returns without touching any file when the panel refuses an empty list.
  if (Files->RefuseWhenEmpty()) return;
  // The lines the user typed: a line the box wraps at its width stays one line.
  const std::string start = qinghe::cp936::FromUtf8(Memo1->toPlainText().toStdString());
  const std::string end = qinghe::cp936::FromUtf8(Memo2->toPlainText().toStdString());
  // Lines are split from the converted text, so wrapping in the box plays no part in them.
  const auto startLines = qinghe::SplitLines(start);
  const auto endLines = qinghe::SplitLines(end);
  qinghe::FileOutcome failure;
  {
    // The block scopes the wait cursor to the edit and the success message, so the normal cursor
    // is back before a failure is shown.
    TWaitCursor wait;
    failure = qinghe::EditEachFile(Files->FilePaths(), [&](const auto& file) {
      return qinghe::AddToFile(file, startLines, endLines);
    });
    if (!failure) desktop.Message(this, QStringLiteral("添加字符成功！"), TDesktop::Icon::Warning);
  }
  if (failure) ShowFileFailure(this, *failure);
}
