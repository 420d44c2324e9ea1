/*
 * Builds a panel with a two-column tree list, one row per file split into name and folder, beside
 * add, delete and clear buttons. The Delete key and file drops act on the same rows. Paths
 * rebuilds each full path by joining the two columns, so a row's folder text must end in the
 * separator that AddFiles cuts at. Sorting is opt-in: EnableColumnSort makes the headings
 * clickable, and each sort uses CompareFileItems and then flips the shared sortAscending flag.
 */
#include "FileListPanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Desktop.h"
#include "FileDrop.h"
#include "Messages.h"
#include "NativePath.h"
#include "Widgets.h"

namespace qinghe {

// Shared by every panel, so a sort in one list decides the direction of the next sort in any
// other.
bool sortAscending = false;

namespace {

enum Column { kName = 0, kFolder = 1 };

int CompareFolded(const QByteArray& a, const QByteArray& b) {
  auto fold = [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    // Only a-z are folded, so 'b' (0x62) becomes 0x42, the same as 'B'. Bytes from 0x80 up, as in
    // multibyte UTF-8 text, stay above every ASCII letter.
    return byte >= 'a' && byte <= 'z' ? byte - 0x20 : int{byte};
  };
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (const int difference = fold(a[i]) - fold(b[i])) return difference;
  }
  // When the common bytes are equal, the shorter text comes first: "ab" against "abc" gives -1.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int CompareFileItems(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2, int column) {
  // Compares the UTF-8 bytes. For example, "abc" and "ABD" first differ at c (0x43 after folding)
  // and D (0x44), giving -1 before any negation.
  const int result = CompareFolded(item1->text(column).toUtf8(), item2->text(column).toUtf8());
  return sortAscending ? result : -result;
}

FileListPanel::FileListPanel(QWidget* parent)
    : QWidget(parent),
      list_(Named(new QTreeWidget(this), "LvFiles")),
      addButton_(Named(new QPushButton(QStringLiteral("添加文件"), this), "BtnAddFiles")),
      deleteButton_(Named(new QPushButton(QStringLiteral("删除"), this), "BtnDelete")),
      clearButton_(Named(new QPushButton(QStringLiteral("清空"), this), "BtnClear")) {
  list_->setHeaderLabels({QStringLiteral("文件名称"), QStringLiteral("所在文件夹")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setColumnWidth(kName, 200);
  // Headings stay unclickable until EnableColumnSort turns sorting on.
  list_->header()->setSectionsClickable(false);
  // The selection keeps its colour while the focus is elsewhere.
  QPalette palette = list_->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  list_->setPalette(palette);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(addButton_);
  buttons->addWidget(deleteButton_);
  buttons->addWidget(clearButton_);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  connect(addButton_, &QPushButton::clicked, this, &FileListPanel::ChooseFiles);
  connect(deleteButton_, &QPushButton::clicked, this, &FileListPanel::DeleteSelected);
  connect(clearButton_, &QPushButton::clicked, list_, &QTreeWidget::clear);
  auto* deleteKey = new QShortcut(QKeySequence::Delete, list_);
  // The shortcut fires only while the list itself has the focus, so Delete in other widgets keeps
  // its own meaning.
  deleteKey->setContext(Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, &FileListPanel::DeleteSelected);
  AcceptFileDrops(this, DropTarget::FileList,
                  [this](const QStringList& files) { AddFiles(files); });
}

void FileListPanel::EnableColumnSort() {
  list_->header()->setSectionsClickable(true);
  connect(list_->header(), &QHeaderView::sectionClicked, this, &FileListPanel::SortByColumn);
}

QStringList FileListPanel::Paths() const {
  QStringList paths;
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    // The folder text already ends in "/", so plain concatenation gives the full path.
    paths.append(item->text(kFolder) + item->text(kName));
  }
  return paths;
}

std::vector<std::filesystem::path> FileListPanel::NativePaths() const {
  std::vector<std::filesystem::path> paths;
  for (const QString& path : Paths()) paths.push_back(ToNativePath(path));
  return paths;
}

bool FileListPanel::IsEmpty() const {
  return list_->topLevelItemCount() == 0;
}

bool FileListPanel::RefuseWhenEmpty() {
  if (!IsEmpty()) return false;
  Desktop::Current().Message(window(), QString::fromUtf8(messages::kAddFilesFirst),
                             Desktop::Icon::Warning);
  addButton_->setFocus();
  return true;
}

void FileListPanel::AddFiles(const QStringList& paths) {
  QList<QTreeWidgetItem*> items;
  for (const QString& path : paths) {
    // With no slash, lastIndexOf gives -1, so the whole path becomes the name and the folder is
    // empty. For "/d/a.txt", the name is "a.txt" and the folder is "/d/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    items.append(new QTreeWidgetItem(QStringList{path.mid(slash + 1), path.left(slash + 1)}));
  }
  list_->addTopLevelItems(items);
}

void FileListPanel::ChooseFiles() {
  AddFiles(Desktop::Current().OpenFiles(window(), QStringLiteral("添加文件")));
}

void FileListPanel::DeleteSelected() {
  // Deleting a QTreeWidgetItem removes it from its tree, so no separate take is needed.
  qDeleteAll(list_->selectedItems());
}

void FileListPanel::SortByColumn(int column) {
  // All rows are taken out of the tree, sorted with a stable sort so that equal rows keep their
  // order, and put back.
  QList<QTreeWidgetItem*> items = list_->invisibleRootItem()->takeChildren();
  std::stable_sort(items.begin(), items.end(),
                   [column](auto* a, auto* b) { return CompareFileItems(a, b, column) < 0; });
  list_->addTopLevelItems(items);
  sortAscending = !sortAscending;
}

}  // namespace qinghe
