/*
 * Builds the merge dialog: a two-column list of files, buttons that add, remove, clear and reorder
 * rows, and a merge button that joins the listed files, in row order, into a file the user names.
 * Each row keeps its full path under kPathRole in column 0, so renaming the shown name never
 * changes what is merged. Delete and the move buttons act on the one selected row. The join runs
 * on the user-interface thread under a wait cursor, and any failure is shown only after that
 * cursor is restored.
 */
#include "UFrmMerge.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <vector>

#include "Desktop.h"
#include "FileListPanel.h"
#include "Join.h"
#include "Named.h"
#include "UUtils.h"
#include "WaitCursor.h"

namespace {

// The role under which column 0 of each row holds the full path; PathOf reads it back.
constexpr int kPathRole = Qt::UserRole;

// The size column is not edited in place; only the names are.
class NameOnlyEditing : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Returning nullptr for every column but 0 means no editor opens on the size column, even though
  // each row's flags make the whole row editable.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
  }
};

}  // namespace

TFrmMerge::TFrmMerge(QWidget* parent)
    : QDialog(parent),
      LvFiles(Named(new QTreeWidget, "LvFiles")),
      BtnAdd(Named(new QPushButton(QStringLiteral("添加文件")), "BtnAdd")),
      BtnDelete(Named(new QPushButton(QStringLiteral("删除文件")), "BtnDelete")),
      BtnClear(Named(new QPushButton(QStringLiteral("清空")), "BtnClear")),
      BtnUp(Named(new QPushButton(QStringLiteral("上移")), "BtnUp")),
      BtnDown(Named(new QPushButton(QStringLiteral("下移")), "BtnDown")),
      BtnMerge(Named(new QPushButton(QStringLiteral("开始合并")), "BtnMerge")),
      BtnCancel(Named(new QPushButton(QStringLiteral("取消")), "BtnCancel")) {
  setWindowTitle(QStringLiteral("小说合并"));

  LvFiles->setHeaderLabels({QStringLiteral("文件列表"), QString()});
  LvFiles->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  // With stretch-last off and section 0 stretching, the size column keeps its 90 pixels and any
  // extra width goes to the names.
  LvFiles->header()->setStretchLastSection(false);
  LvFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  LvFiles->setColumnWidth(1, 90);
  LvFiles->setRootIsDecorated(false);
  LvFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  LvFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Editing starts only on a click on an already selected row or on the edit key, so a single
  // click still just selects.
  LvFiles->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  LvFiles->setItemDelegate(new NameOnlyEditing(LvFiles));
  LvFiles->setMinimumSize(420, 300);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {BtnAdd, BtnDelete, BtnClear, BtnUp, BtnDown}) {
    buttons->addWidget(button);
  }
  buttons->addStretch();
  buttons->addWidget(BtnMerge);
  buttons->addWidget(BtnCancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(LvFiles);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // No button becomes the dialog's default, so Enter, for instance when it ends a name edit, does
  // not press one.
  for (QPushButton* button : {BtnAdd, BtnDelete, BtnClear, BtnUp, BtnDown, BtnMerge, BtnCancel}) {
    button->setAutoDefault(false);
  }

  connect(BtnAdd, &QPushButton::clicked, this, &TFrmMerge::BtnAddClick);
  connect(BtnDelete, &QPushButton::clicked, this, &TFrmMerge::BtnDeleteClick);
  // Wired straight to QTreeWidget::clear, which deletes every row without asking.
  connect(BtnClear, &QPushButton::clicked, LvFiles, &QTreeWidget::clear);
  connect(BtnUp, &QPushButton::clicked, this, &TFrmMerge::BtnUpClick);
  connect(BtnDown, &QPushButton::clicked, this, &TFrmMerge::BtnDownClick);
  connect(BtnMerge, &QPushButton::clicked, this, &TFrmMerge::BtnMergeClick);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmMerge::PathOf(const QTreeWidgetItem* row) {
  return row->data(0, kPathRole).toString();
}

QTreeWidgetItem* TFrmMerge::Selected() const {
  const auto rows = LvFiles->selectedItems();
  return rows.isEmpty() ? nullptr : rows.first();
}

void TFrmMerge::BtnAddClick() {
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  const QStringList paths =
      TDesktop::Current().OpenFiles(this, QStringLiteral("选择需要分割的文件"));
  for (const QString& path : paths) {
    // The size is read once, here; later changes to the file are not shown.
    const QString size = QString::fromStdString(TUtils::FormatFileSize(ToNativePath(path)));
    auto* row = new QTreeWidgetItem({QFileInfo(path).fileName(), size});
    row->setIcon(0, icon);
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The path goes into a hidden role because the text of column 0 can be edited.
    row->setData(0, kPathRole, path);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    LvFiles->addTopLevelItem(row);
  }
}

void TFrmMerge::BtnDeleteClick() {
  QTreeWidgetItem* row = Selected();
  if (!row) return;
  // Worked example with three rows: deleting i=1 gives next=2, the row after; deleting i=2 gives
  // next=1; with a single row, i=0 and n=1 give next=-1, so the selection is cleared.
  const int i = LvFiles->indexOfTopLevelItem(row);
  const int n = LvFiles->topLevelItemCount();
  // The row that followed takes its place; after the last row, the one before it.
  const int next = (i == n - 1) ? i - 1 : i + 1;
  if (next >= 0) {
    LvFiles->setCurrentItem(LvFiles->topLevelItem(next));
  } else {
    LvFiles->clearSelection();
  }
  // The current row is moved first, so the item being destroyed is no longer the current one.
  delete row;
  LvFiles->setFocus();
}

void TFrmMerge::BtnUpClick() {
  MoveListItem(LvFiles, Selected(), true, true);
}

void TFrmMerge::BtnDownClick() {
  MoveListItem(LvFiles, Selected(), false, true);
}

void TFrmMerge::BtnMergeClick() {
  TDesktop& desktop = TDesktop::Current();
  const int n = LvFiles->topLevelItemCount();
  // Fewer than two rows gives a warning worded for none or for one, and focus goes to the add
  // button.
  if (n < 2) {
    desktop.Message(this,
                    n == 0 ? QStringLiteral("没有需要合并的文件，请先选择！")
                           : QStringLiteral("需要合并的文件数量应大于1，请继续选择文件！"),
                    TDesktop::Icon::Warning);
    BtnAdd->setFocus();
    return;
  }
  const QString output = desktop.SaveFile(this, QStringLiteral("文件合并另存为"));
  // An empty name means the save dialog was cancelled; nothing is joined.
  if (output.isEmpty()) return;
  std::vector<std::filesystem::path> inputs;
  // Paths are read in row order, so the order set with the move buttons is the join order.
  for (int i = 0; i < n; ++i) inputs.push_back(ToNativePath(PathOf(LvFiles->topLevelItem(i))));
  qinghe::FileOutcome failure;
  {
    // The braces end the wait cursor before any message box opens.
    TWaitCursor wait;
    failure = qinghe::JoinFiles(inputs, ToNativePath(output));
  }
  if (failure) {
    ShowFileFailure(this, *failure);
  } else {
    desktop.Message(this, QStringLiteral("恭喜，文件合并成功！"), TDesktop::Icon::Information);
  }
}

void MoveListItem(QTreeWidget* list, QTreeWidgetItem* row, bool up, bool focusList) {
  list->setFocus();
  if (!row) return;
  const int i = list->indexOfTopLevelItem(row);
  const int to = up ? i - 1 : i + 1;
  // i<0 covers a row not in this list; the bounds on to cover moving the first row up or the last
  // row down, and in those cases nothing moves.
  if (i < 0 || to < 0 || to >= list->topLevelItemCount()) return;
  // Take, then insert at the target index: moving row 2 up removes it and inserts it at 1, so it
  // swaps with the row that was there.
  list->takeTopLevelItem(i);
  list->insertTopLevelItem(to, row);
  list->setCurrentItem(row);
  if (focusList) list->setFocus();
  list->scrollToItem(row);
}
