/*
 * Builds the normal split dialog. It has read-only source file and output folder fields filled by
 * pickers, the shared split options, a cut button, an open-folder check box and a custom-split
 * link. Cutting fills a TSplitRequest from the fields and options and lets PlanSplit check it. A
 * refusal is shown with focus moved to the widget that corrects it. Otherwise TCommonCut::CutFile
 * writes parts of the planned size into the folder under a wait cursor, and success may open the
 * folder.
 */
#include "UFrmCut.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "Desktop.h"
#include "FileListPanel.h"
#include "LinkLabel.h"
#include "Named.h"
#include "OpenModal.h"
#include "SplitPlan.h"
#include "UCommonCut.h"
#include "UFrmDevelop.h"
#include "UUtils.h"
#include "UUtilsDesktop.h"
#include "WaitCursor.h"

namespace {

QLabel* Text(const char* name, const QString& text) {
  return Named(new QLabel(text), name);
}

// A path is only ever filled by its picker.
QLineEdit* PathEdit(const char* name) {
  auto* edit = Named(new QLineEdit, name);
  edit->setReadOnly(true);
  return edit;
}

// The trimmed native path of a path edit.
std::filesystem::path PathIn(const QLineEdit* edit) {
  return std::string(TUtils::Trim(ToNativePath(edit->text()).string()));
}

}  // namespace

// Widgets are made without a parent; the layout set on the dialog reparents them, so the dialog
// owns them.
TFrmCut::TFrmCut(QWidget* parent)
    : QDialog(parent),
      TxtFilePath(PathEdit("TxtFilePath")),
      BtnAddFile(Named(new QPushButton(QStringLiteral("添加文件")), "BtnAddFile")),
      TxtFolderPath(PathEdit("TxtFolderPath")),
      BtnBrowse(Named(new QPushButton(QStringLiteral("浏览&(&B)...")), "BtnBrowse")),
      ChBOpen(Named(new QCheckBox(QStringLiteral("分割成功后自动打开目录")), "ChBOpen")) {
  setWindowTitle(QStringLiteral("普通分割"));
  TxtFilePath->setMinimumWidth(320);
  ChBOpen->setChecked(true);
  // Cut, cancel and the link are held only as locals; once connected and laid out nothing refers
  // to them, and the layout makes the dialog their owner.
  auto* cut = Named(new QPushButton(QStringLiteral("开始分割")), "BtnCut");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BitBtn1");
  cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  auto* develop = Named(new TLinkLabel(QStringLiteral("需要定制")), "TxtDevelop");
  // Auto-default is off, so Enter does not press the focused button.
  for (QPushButton* button : {BtnAddFile, BtnBrowse, cut, cancel}) button->setAutoDefault(false);

  connect(BtnAddFile, &QPushButton::clicked, this, &TFrmCut::BtnAddFileClick);
  connect(BtnBrowse, &QPushButton::clicked, this, &TFrmCut::BtnBrowseClick);
  connect(cut, &QPushButton::clicked, this, &TFrmCut::BtnCutClick);
  connect(cancel, &QPushButton::clicked, this, &TFrmCut::BitBtn1Click);
  connect(develop, &TLinkLabel::clicked, this, &TFrmCut::TxtDevelopClick);

  auto* grid = new QGridLayout;
  grid->addWidget(Text("StaticText5", QStringLiteral("需要分割的文件:")), 0, 0);
  grid->addWidget(TxtFilePath, 0, 1, 1, 2);
  grid->addWidget(BtnAddFile, 0, 3);
  grid->addWidget(Text("StaticText7", QStringLiteral("保存到目录:")), 1, 0);
  grid->addWidget(TxtFolderPath, 1, 1, 1, 2);
  grid->addWidget(BtnBrowse, 1, 3);
  Options.AddTo(grid, 2, "StaticText3");
  // Column 2 alone stretches, so the path fields, spanning columns 1 and 2, take the extra width.
  grid->setColumnStretch(2, 1);

  auto* actions = new QHBoxLayout;
  actions->addWidget(cut);
  actions->addWidget(ChBOpen);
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
}

void TFrmCut::BtnAddFileClick() {
  const QString file = TDesktop::Current().OpenFile(this, QStringLiteral("选择需要分割的Txt文件"));
  if (file.isEmpty()) return;
  TxtFilePath->setText(file);
  setWindowTitle(QStringLiteral("普通分割 - ") + QFileInfo(file).fileName());
}

void TFrmCut::BtnBrowseClick() {
  const QString folder = TUtilsDesktop::BrowseForFolder(this);
  if (!folder.isEmpty()) TxtFolderPath->setText(folder);
}

void TFrmCut::BtnCutClick() {
  TSplitRequest request;
  request.sourceFile = ToNativePath(TxtFilePath->text()).string();
  request.outputFolder = ToNativePath(TxtFolderPath->text()).string();
  Options.Fill(request);
  const TSplitPlan plan = PlanSplit(request);
  if (plan.refusal) {
    // Where the user corrects the input; a refusal over the file's size moves nothing.
    QWidget* correct = Options.EditToCorrect(*plan.refusal);
    // The path fields are read-only, so refusals over the source or folder focus their picker
    // buttons instead.
    if (*plan.refusal == TSplitRefusal::NoSourceFile) correct = BtnAddFile;
    if (*plan.refusal == TSplitRefusal::NoOutputFolder) correct = BtnBrowse;
    // Only a missing source file gets a warning icon; every other refusal shows none.
    const auto icon = *plan.refusal == TSplitRefusal::NoSourceFile ? TDesktop::Icon::Warning
                                                                   : TDesktop::Icon::None;
    TDesktop::Current().Message(this, QString::fromUtf8(SplitRefusalMessage(*plan.refusal)), icon);
    // correct stays null for a refusal that no widget fixes, so focus is left where it is.
    if (correct) correct->setFocus();
    return;
  }

  const std::filesystem::path folder = PathIn(TxtFolderPath);
  bool done = false;
  {
    TWaitCursor wait;
    done =
        TCommonCut::CutFile(PathIn(TxtFilePath), static_cast<std::uint64_t>(plan.partSize), folder);
  }
  // CutFile reports only success or failure, so every failure gets the same message.
  if (!done) {
    TDesktop::Current().Message(this, QStringLiteral("分割文件失败!"), TDesktop::Icon::None);
    return;
  }
  TDesktop::Current().Message(this, QStringLiteral("分割文件成功!"), TDesktop::Icon::Information);
  QApplication::processEvents();
  // The native folder path is turned back into a QString with QFile::decodeName for opening.
  if (ChBOpen->isChecked()) TUtilsDesktop::OpenFolder(QFile::decodeName(folder.c_str()));
}

void TFrmCut::BitBtn1Click() {
  reject();
}

void TFrmCut::TxtDevelopClick() {
  OpenModal<TFrmDevelop>(this);
}
