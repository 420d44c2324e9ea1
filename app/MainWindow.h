// The main window: the hub from which every dialog opens. It holds no data of its own;
// closing it ends the program.
#pragma once

#include <QMainWindow>

class QAbstractButton;
class QAction;

namespace qinghe {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

 private:
  // Binds a button and/or a menu item to opening a new modal Dialog over the window.
  template <class Dialog>
  void BindDialog(QAbstractButton* button, QAction* item);
};

}  // namespace qinghe
