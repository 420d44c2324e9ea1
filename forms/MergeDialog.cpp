/*
 * Builds the merge dialog around a two-column list: each row shows a file name and its size, and
 * keeps the full path in a hidden item role. Add, delete, clear, up and down edit the list, and
 * files dropped on the dialog are added the same way as picked ones. Merge checks the row count,
 * asks for an output file, collects the stored paths in list order and runs JoinFiles in the
 * background, then reports a stop, a failure or success. Renamed rows change only what is shown,
 * since the merge reads the paths from kPathRole.
 */
#include "MergeDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <vector>

#include "BackgroundJob.h"
#include "Desktop.h"
#include "FileDrop.h"
#include "FileIo.h"
#include "Join.h"
#include "Messages.h"
#include "NativePath.h"
#include "TextUtil.h"
#include "Widgets.h"

namespace qinghe {
namespace {

// Role under which column 0 of each row keeps the full path, apart from the editable display name.
constexpr int kPathRole = Qt::UserRole;

// The size column is not edited in place; only the names are.
class NameOnlyEditing : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Returning nullptr for column 1 keeps the size read-only even though AddFiles flags the whole
  // row as editable.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
  }
};

// The full path that a row stands for.
QString PathOf(const QTreeWidgetItem* row) {
  // Merge reads this, so renaming a row never changes which file is joined.
  return row->data(0, kPathRole).toString();
}

}  // namespace

MergeDialog::MergeDialog(QWidget* parent)
    : QDialog(parent),
      fileList_(Named(new QTreeWidget, "LvFiles")),
      addButton_(Named(new QPushButton(QStringLiteral("添加文件")), "BtnAdd")) {
  setWindowTitle(QStringLiteral("小说合并"));
  auto* remove = Named(new QPushButton(QStringLiteral("删除文件")), "BtnDelete");
  auto* clear = Named(new QPushButton(QStringLiteral("清空")), "BtnClear");
  auto* up = Named(new QPushButton(QStringLiteral("上移")), "BtnUp");
  auto* down = Named(new QPushButton(QStringLiteral("下移")), "BtnDown");
  auto* merge = Named(new QPushButton(QStringLiteral("开始合并")), "BtnMerge");
  auto* cancel = Named(new QPushButton(QStringLiteral("取消")), "BtnCancel");

  // The second header is blank; its alignment matches the right-aligned sizes below it.
  fileList_->setHeaderLabels({QStringLiteral("文件列表"), QString()});
  fileList_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  // Column 0 takes all spare width while the size column stays at 90 pixels.
  fileList_->header()->setStretchLastSection(false);
  fileList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  fileList_->setColumnWidth(1, 90);
  fileList_->setRootIsDecorated(false);
  fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
  fileList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A name is edited by clicking a row that is already selected or by the edit key; a double-click
  // does not start editing.
  fileList_->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
  fileList_->setItemDelegate(new NameOnlyEditing(fileList_));
  fileList_->setMinimumSize(420, 300);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {addButton_, remove, clear, up, down}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(merge);
  buttons->addWidget(cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(fileList_);
  layout->addLayout(buttons);
  // The dialog takes its size from the layout and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QPushButton* button : {addButton_, remove, clear, up, down, merge, cancel}) {
    // With auto-default off, a button does not become the default when it takes the focus, so
    // Enter presses none of them.
    button->setAutoDefault(false);
  }

  connect(addButton_, &QPushButton::clicked, this, &MergeDialog::ChooseFiles);
  connect(remove, &QPushButton::clicked, this, &MergeDialog::DeleteSelected);
  // Clear empties the list at once, with no selection needed and no confirmation.
  connect(clear, &QPushButton::clicked, fileList_, &QTreeWidget::clear);
  connect(up, &QPushButton::clicked, this, [this] { MoveSelected(true); });
  connect(down, &QPushButton::clicked, this, [this] { MoveSelected(false); });
  connect(merge, &QPushButton::clicked, this, &MergeDialog::Merge);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // As a widget shortcut, Delete removes a row only while the list itself has the focus.
  auto* deleteKey = new QShortcut(QKeySequence::Delete, fileList_);
  deleteKey->setContext(Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, &MergeDialog::DeleteSelected);
  AcceptFileDrops(this, DropTarget::FileList,
                  [this](const QStringList& files) { AddFiles(files); });
}

