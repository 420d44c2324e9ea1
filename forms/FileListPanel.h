// The list of files that the multi-file dialogs collect before they work: two columns, the
// file name and the folder that holds it (ending in "/"), with the buttons to add files,
// delete the selected rows and clear the list. The Delete key deletes the selected rows too,
// and files dropped onto the panel are added as if picked.
#pragma once

#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qinghe {

// The direction of the next column sort, shared by every sortable list during the run:
// false at start, inverted after each sort.
extern bool sortAscending;

// Compares two rows by column 0 (file name) or 1 (folder): byte by byte, only the ASCII
// letters a-z folded to A-Z, a text that begins the other first; negated when
// sortAscending is false.
int CompareFileItems(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2, int column);

// The list with its buttons stacked beside it. A dialog places the panel in its layout and
// puts the buttons and the list into its own tab order.
class FileListPanel : public QWidget {
  Q_OBJECT

 public:
  explicit FileListPanel(QWidget* parent = nullptr);

  // Lets a click on a column heading sort the list with CompareFileItems.
  void EnableColumnSort();

  // The full path of every row, top to bottom.
  QStringList Paths() const;
  std::vector<std::filesystem::path> NativePaths() const;
  bool IsEmpty() const;
  // With no row: the warning "请先添加文件！" over the dialog, the focus on the add button,
  // and true, so that the dialog stops there.
  bool RefuseWhenEmpty();

  // Appends one row per path, in the given order, without looking at the rows present.
  void AddFiles(const QStringList& paths);

  QTreeWidget* list() const { return list_; }
  QPushButton* addButton() const { return addButton_; }
  QPushButton* deleteButton() const { return deleteButton_; }
  QPushButton* clearButton() const { return clearButton_; }

 private:
  void ChooseFiles();
  void DeleteSelected();
  void SortByColumn(int column);

  QTreeWidget* const list_;
  QPushButton* const addButton_;
  QPushButton* const deleteButton_;
  QPushButton* const clearButton_;
};

}  // namespace qinghe
