/*
 * Polls every 20 ms, from construction on, for a visible top-level progress dialog named
 * BackgroundJobProgress whose first push button found reads "取消", and clicks that button once.
 */
#include "ProgressCancel.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

ProgressCancel::ProgressCancel() {
  connect(&poll_, &QTimer::timeout, this, &ProgressCancel::PressWhenShown);
  poll_.start(20);
}

void ProgressCancel::PressWhenShown() {
  if (pressed_) return;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* progress = qobject_cast<QProgressDialog*>(widget);
    if (!progress || !progress->isVisible() ||
        progress->objectName() != QStringLiteral("BackgroundJobProgress")) {
      continue;
    }
    auto* cancel = progress->findChild<QPushButton*>();
    if (!cancel || cancel->text() != QStringLiteral("取消")) continue;
    // Set before the click, so every later poll returns at once after the one press.
    pressed_ = true;
    QTest::mouseClick(cancel, Qt::LeftButton);
    return;
  }
}
