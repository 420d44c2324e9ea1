/*
 * Builds the chapter split dialog. Opening a file maps it and scans its chapter headings. Each
 * heading is listed with a number from 1 and its text converted from code page 936 to UTF-8. The
 * chosen path is kept in the global ChapterSourceFile. Cutting needs a chosen file and a non-empty
 * list, then asks for a folder. It maps and scans the file again and has SliceChapters write the
 * parts. File failures and slicing problems are reported after the wait cursor is gone.
 */
#include "UFrmChapter.h"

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
#include "Desktop.h"
#include "FileListPanel.h"
#include "LinkLabel.h"
#include "MappedFile.h"
#include "Named.h"
#include "OpenModal.h"
#include "UFrmDevelop.h"
#include "UUtilsDesktop.h"
#include "WaitCursor.h"

// Empty until a file is chosen; BtnCutClick refuses to cut while it is empty.
QString ChapterSourceFile;

namespace {

const QString kCaption = QStringLiteral("章节分割");
const QString kNoChapters = QStringLiteral("此小说文件不能按章节分割!");

}  // namespace

TFrmChapter::TFrmChapter(QWidget* parent)
    : QDialog(parent),
      LvChapers(Named(new QTreeWidget(this), "LvChapers")),
      TxtDevelop(Named(new TLinkLabel(QStringLiteral("需要定制"), this), "TxtDevelop")),
      BtnAddFile(Named(new QPushButton(QStringLiteral("打开文件"), this), "BtnAddFile")),
      BtnCut(Named(new QPushButton(QStringLiteral("开始分割"), this), "BtnCut")),
      BtnCancel(Named(new QPushButton(QStringLiteral("取消"), this), "BtnCancel")) {
  setWindowTitle(kCaption);

  LvChapers->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("章节名称")});
  LvChapers->setColumnWidth(0, 60);
  LvChapers->setRootIsDecorated(false);
  LvChapers->setUniformRowHeights(true);  // a long novel has tens of thousands of rows
  LvChapers->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LvChapers->setSelectionMode(QAbstractItemView::SingleSelection);
  LvChapers->setSelectionBehavior(QAbstractItemView::SelectRows);
  LvChapers->setMinimumSize(520, 360);

  auto* note = new QHBoxLayout;
  note->setSpacing(0);
  note->addWidget(Named(new QLabel(QStringLiteral("说明：章节分割只适合章节名称比较规范的小说，如"
                                                  "\"第一章 爱恨情仇\"，特殊分割"),
                                   this),
                        "StaticText1"));
  note->addWidget(TxtDevelop);
  note->addWidget(Named(new QLabel(QStringLiteral("。"), this), "StaticText2"));
  note->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Auto-default is off, so Enter does not press the focused button.
  for (QPushButton* button : {BtnAddFile, BtnCut, BtnCancel}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LvChapers);
  layout->addLayout(note);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BtnAddFile, &QPushButton::clicked, this, &TFrmChapter::BtnAddFileClick);
  connect(BtnCut, &QPushButton::clicked, this, &TFrmChapter::BtnCutClick);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(TxtDevelop, &TLinkLabel::clicked, this, &TFrmChapter::TxtDevelopClick);
}

void TFrmChapter::BtnAddFileClick() {
  const QString path = TDesktop::Current().OpenFile(this, QStringLiteral("选择需要分割的文件"));
  if (path.isEmpty()) return;
  // The path is stored before the file is read. A file that then fails to open or has no headings
  // remains the chosen one, but the cleared list makes BtnCutClick refuse it.
  ChapterSourceFile = path;
  setWindowTitle(kCaption + QStringLiteral(" - ") + QFileInfo(path).fileName());
  LvChapers->clear();
  qinghe::FileOutcome failure;
  {
    TWaitCursor wait;
    qinghe::MappedFile novel;
    // An empty outcome means the file was mapped; any other outcome is kept and shown after the
    // wait cursor is restored.
    failure = novel.Open(ToNativePath(path));
    if (!failure) {
      QList<QTreeWidgetItem*> rows;
      for (const qinghe::ChapterHeading& heading : qinghe::ScanChapterHeadings(novel.content())) {
        const QString text = QString::fromStdString(qinghe::cp936::ToUtf8(heading.text));
        // Numbers count from 1, e.g. the third heading found gets "3". All rows are added in one
        // call after the scan.
        rows.append(new QTreeWidgetItem({QString::number(rows.size() + 1), text}));
      }
      LvChapers->addTopLevelItems(rows);
    }
  }
  if (failure) {
    ShowFileFailure(this, *failure);
  } else if (LvChapers->topLevelItemCount() == 0) {
    TDesktop::Current().Message(this, kNoChapters, TDesktop::Icon::Information);
  }
}

void TFrmChapter::BtnCutClick() {
  TDesktop& desktop = TDesktop::Current();
  if (ChapterSourceFile.isEmpty()) {
    desktop.Message(this, QStringLiteral("请先选择要分割的小说文件！"), TDesktop::Icon::Warning);
    BtnAddFile->setFocus();
    return;
  }
  if (LvChapers->topLevelItemCount() == 0) {
    desktop.Message(this, kNoChapters, TDesktop::Icon::Warning);
    return;
  }
  const QString folder = TUtilsDesktop::BrowseForFolder(this);
  if (folder.isEmpty()) return;
  // Starts with no failure. A failed open sets only failure; otherwise the whole value is replaced
  // by SliceChapters' result.
  qinghe::ChapterCut cut;
  {
    TWaitCursor wait;
    // Read and scanned afresh: the novel may have changed since it was listed.
    const std::filesystem::path path = ToNativePath(ChapterSourceFile);
    qinghe::MappedFile novel;
    cut.failure = novel.Open(path);
    if (!cut.failure) {
      cut = qinghe::SliceChapters(novel.content(), qinghe::ScanChapterHeadings(novel.content()),
                                  ToNativePath(folder), path);
    }
    // The open-folder question is asked only when Done() holds; a refusal opens nothing.
    if (cut.Done() && desktop.Ask(this, QStringLiteral("恭喜，小说文件分割完成！是否要加开目录"))) {
      TUtilsDesktop::OpenFolder(folder);
    }
  }
  // A file failure takes precedence; otherwise an unfinished cut reports its Problem() text.
  if (cut.failure) {
    ShowFileFailure(this, *cut.failure);
  } else if (!cut.Done()) {
    desktop.Message(this, QString::fromStdString(cut.Problem()), TDesktop::Icon::Warning);
  }
}

void TFrmChapter::TxtDevelopClick() {
  OpenModal<TFrmDevelop>(this);
}
