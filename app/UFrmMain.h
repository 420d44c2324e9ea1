// The main window: the hub from which every dialog opens.
#pragma once

#include <QMainWindow>

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);
};
