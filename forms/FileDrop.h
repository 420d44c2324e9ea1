// Files dragged from a file manager and dropped onto a dialog, a file list or a button of the
// main window: the target takes them as if the user had picked them.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace qinghe {

// What a drop target takes.
enum class DropTarget {
  OneFile,   // exactly one regular file: a dialog that works on one file
  FileList,  // regular files, and the *.txt files directly inside dropped folders
};

// The local paths that a drop of data gives a target; empty when the target takes none of
// it. Folders give their *.txt files (any case, hidden ones left out) in name order.
QStringList DroppedFiles(const QMimeData* data, DropTarget target);

// Makes a widget, and each child of it that takes drops of its own (a line edit), a target
// for dropped files. The files reach take once the drop has ended, so that take may open a
// modal dialog while the file manager is no longer waiting. A drag that is offered as a move
// is taken as a copy: the file manager never removes what was dropped.
class FileDrop : public QObject {
  Q_OBJECT

 public:
  using Take = std::function<void(const QStringList& files)>;

  // Owned by widget.
  FileDrop(QWidget* widget, DropTarget target, Take take);

  DropTarget target() const { return target_; }
  // Hands files to the target as a drop of them would.
  void Deliver(const QStringList& files);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const DropTarget target_;
  const Take take_;
  bool taking_ = false;  // whether the drag in progress holds files to take
};

// Makes widget a drop target (see FileDrop).
void AcceptFileDrops(QWidget* widget, DropTarget target, FileDrop::Take take);

// The drop target of widget: widget's own or the first among its children; nullptr when it
// has none.
FileDrop* DropTargetOf(QWidget* widget);

}  // namespace qinghe
