#include "BackgroundJob.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace qinghe {
namespace {

constexpr int kBarSteps = 1000;
constexpr int kRefreshMs = 100;

// What the job thread and the user-interface thread share: plain atomics, so the job never
// waits for the user interface.
struct SharedProgress {
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> total{0};
  std::atomic<bool> stop{false};

  int BarValue() const {
    const std::uint64_t all = total.load();
    if (all == 0) return 0;
    return static_cast<int>(std::min(done.load(), all) * kBarSteps / all);
  }
};

// Holds back the user's input to every window while it lives: the windows paint, but a second
// click on the button that started the job does nothing.
class InputHold : public QObject {
 public:
  InputHold() { QCoreApplication::instance()->installEventFilter(this); }
  ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Drop:
      case QEvent::Shortcut: return true;
      // The title bar's button waits too; the program itself may still close a window.
      case QEvent::Close: return event->spontaneous();
      default: return false;
    }
  }
};

// Runs loop until thread has finished, holding back input.
void WaitQuietly(QThread* thread, int timeoutMs = -1) {
  InputHold hold;
  QEventLoop loop;
  QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  if (timeoutMs >= 0) QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  if (!thread->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool RunInBackground(QWidget* parent, const QString& label,
                     const std::function<void(const ProgressFn&)>& job) {
  SharedProgress shared;
  const ProgressFn progress = [&shared](std::uint64_t done, std::uint64_t total) {
    shared.done = done;
    shared.total = total;
    return !shared.stop.load();
  };
  QThread* thread = QThread::create([&] { job(progress); });

  thread->start();
  WaitQuietly(thread, kProgressDelayMs);

  if (!thread->isFinished()) {
    QProgressDialog dialog(label, QStringLiteral("取消"), 0, kBarSteps, parent);
    dialog.setObjectName(QStringLiteral("BackgroundJobProgress"));
    dialog.setWindowTitle(QStringLiteral("提示"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &dialog,
                     [&] { dialog.setValue(shared.BarValue()); });
    // "取消" keeps the dialog up, saying it stops, until the job has stopped.
    QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
      shared.stop = true;
      dialog.setLabelText(QStringLiteral("正在停止…"));
      if (auto* button = dialog.findChild<QPushButton*>()) button->setEnabled(false);
    });
    QObject::connect(thread, &QThread::finished, &dialog, &QDialog::accept);
    refresh.start(kRefreshMs);
    if (!thread->isFinished()) dialog.exec();
    if (!thread->isFinished()) {  // closed another way (Esc, the title bar): that stops too
      shared.stop = true;
      WaitQuietly(thread);
    }
  }
  thread->wait();
  delete thread;
  return !shared.stop.load();
}

}  // namespace qinghe
