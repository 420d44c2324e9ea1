// The merge dialog: the user lists novels, puts them in order and joins them into one file.
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qinghe {

class MergeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MergeDialog(QWidget* parent = nullptr);

 private:
  void ChooseFiles();
  void AddFiles(const QStringList& paths);
  void DeleteSelected();
  void MoveSelected(bool up);
  void Merge();
  // The file list's selected row, or none.
  QTreeWidgetItem* Selected() const;

  // One row per file in merge order: the name (editable, never read by the merge), the
  // size when the row was added, and the full path kept out of sight.
  QTreeWidget* const fileList_;
  QPushButton* const addButton_;
};

}  // namespace qinghe
