/*
 * Builds the replace dialog around a shared file-list panel, two text boxes and a link to the
 * custom-development notice. On the replace button it turns both texts into trimmed GBK bytes,
 * refuses an empty source, and runs ReplaceInFile on each listed file through EditEachFile under a
 * wait cursor. The success message appears inside the wait-cursor block; a failure is shown after
 * the cursor is restored.
 */
#include "UFrmReplace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "CodePage.h"
#include "Desktop.h"
#include "EditFiles.h"
#include "FileListPanel.h"
#include "LinkLabel.h"
#include "Named.h"
#include "OpenModal.h"
#include "ReplaceText.h"
#include "UFrmDevelop.h"
#include "UUtils.h"
#include "WaitCursor.h"

namespace {

// Typed text as GBK bytes without the bytes up to 0x20 at either end.
std::string TrimmedGbk(const QString& text) {
  // The text goes to UTF-8, then to code page 936, and only then is trimmed, so the trim works on
  // the same bytes that are searched for in the files.
  return std::string(TUtils::Trim(qinghe::cp936::FromUtf8(text.toStdString())));
}

}  // namespace

TFrmReplace::TFrmReplace(QWidget* parent)
    : QDialog(parent),
      Files(new TFileListPanel(this)),
      TxtSource(Named(new QLineEdit(this), "TxtSource")),
      TxtTarget(Named(new QLineEdit(this), "TxtTarget")),
      TxtDevelop(Named(new TLinkLabel(QStringLiteral("需要定制"), this), "TxtDevelop")),
      BtnReplace(Named(new QPushButton(QStringLiteral("开始替换"), this), "BtnReplace")),
      BtbClose(Named(new QPushButton(QStringLiteral("取消"), this), "BtbClose")) {
  setWindowTitle(QStringLiteral("字符替换"));
  Files->EnableColumnSort();
  // Each box takes at most 200 characters.
  TxtSource->setMaxLength(200);
  TxtTarget->setMaxLength(200);

  auto* texts = new QGridLayout;
  texts->addWidget(Named(new QLabel(QStringLiteral("原字符："), this), "StaticText2"), 0, 0);
  texts->addWidget(TxtSource, 0, 1);
  texts->addWidget(Named(new QLabel(QStringLiteral("替换为："), this), "StaticText1"), 1, 0);
  texts->addWidget(TxtTarget, 1, 1);
  auto* note = new QHBoxLayout;
  note->setSpacing(0);
  note->addWidget(
      Named(new QLabel(QStringLiteral("说明：一次批量替换多个不同字符串"), this), "StaticText4"));
  note->addWidget(TxtDevelop);
  note->addWidget(Named(new QLabel(QStringLiteral("。"), this), "StaticText6"));
  note->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnReplace);
  buttons->addWidget(BtbClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel(QStringLiteral("友情提示：文件字符替换前最好先备份。"), this),
                          "StaticText3"));
  layout->addWidget(Files, 1);
  layout->addLayout(texts);
  layout->addLayout(note);
  layout->addLayout(buttons);
  resize(560, 460);

  // Tab runs through the panel's buttons, the two texts and the action buttons, and reaches the
  // file list last.
  SetTabChain({Files->BtnAddFiles, Files->BtnDelete, Files->BtnClear, TxtSource, TxtTarget,
               BtnReplace, BtbClose, Files->LvFiles});

  connect(BtnReplace, &QPushButton::clicked, this, &TFrmReplace::BtnReplaceClick);
  connect(TxtDevelop, &TLinkLabel::clicked, this, &TFrmReplace::TxtDevelopClick);
  connect(BtbClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmReplace::BtnReplaceClick() {
  TDesktop& desktop = TDesktop::Current();
  if (Files->RefuseWhenEmpty()) return;
  const std::string source = TrimmedGbk(TxtSource->text());
  const std::string target = TrimmedGbk(TxtTarget->text());
  // The check runs after trimming, so a source of only spaces counts as empty; an empty target is
  // allowed and deletes each match.
  if (source.empty()) {
    desktop.Message(this, QStringLiteral("原字符不能为空，请重新输入！"), TDesktop::Icon::Warning);
    TxtSource->setFocus();
    return;
  }
  qinghe::FileOutcome failure;
  {
    TWaitCursor wait;
    // The lambda captures source and target by reference; both live until this block ends.
    failure = qinghe::EditEachFile(Files->FilePaths(), [&](const auto& file) {
      return qinghe::ReplaceInFile(file, source, target);
    });
    if (!failure) desktop.Message(this, QStringLiteral("替换字符成功！"), TDesktop::Icon::Warning);
  }
  if (failure) ShowFileFailure(this, *failure);
}

void TFrmReplace::TxtDevelopClick() {
  // The development notice opens modally over this dialog.
  OpenModal<TFrmDevelop>(this);
}
