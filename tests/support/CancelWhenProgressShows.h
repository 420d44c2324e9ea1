// Clicks "取消" on the progress dialog of a background job as soon as it shows, while it
// lives: a dialog test starts a long job with this in place and sees how the job stops.
#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <string>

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

// Lines of letters ending in CR LF, 32 MiB in all: a novel whose edit lasts long enough, a
// hundred times over, for its progress to show.
inline std::string LongNovelBody() {
  std::string body;
  while (body.size() < (32u << 20)) body += std::string(78, 'b') + "\r\n";
  return body;
}

// The files a stopped edit says it finished ("已取消：已完成 N 个文件。"); -1 when the message
// says something else.
inline int FilesDoneBeforeCancel(const QString& message) {
  const QRegularExpressionMatch done =
      QRegularExpression(QStringLiteral("^已取消：已完成 (\\d+) 个文件。$")).match(message);
  return done.hasMatch() ? done.captured(1).toInt() : -1;
}
