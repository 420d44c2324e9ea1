#include "ChapterSplitDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "CodePage.h"
#include "CustomDevelopmentDialog.h"
#include "Desktop.h"
#include "FileDrop.h"
#include "LinkLabel.h"
#include "Messages.h"
#include "NativePath.h"
#include "OpenModal.h"
#include "WaitCursor.h"
#include "Widgets.h"

namespace qinghe {

QString chosenChapterNovel;

namespace {

const QString kCaption = QStringLiteral("章节分割");

}  // namespace

ChapterSplitDialog::ChapterSplitDialog(QWidget* parent)
    : QDialog(parent),
      chapterList_(Named(new QTreeWidget(this), "LvChapers")),
      openButton_(Named(new QPushButton(QStringLiteral("打开文件"), this), "BtnAddFile")) {
  setWindowTitle(kCaption);
  auto* develop = Named(new LinkLabel(QStringLiteral("需要定制"), this), "TxtDevelop");
  auto* split = Named(new QPushButton(QStringLiteral("开始分割"), this), "BtnCut");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消"), this), "BtnCancel");

  chapterList_->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("章节名称")});
  chapterList_->setColumnWidth(0, 60);
  chapterList_->setRootIsDecorated(false);
  chapterList_->setUniformRowHeights(true);  // a long novel has tens of thousands of rows
  chapterList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  chapterList_->setSelectionMode(QAbstractItemView::SingleSelection);
  chapterList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  chapterList_->setMinimumSize(520, 360);

  auto* note = new QHBoxLayout;
  note->setSpacing(0);
  note->addWidget(Named(new QLabel(QStringLiteral("说明：章节分割只适合章节名称比较规范的小说，如"
                                                  "\"第一章 爱恨情仇\"，特殊分割"),
                                   this),
                        "StaticText1"));
  note->addWidget(develop);
  note->addWidget(Named(new QLabel(QStringLiteral("。"), this), "StaticText2"));
  note->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {openButton_, split, cancel}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chapterList_);
  layout->addLayout(note);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(openButton_, &QPushButton::clicked, this, &ChapterSplitDialog::OpenNovel);
  connect(split, &QPushButton::clicked, this, &ChapterSplitDialog::Split);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(develop, &LinkLabel::clicked, this, &ChapterSplitDialog::OpenCustomDevelopment);
  AcceptFileDrops(this, DropTarget::OneFile,
                  [this](const QStringList& files) { LoadNovel(files.first()); });
}

void ChapterSplitDialog::OpenNovel() {
  const QString path = Desktop::Current().OpenFile(this, QStringLiteral("选择需要分割的文件"));
  if (!path.isEmpty()) LoadNovel(path);
}

void ChapterSplitDialog::LoadNovel(const QString& path) {
  chosenChapterNovel = path;
  setWindowTitle(kCaption + QStringLiteral(" - ") + QFileInfo(path).fileName());
  chapterList_->clear();
  Status listed;
  {
    WaitCursor wait;
    const ChapterTitles chapters = ListChapters(ToNativePath(path));
    listed = chapters.status;
    QList<QTreeWidgetItem*> rows;
    for (const std::string& title : chapters.titles) {
      const QString text = QString::fromStdString(cp936::ToUtf8(title));
      rows.append(new QTreeWidgetItem({QString::number(rows.size() + 1), text}));
    }
    chapterList_->addTopLevelItems(rows);
  }
  if (!listed.ok()) {
    ShowFailure(this, listed);
  } else if (chapterList_->topLevelItemCount() == 0) {
    Desktop::Current().Message(this, QString::fromUtf8(messages::kNoChapters),
                               Desktop::Icon::Information);
  }
}

void ChapterSplitDialog::Split() {
  Desktop& desktop = Desktop::Current();
  if (chosenChapterNovel.isEmpty()) {
    desktop.Message(this, QStringLiteral("请先选择要分割的小说文件！"), Desktop::Icon::Warning);
    openButton_->setFocus();
    return;
  }
  if (chapterList_->topLevelItemCount() == 0) {
    desktop.Message(this, QString::fromUtf8(messages::kNoChapters), Desktop::Icon::Warning);
    return;
  }
  const QString folder = PickOutputFolder(this);
  if (folder.isEmpty()) return;
  ChapterSplit split;
  {
    WaitCursor wait;
    split = SplitIntoChapters(ToNativePath(chosenChapterNovel), ToNativePath(folder));
    if (split.status.ok() && desktop.Ask(this, QString::fromUtf8(messages::kChaptersDone) +
                                                   QStringLiteral("是否要加开目录"))) {
      OpenFolder(folder);
    }
  }
  if (!split.status.ok()) ShowFailure(this, split.status);
}

void ChapterSplitDialog::OpenCustomDevelopment() {
  OpenModal<CustomDevelopmentDialog>(this);
}

}  // namespace qinghe
