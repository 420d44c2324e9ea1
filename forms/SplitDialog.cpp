/*
 * Builds the normal split dialog: a read-only source path filled by a picker or a drop, the
 * detected encoding, a read-only output folder, the shared size-or-count options and an
 * open-folder check box. Split fills a SplitRequest and lets PlanSplit check it; on a refusal it
 * shows the message and focuses the control to correct, otherwise SplitFile runs in the background
 * on the plan's values. The options and the check box are restored from and saved to the "split"
 * settings group.
 */
#include "SplitDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "BackgroundJob.h"
#include "CustomDevelopmentDialog.h"
#include "Desktop.h"
#include "EncodingDetection.h"
#include "FileDrop.h"
#include "LinkLabel.h"
#include "Messages.h"
#include "NativePath.h"
#include "OpenModal.h"
#include "Settings.h"
#include "SizeSplit.h"
#include "SplitPlan.h"
#include "Widgets.h"

namespace qinghe {
namespace {

QLabel* Text(const char* name, const QString& text) {
  // The label has no parent until a layout installed on the dialog takes it.
  return Named(new QLabel(text), name);
}

// A path is only ever filled by its picker.
QLineEdit* PathEdit(const char* name) {
  auto* edit = Named(new QLineEdit, name);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

SplitDialog::SplitDialog(QWidget* parent)
    : QDialog(parent),
      sourcePathEdit_(PathEdit("TxtFilePath")),
      chooseSourceButton_(Named(new QPushButton(QStringLiteral("添加文件")), "BtnAddFile")),
      encodingLabel_(Text("LblEncoding", QString())),
      folderPathEdit_(PathEdit("TxtFolderPath")),
      chooseFolderButton_(Named(new QPushButton(QStringLiteral("浏览&(&B)...")), "BtnBrowse")),
      openFolderCheck_(Named(new QCheckBox(QStringLiteral("分割成功后自动打开目录")), "ChBOpen")) {
  setWindowTitle(QStringLiteral("普通分割"));
  sourcePathEdit_->setMinimumWidth(320);
  // Checked by default; KeepBetweenRuns below replaces this with the stored state if there is one.
  openFolderCheck_->setChecked(true);
  auto* split = Named(new QPushButton(QStringLiteral("开始分割")), "BtnCut");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BitBtn1");
  cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  auto* develop = Named(new LinkLabel(QStringLiteral("需要定制")), "TxtDevelop");
  // None of these buttons becomes the dialog's default when it takes the focus.
  for (QPushButton* button : {chooseSourceButton_, chooseFolderButton_, split, cancel}) {
    button->setAutoDefault(false);
  }

  connect(chooseSourceButton_, &QPushButton::clicked, this, &SplitDialog::ChooseSourceFile);
  connect(chooseFolderButton_, &QPushButton::clicked, this, &SplitDialog::ChooseOutputFolder);
  connect(split, &QPushButton::clicked, this, &SplitDialog::Split);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(develop, &LinkLabel::clicked, this, &SplitDialog::OpenCustomDevelopment);

  auto* grid = new QGridLayout;
  grid->addWidget(Text("StaticText5", QStringLiteral("需要分割的文件:")), 0, 0);
  grid->addWidget(sourcePathEdit_, 0, 1, 1, 2);
  grid->addWidget(chooseSourceButton_, 0, 3);
  grid->addWidget(Text("StaticTextEncoding", QStringLiteral("文件编码:")), 1, 0);
  grid->addWidget(encodingLabel_, 1, 1, 1, 2);
  grid->addWidget(Text("StaticText7", QStringLiteral("保存到目录:")), 2, 0);
  grid->addWidget(folderPathEdit_, 2, 1, 1, 2);
  grid->addWidget(chooseFolderButton_, 2, 3);
  // The options fill rows 3 and 4; "StaticText3" becomes the object name of the KB unit label.
  options_.AddTo(grid, 3, "StaticText3");
  // Column 2 takes the spare width, which widens the path edits and the encoding label spanning
  // it.
  grid->setColumnStretch(2, 1);

  auto* actions = new QHBoxLayout;
  actions->addWidget(split);
  actions->addWidget(openFolderCheck_);
  actions->addStretch();
  actions->addWidget(cancel);

  auto* custom = new QHBoxLayout;
  custom->setSpacing(0);
  custom->addWidget(Text("StaticText1", QStringLiteral("2、个性化分割")));
  custom->addWidget(develop);
  custom->addWidget(Text("StaticText2", QStringLiteral("。")));
  custom->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(6);
  layout->addLayout(actions);
  layout->addSpacing(6);
  layout->addWidget(Text("StaticText4", QStringLiteral("说明：")));
  layout->addWidget(Text("StaticText8", QStringLiteral("1、分割后的文件名称格式为\u3000文件名称+ "
                                                       "01开始自动编号 + \".txt\"")));
  layout->addLayout(custom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Both calls use the "split" group: the options under byCount, size and count, the check box
  // under openFolder.
  options_.KeepBetweenRuns(this, "split");
  KeepBetweenRuns(this, QStringLiteral("split"), {{"openFolder", openFolderCheck_}});
  AcceptFileDrops(this, DropTarget::OneFile,
                  [this](const QStringList& files) { SetSourceFile(files.first()); });
}

void SplitDialog::ChooseSourceFile() {
  const QString file = Desktop::Current().OpenFile(this, QStringLiteral("选择需要分割的Txt文件"));
  // A cancelled picker leaves the current source in place.
  if (!file.isEmpty()) SetSourceFile(file);
}

void SplitDialog::SetSourceFile(const QString& file) {
  sourcePathEdit_->setText(file);
  setWindowTitle(QStringLiteral("普通分割 - ") + QFileInfo(file).fileName());
  // The encoding decides where a part may end; a file that cannot be read shows none, and the
  // split names the reason.
  const FileEncoding found = DetectFileEncoding(ToNativePath(file));
  // A nonzero error clears the label, so it never keeps the encoding of a previously chosen file.
  encodingLabel_->setText(found.error != 0 ? QString()
                                           : QString::fromUtf8(DisplayName(found.detected)));
}

void SplitDialog::ChooseOutputFolder() {
  const QString folder = PickOutputFolder(this);
  // A cancelled picker leaves the current folder in place.
  if (!folder.isEmpty()) folderPathEdit_->setText(folder);
}

void SplitDialog::Split() {
  SplitRequest request;
  request.sourceFile = ToNativePath(sourcePathEdit_->text()).string();
  request.outputFolder = ToNativePath(folderPathEdit_->text()).string();
  // Paths and option texts go into the request unchecked; PlanSplit does all the checking.
  options_.Fill(request);
  const SplitPlan plan = PlanSplit(request);
  if (plan.refusal) {
    // Where the user corrects the input; a refusal over the file's size moves nothing.
    QWidget* correct = options_.EditToCorrect(*plan.refusal);
    const SplitRefusal refusal = *plan.refusal;
    // Source problems send the focus to the add button, because the path edit is read-only.
    if (refusal == SplitRefusal::NoSourceFile || refusal == SplitRefusal::SourceUnreadable) {
      correct = chooseSourceButton_;
    }
    if (refusal == SplitRefusal::NoOutputFolder) correct = chooseFolderButton_;
    const bool fileProblem =
        refusal == SplitRefusal::NoSourceFile || refusal == SplitRefusal::SourceUnreadable;
    Desktop::Current().Message(this, QString::fromStdString(plan.status.Message()),
                               fileProblem ? Desktop::Icon::Warning : Desktop::Icon::None);
    // For a refusal that is about neither an option, the source nor the folder, correct stays null
    // and the focus does not move.
    if (correct) correct->setFocus();
    return;
  }

  SplitResult split;
  RunInBackground(this, QStringLiteral("正在分割…"), [&](const ProgressFn& progress) {
    split =
        SplitFile(plan.source, static_cast<std::uint64_t>(plan.partSize), plan.folder, progress);
  });
  if (split.status.stopped()) {
    // The parts already written stay: the user is told how many.
    Desktop::Current().Message(this,
                               QStringLiteral("已取消，已写出 %1 个文件。").arg(split.partsWritten),
                               Desktop::Icon::Information);
    return;
  }
  if (!split.status.ok()) {
    // The fixed failure text is followed by the engine's reason on a second line.
    Desktop::Current().Message(this,
                               QString::fromUtf8(messages::kSplitFailed) + QLatin1Char('\n') +
                                   QString::fromStdString(split.status.Message()),
                               Desktop::Icon::Warning);
    return;
  }
  Desktop::Current().Message(this, QString::fromUtf8(messages::kSplitDone),
                             Desktop::Icon::Information);
  QApplication::processEvents();
  // The folder opened is the plan's, converted back to the form a dialog shows.
  if (openFolderCheck_->isChecked()) OpenFolder(FromNativePath(plan.folder));
}

void SplitDialog::OpenCustomDevelopment() {
  OpenModal<CustomDevelopmentDialog>(this);
}

}  // namespace qinghe
