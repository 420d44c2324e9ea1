/*
 * Tests qinghe::RunInBackground, which runs a job that reports through a ProgressFn and returns
 * whether it ran to the end. RunInBackground does not return until the job is over, so each test
 * watches the screen from a QTimer that fires on the GUI thread while it waits. The tests check
 * four things. A short job shows no progress dialog. The cancel button and Escape both make
 * ProgressFn return false, so the job stops and the call returns false. Clicks on the window
 * during the job are not delivered.
 */
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "BackgroundJob.h"
#include "ScriptedDesktop.h"

using namespace std::chrono_literals;

namespace {

// A job that reports progress until it is asked to stop (or gives up after a while, so that a
// broken stop cannot hang the test). Returns through stopped whether the stop was seen.
std::function<void(const qinghe::ProgressFn&)> JobUntilStopped(std::atomic<bool>& stopped) {
  return [&stopped](const qinghe::ProgressFn& progress) {
    // 3000 steps of 5 ms end the job after about 15 seconds even if no stop is seen.
    for (int step = 0; step < 3000; ++step) {
      if (!progress(static_cast<std::uint64_t>(step), 3000)) {
        stopped = true;
        return;
      }
      std::this_thread::sleep_for(5ms);
    }
  };
}

QProgressDialog* ShownProgress() {
  // Finds the first visible progress dialog among the top-level windows, if there is one.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(widget);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

}  // namespace

class BackgroundJobTest : public QObject {
  Q_OBJECT

 private slots:
  void ShortJobShowsNoProgress() {
    QWidget window;
    window.show();
    bool progressShown = false;
    QTimer poll;
    // The |= keeps any sighting, so a dialog seen only once still fails the test.
    connect(&poll, &QTimer::timeout, [&] { progressShown |= ShownProgress() != nullptr; });
    poll.start(10);
    int result = 0;
    const bool finished = qinghe::RunInBackground(&window, QStringLiteral("正在分割…"),
                                                  [&](const qinghe::ProgressFn& progress) {
                                                    QVERIFY(progress(1, 2));
                                                    result = 42;
                                                  });
    QVERIFY(finished);
    QCOMPARE(result, 42);
    QVERIFY(!progressShown);
  }

  void LongJobStopsOnCancel() {
    QWidget window;
    window.show();
    std::atomic<bool> stopped{false};
    QString label;
    bool cancelClicked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      QProgressDialog* dialog = ShownProgress();
      // Acts only once: the label is recorded and cancel clicked the first time a dialog is seen.
      if (!dialog || cancelClicked) return;
      label = dialog->labelText();
      auto* cancel = dialog->findChild<QPushButton*>();
      QVERIFY(cancel);
      QCOMPARE(cancel->text(), QStringLiteral("取消"));
      cancelClicked = true;
      QTest::mouseClick(cancel, Qt::LeftButton);
    });
    poll.start(20);
    const bool finished =
        qinghe::RunInBackground(&window, QStringLiteral("正在合并…"), JobUntilStopped(stopped));
    QVERIFY(cancelClicked);
    QCOMPARE(label, QStringLiteral("正在合并…"));
    QVERIFY(!finished);
    QVERIFY(stopped);
    // After the call returns, the progress dialog must be hidden.
    QVERIFY(!ShownProgress());
  }

  void EscapeStopsToo() {
    QWidget window;
    window.show();
    std::atomic<bool> stopped{false};
    bool escaped = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      QProgressDialog* dialog = ShownProgress();
      if (!dialog || escaped) return;
      escaped = true;
      // Escape on the dialog must act as cancel and stop the job.
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start(20);
    const bool finished =
        qinghe::RunInBackground(&window, QStringLiteral("正在转换…"), JobUntilStopped(stopped));
    QVERIFY(escaped);
    QVERIFY(!finished);
    QVERIFY(stopped);
  }

  // Until the progress shows, a click on the window is not taken (no second start).
  void InputWaitsWhileTheJobRuns() {
    QPushButton button(QStringLiteral("分割"));
    button.show();
    int clicks = 0;
    connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    qinghe::RunInBackground(&button, QStringLiteral("正在分割…"), [&](const qinghe::ProgressFn&) {
      // Posts a click on the button to the GUI thread while the job is still sleeping. Clicks
      // staying at 0 shows that input sent during the job is not handled as a click.
      QMetaObject::invokeMethod(
          &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); }, Qt::QueuedConnection);
      std::this_thread::sleep_for(100ms);
    });
    QCOMPARE(clicks, 0);
  }
};

QTEST_MAIN(BackgroundJobTest)
#include "BackgroundJobTest.moc"
