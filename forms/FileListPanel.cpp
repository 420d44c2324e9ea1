#include "FileListPanel.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Desktop.h"
#include "Named.h"

bool SortAscending = false;

namespace {

enum Column { kName = 0, kFolder = 1 };

int CompareFolded(const QByteArray& a, const QByteArray& b) {
  auto fold = [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte >= 'a' && byte <= 'z' ? byte - 0x20 : int{byte};
  };
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (const int difference = fold(a[i]) - fold(b[i])) return difference;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int CompareFileItems(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2, int column) {
  const int result = CompareFolded(item1->text(column).toUtf8(), item2->text(column).toUtf8());
  return SortAscending ? result : -result;
}

std::filesystem::path ToNativePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void SetTabChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

TFileListPanel::TFileListPanel(QWidget* parent)
    : QWidget(parent),
      LvFiles(Named(new QTreeWidget(this), "LvFiles")),
      BtnAddFiles(Named(new QPushButton(QStringLiteral("添加文件"), this), "BtnAddFiles")),
      BtnDelete(Named(new QPushButton(QStringLiteral("删除"), this), "BtnDelete")),
      BtnClear(Named(new QPushButton(QStringLiteral("清空"), this), "BtnClear")) {
  LvFiles->setHeaderLabels({QStringLiteral("文件名称"), QStringLiteral("所在文件夹")});
  LvFiles->setRootIsDecorated(false);
  LvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LvFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  LvFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LvFiles->setColumnWidth(kName, 200);
  LvFiles->header()->setSectionsClickable(false);
  // The selection keeps its colour while the focus is elsewhere.
  QPalette palette = LvFiles->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  LvFiles->setPalette(palette);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BtnAddFiles);
  buttons->addWidget(BtnDelete);
  buttons->addWidget(BtnClear);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(LvFiles, 1);
  layout->addLayout(buttons);

  connect(BtnAddFiles, &QPushButton::clicked, this, &TFileListPanel::BtnAddFilesClick);
  connect(BtnDelete, &QPushButton::clicked, this, &TFileListPanel::BtnDeleteClick);
  connect(BtnClear, &QPushButton::clicked, this, &TFileListPanel::BtnClearClick);
}

void TFileListPanel::EnableColumnSort() {
  LvFiles->header()->setSectionsClickable(true);
  connect(LvFiles->header(), &QHeaderView::sectionClicked, this,
          &TFileListPanel::LvFilesColumnClick);
}

QStringList TFileListPanel::Paths() const {
  QStringList paths;
  for (int row = 0; row < LvFiles->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = LvFiles->topLevelItem(row);
    paths.append(item->text(kFolder) + item->text(kName));
  }
  return paths;
}

std::vector<std::filesystem::path> TFileListPanel::FilePaths() const {
  std::vector<std::filesystem::path> paths;
  for (const QString& path : Paths()) paths.push_back(ToNativePath(path));
  return paths;
}

bool TFileListPanel::IsEmpty() const {
  return LvFiles->topLevelItemCount() == 0;
}

bool TFileListPanel::RefuseWhenEmpty() {
  if (!IsEmpty()) return false;
  TDesktop::Current().Message(window(), QStringLiteral("请先添加文件！"), TDesktop::Icon::Warning);
  BtnAddFiles->setFocus();
  return true;
}

void TFileListPanel::AddFiles(const QStringList& paths) {
  QList<QTreeWidgetItem*> items;
  for (const QString& path : paths) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    items.append(new QTreeWidgetItem(QStringList{path.mid(slash + 1), path.left(slash + 1)}));
  }
  LvFiles->addTopLevelItems(items);
}

void TFileListPanel::BtnAddFilesClick() {
  AddFiles(TDesktop::Current().OpenFiles(window(), QStringLiteral("添加文件")));
}

void TFileListPanel::BtnDeleteClick() {
  qDeleteAll(LvFiles->selectedItems());
}

void TFileListPanel::BtnClearClick() {
  LvFiles->clear();
}

void TFileListPanel::LvFilesColumnClick(int column) {
  QList<QTreeWidgetItem*> items = LvFiles->invisibleRootItem()->takeChildren();
  std::stable_sort(items.begin(), items.end(),
                   [column](auto* a, auto* b) { return CompareFileItems(a, b, column) < 0; });
  LvFiles->addTopLevelItems(items);
  SortAscending = !SortAscending;
}