QTreeWidgetItem* MergeDialog::Selected() const {
  const auto rows = fileList_->selectedItems();
  // In single selection mode the list holds at most one selected row.
  return rows.isEmpty() ? nullptr : rows.first();
}

void MergeDialog::ChooseFiles() {
  // A cancelled picker gives an empty list, and the loop in AddFiles then adds nothing.
  AddFiles(Desktop::Current().OpenFiles(this, QStringLiteral("选择需要分割的文件")));
}

void MergeDialog::AddFiles(const QStringList& paths) {
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const QString& path : paths) {
    // The size is read once, when the row is added; later changes to the file do not update it.
    const QString size = QString::fromStdString(FormatSize(FileSize(ToNativePath(path))));
    auto* row = new QTreeWidgetItem({QFileInfo(path).fileName(), size});
    row->setIcon(0, icon);
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setData(0, kPathRole, path);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    fileList_->addTopLevelItem(row);
  }
}

void MergeDialog::DeleteSelected() {
  QTreeWidgetItem* row = Selected();
  if (!row) return;
  // Example: with 3 rows, deleting row 1 selects row 2, deleting row 2 selects row 1, and with a
  // single row next is -1 and the selection is cleared.
  const int i = fileList_->indexOfTopLevelItem(row);
  const int n = fileList_->topLevelItemCount();
  // The row that followed takes its place; after the last row, the one before it.
  const int next = (i == n - 1) ? i - 1 : i + 1;
  if (next >= 0) {
    // The neighbour is made current before the delete, while the indices still count the row being
    // removed.
    fileList_->setCurrentItem(fileList_->topLevelItem(next));
  } else {
    fileList_->clearSelection();
  }
  delete row;
  // The focus returns to the list so Delete can be pressed again.
  fileList_->setFocus();
}

// Swaps the selected row with its neighbour above (up) or below, keeps it selected and in
// view. The list takes the focus, also when there is no row or it is already at that end.
void MergeDialog::MoveSelected(bool up) {
  fileList_->setFocus();
  QTreeWidgetItem* row = Selected();
  if (!row) return;
  const int i = fileList_->indexOfTopLevelItem(row);
  const int to = up ? i - 1 : i + 1;
  // i < 0 covers a selected row that is not a top-level item; the bounds on to leave a row already
  // at the top or bottom in place.
  if (i < 0 || to < 0 || to >= fileList_->topLevelItemCount()) return;
  // Taking the row out and reinserting it at to swaps it with its neighbour: with rows A, B, C,
  // moving B up leaves A, C and then inserts B at 0, giving B, A, C.
  fileList_->takeTopLevelItem(i);
  fileList_->insertTopLevelItem(to, row);
  fileList_->setCurrentItem(row);
  fileList_->setFocus();
  fileList_->scrollToItem(row);
}

void MergeDialog::Merge() {
  Desktop& desktop = Desktop::Current();
  const int n = fileList_->topLevelItemCount();
  // A count that CheckJoinCount refuses shows its message and moves the focus to the add button,
  // where the user can add more files.
  if (Status counted = CheckJoinCount(static_cast<std::size_t>(n)); !counted.ok()) {
    desktop.Message(this, QString::fromStdString(counted.Message()), Desktop::Icon::Warning);
    addButton_->setFocus();
    return;
  }
  const QString output = desktop.SaveFile(this, QStringLiteral("文件合并另存为"));
  // A cancelled save picker ends the merge without a message.
  if (output.isEmpty()) return;
  std::vector<std::filesystem::path> inputs;
  // Inputs follow the list from top to bottom, the order that the up and down buttons set.
  for (int i = 0; i < n; ++i) inputs.push_back(ToNativePath(PathOf(fileList_->topLevelItem(i))));
  Status joined;
  // The job writes joined through the reference capture; its status is examined once
  // RunInBackground has returned.
  RunInBackground(this, QStringLiteral("正在合并…"), [&](const ProgressFn& progress) {
    joined = JoinFiles(inputs, ToNativePath(output), progress);
  });
  if (joined.stopped()) {  // the output was not touched
    desktop.Message(this, QString::fromUtf8(messages::kStopped), Desktop::Icon::Information);
  } else if (!joined.ok()) {
    ShowFailure(this, joined);
  } else {
    desktop.Message(this, QString::fromUtf8(messages::kMergeDone), Desktop::Icon::Information);
  }
}

}  // namespace qinghe
