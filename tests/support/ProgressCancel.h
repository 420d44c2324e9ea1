// Presses "取消" on the progress dialog of a background job as soon as it shows, as a user
// who changed their mind does.
#pragma once

#include <QObject>
#include <QTimer>

class ProgressCancel : public QObject {
 public:
  // Watches from now on, while it lives.
  ProgressCancel();

  // Whether the progress dialog showed and its "取消" was pressed.
  bool pressed() const { return pressed_; }

 private:
  void PressWhenShown();

  QTimer poll_;
  bool pressed_ = false;
};
