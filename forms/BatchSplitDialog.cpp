/*
 * Lets the user list novels, choose an output folder and the split options, then cuts every listed
 * file under BatchProgressDialog. SplitAll builds a SplitRequest from the folder field and the
 * option controls and asks PlanBatchSplit whether it can run; a refusal is shown before anything
 * is cut. Only a batch that ends with OK is reported: either the failures or a success message,
 * after which the folder may be opened.
 */
#include "BatchSplitDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BatchProgressDialog.h"
#include "BatchSplit.h"
#include "Desktop.h"
#include "FileListPanel.h"
#include "Messages.h"
#include "NativePath.h"
#include "Settings.h"
#include "SplitPlan.h"
#include "Widgets.h"

namespace qinghe {
namespace {

// A message box holds the reasons of this many files; the rest are counted.
constexpr std::size_t kFailuresShown = 10;

QLabel* Text(const char* name, const QString& text) {
  return Named(new QLabel(text), name);
}

}  // namespace

BatchSplitDialog::BatchSplitDialog(QWidget* parent)
    : QDialog(parent),
      files_(new FileListPanel),
      folderPathEdit_(Named(new QLineEdit, "TxtFolderPath")),
      chooseFolderButton_(Named(new QPushButton(QStringLiteral("浏览&(&B)...")), "BtnBrowse")),
      openFolderCheck_(Named(new QCheckBox(QStringLiteral("分割成功后自动打开目录")), "ChBOpen")),
      startButton_(Named(new QPushButton(QStringLiteral("开始替换")), "BtnReplace")) {
  setWindowTitle(QStringLiteral("批量分割"));
  auto* close = Named(new QPushButton(QStringLiteral("取消")), "BtbClose");
  files_->list()->setMinimumSize(460, 240);
  // The folder can only come from the browse button, so the field always holds a path that
  // PickOutputFolder returned, or the text restored with it.
  folderPathEdit_->setReadOnly(true);
  openFolderCheck_->setChecked(true);
  // With auto-default off, pressing Enter in the dialog presses none of these buttons.
  for (QPushButton* button : {files_->addButton(), files_->deleteButton(), files_->clearButton(),
                              chooseFolderButton_, startButton_, close}) {
    button->setAutoDefault(false);
  }

  connect(chooseFolderButton_, &QPushButton::clicked, this, &BatchSplitDialog::ChooseOutputFolder);
  connect(startButton_, &QPushButton::clicked, this, &BatchSplitDialog::SplitAll);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* options = new QGridLayout;
  options->addWidget(Text("StaticText7", QStringLiteral("保存到目录:")), 0, 0);
  options->addWidget(folderPathEdit_, 0, 1, 1, 2);
  options->addWidget(chooseFolderButton_, 0, 3);
  // The split option controls go into the same grid from row 1, under the folder row, so their
  // columns line up with it.
  options_.AddTo(options, 1, "StaticText1");
  options->setColumnStretch(2, 1);

  auto* actions = new QHBoxLayout;
  actions->addWidget(openFolderCheck_);
  actions->addStretch();
  actions->addWidget(startButton_);
  actions->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(files_);
  layout->addLayout(options);
  layout->addLayout(actions);
  // The dialog takes its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  options_.KeepBetweenRuns(this, "batch");
  KeepBetweenRuns(this, QStringLiteral("batch"), {{"openFolder", openFolderCheck_}});
}

void BatchSplitDialog::ChooseOutputFolder() {
  const QString folder = PickOutputFolder(this);
  // A cancelled picker gives an empty string, which leaves the previous folder in place.
  if (!folder.isEmpty()) folderPathEdit_->setText(folder);
}

void BatchSplitDialog::SplitAll() {
  Desktop& desktop = Desktop::Current();
  // Nothing is planned while the file list is empty.
  if (files_->RefuseWhenEmpty()) return;
  SplitRequest options;
  options.outputFolder = ToNativePath(folderPathEdit_->text()).string();
  options_.Fill(options);
  const SplitPlan plan = PlanBatchSplit(options);
  // A refused plan shows why and puts the focus on the option control to correct, or on the browse
  // button when EditToCorrect names none.
  if (plan.refusal) {
    desktop.Message(this, QString::fromStdString(plan.status.Message()), Desktop::Icon::None);
    QWidget* correct = options_.EditToCorrect(*plan.refusal);
    (correct ? correct : chooseFolderButton_)->setFocus();
    return;
  }

  // The worker gets the folder the plan chose, not the raw text of the field.
  BatchProgressDialog progress(this, files_->NativePaths(), plan.folder, options);
  // BatchProgressDialog also ends rejected when the worker reports it stopped, so no message
  // follows then either.
  if (progress.exec() != QDialog::Accepted) return;  // cancelled: nothing to say
  const BatchResult& result = progress.Result();
  // Failed files are listed with their reasons up to kFailuresShown and counted beyond that; the
  // folder is then not opened.
  if (!result.failures.empty()) {
    desktop.Message(this,
                    QString::fromStdString(BatchFailureMessage(result.failures, kFailuresShown)),
                    Desktop::Icon::Warning);
    return;
  }
  desktop.Message(this, QString::fromUtf8(messages::kSplitDone), Desktop::Icon::Information);
  // Pending events run first, so the closed message box is gone before the folder window opens.
  QApplication::processEvents();
  if (openFolderCheck_->isChecked()) OpenFolder(FromNativePath(plan.folder));
}

}  // namespace qinghe
