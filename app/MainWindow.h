// The main window: the hub from which every dialog opens. It holds no data of its own;
// closing it ends the program. Files dropped onto a button open its dialog with them.
#pragma once

#include <QMainWindow>

#include "FileDrop.h"

class QAbstractButton;
class QAction;

namespace qinghe {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // Opens the files the program was started with (a file manager's "open with"): one file in
  // 普通分割, several in 批量分割, each taking them as a drop. What is not a regular file is
  // passed over.
  void OpenFiles(const QStringList& files);

 private:
  // Binds a button and/or a menu item to opening a new modal Dialog over the window.
  template <class Dialog>
  void BindDialog(QAbstractButton* button, QAction* item);
  // Makes button a drop target of the kind of Dialog's: the files dropped onto it open a new
  // Dialog, which takes them as if they had been dropped onto it.
  template <class Dialog>
  void OpenOnDrop(QAbstractButton* button, DropTarget target);
  // Opens a new modal Dialog over the window that takes files as a drop onto it would.
  template <class Dialog>
  void OpenWithFiles(const QStringList& files);
};

}  // namespace qinghe
