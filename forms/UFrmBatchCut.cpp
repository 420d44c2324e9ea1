/*
 * Builds the batch split dialog from a file list panel, a read-only output folder field filled by
 * a folder picker, the shared split options and an open-folder check box. Starting checks the
 * list, then the folder, then the options. Each refusal shows a message and moves focus to the
 * widget that corrects it. The progress dialog then runs the batch modally. A cancelled or stopped
 * run says nothing, failures are summed up in one warning, and a full success may open the output
 * folder.
 */
#include "UFrmBatchCut.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BatchCut.h"
#include "Desktop.h"
#include "FileListPanel.h"
#include "Named.h"
#include "SplitPlan.h"
#include "UFrmCutPro.h"
#include "UUtils.h"
#include "UUtilsDesktop.h"

namespace {

// A message box holds the reasons of this many files; the rest are counted.
constexpr std::size_t kFailuresShown = 10;

QLabel* Text(const char* name, const QString& text) {
  return Named(new QLabel(text), name);
}

}  // namespace

// Widgets are made without a parent; the layout installed on the dialog reparents them, so the
// dialog still owns and deletes them.
TFrmBatchCut::TFrmBatchCut(QWidget* parent)
    : QDialog(parent),
      Files(new TFileListPanel),
      TxtFolderPath(Named(new QLineEdit, "TxtFolderPath")),
      BtnBrowse(Named(new QPushButton(QStringLiteral("浏览&(&B)...")), "BtnBrowse")),
      ChBOpen(Named(new QCheckBox(QStringLiteral("分割成功后自动打开目录")), "ChBOpen")),
      BtnReplace(Named(new QPushButton(QStringLiteral("开始替换")), "BtnReplace")),
      BtbClose(Named(new QPushButton(QStringLiteral("取消")), "BtbClose")) {
  setWindowTitle(QStringLiteral("批量分割"));
  Files->LvFiles->setMinimumSize(460, 240);
  TxtFolderPath->setReadOnly(true);
  ChBOpen->setChecked(true);
  // With auto-default off, pressing Enter does not press whichever of these buttons has focus.
  for (QPushButton* button :
       {Files->BtnAddFiles, Files->BtnDelete, Files->BtnClear, BtnBrowse, BtnReplace, BtbClose}) {
    button->setAutoDefault(false);
  }

  connect(BtnBrowse, &QPushButton::clicked, this, &TFrmBatchCut::BtnBrowseClick);
  connect(BtnReplace, &QPushButton::clicked, this, &TFrmBatchCut::BtnReplaceClick);
  connect(BtbClose, &QPushButton::clicked, this, &TFrmBatchCut::BtbCloseClick);

  auto* options = new QGridLayout;
  options->addWidget(Text("StaticText7", QStringLiteral("保存到目录:")), 0, 0);
  options->addWidget(TxtFolderPath, 0, 1, 1, 2);
  options->addWidget(BtnBrowse, 0, 3);
  Options.AddTo(options, 1, "StaticText1");
  // Only column 2 stretches, so the folder field, which spans columns 1 and 2, takes the extra
  // width.
  options->setColumnStretch(2, 1);

  auto* actions = new QHBoxLayout;
  actions->addWidget(ChBOpen);
  actions->addStretch();
  actions->addWidget(BtnReplace);
  actions->addWidget(BtbClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Files);
  layout->addLayout(options);
  layout->addLayout(actions);
  // The dialog is held at its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmBatchCut::BtnBrowseClick() {
  const QString folder = TUtilsDesktop::BrowseForFolder(this);
  if (!folder.isEmpty()) TxtFolderPath->setText(folder);
}

void TFrmBatchCut::BtnReplaceClick() {
  TDesktop& desktop = TDesktop::Current();
  // Shows a refusal and focuses the widget that fixes it; each check returns through it, so the
  // first refusal ends the click.
  auto refuse = [&](const QString& text, TDesktop::Icon icon, QWidget* correct) {
    desktop.Message(this, text, icon);
    correct->setFocus();
  };
  if (Files->RefuseWhenEmpty()) return;
  const std::filesystem::path folder(TUtils::Trim(ToNativePath(TxtFolderPath->text()).string()));
  std::error_code error;
  // The error_code overload reports an unreadable path as not a directory instead of throwing, so
  // a blank, missing or non-folder path gets the same refusal.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    return refuse(QString::fromUtf8(SplitRefusalMessage(TSplitRefusal::NoOutputFolder)),
                  TDesktop::Icon::None, BtnBrowse);
  }
  TSplitRequest options;
  Options.Fill(options);
  // CheckSplitOption yields a refusal only when the filled options fail; EditToCorrect picks the
  // option widget to focus.
  if (const auto refusal = CheckSplitOption(options)) {
    return refuse(QString::fromUtf8(SplitRefusalMessage(*refusal)), TDesktop::Icon::None,
                  Options.EditToCorrect(*refusal));
  }

  TFrmCutPro progress(this, Files->FilePaths(), folder, options);
  // TFrmCutPro accepts only when its worker finished and was neither cancelled nor stopped.
  if (progress.exec() != QDialog::Accepted) return;  // cancelled: nothing to say
  const TBatchResult& result = progress.Result();
  // Any failed file means a warning listing at most kFailuresShown reasons; the success message
  // and the open-folder step are skipped.
  if (!result.failures.empty()) {
    desktop.Message(this,
                    QString::fromStdString(BatchFailureMessage(result.failures, kFailuresShown)),
                    TDesktop::Icon::Warning);
    return;
  }
  desktop.Message(this, QStringLiteral("分割文件成功!"), TDesktop::Icon::Information);
  QApplication::processEvents();
  // The native path is turned back into a QString with QFile::decodeName before the folder is
  // opened.
  if (ChBOpen->isChecked()) TUtilsDesktop::OpenFolder(QFile::decodeName(folder.c_str()));
}

void TFrmBatchCut::BtbCloseClick() {
  reject();
}
