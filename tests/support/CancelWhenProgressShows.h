// Clicks "取消" on the progress dialog of a background job as soon as it shows, while it
// lives: a dialog test starts a long job with this in place and sees how the job stops.
#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class CancelWhenProgressShows {
 public:
  CancelWhenProgressShows() {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (clicked_ || !progress || !progress->isVisible()) continue;
        auto* cancel = progress->findChild<QPushButton*>();
        if (!cancel || cancel->text() != QStringLiteral("取消")) continue;
        clicked_ = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
      }
    });
    poll_.start(20);
  }

  // Whether "取消" was there and clicked.
  bool clicked() const { return clicked_; }

 private:
  QTimer poll_;
  bool clicked_ = false;
};
