// The merge dialog: the user lists novels, puts them in order and joins them into one file.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmMerge : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmMerge(QWidget* parent = nullptr);

  // One row per file in merge order: the name (editable, never read by the merge), the
  // size when the row was added, and the full path kept out of sight.
  QTreeWidget* LvFiles;
  QPushButton* BtnAdd;
  QPushButton* BtnDelete;
  QPushButton* BtnClear;
  QPushButton* BtnUp;
  QPushButton* BtnDown;
  QPushButton* BtnMerge;
  QPushButton* BtnCancel;

  // The full path that a row stands for.
  static QString PathOf(const QTreeWidgetItem* row);

 private:
  void BtnAddClick();
  void BtnDeleteClick();
  void BtnUpClick();
  void BtnDownClick();
  void BtnMergeClick();
  // The file list's selected row, or none.
  QTreeWidgetItem* Selected() const;
};

// Swaps row with its neighbour above (up) or below, keeps it selected and in view. Gives
// the list the focus first (also when there is no row or it is already at that end), and
// again at the end when focusList is set.
void MoveListItem(QTreeWidget* list, QTreeWidgetItem* row, bool up, bool focusList);
