/*
 * Shows the batch split's progress and runs it on a TCutThread. Showing the dialog starts a
 * single-shot one-second timer, whose timeout creates and starts the worker. Queued Progress
 * signals move the bar and the detail line. The queued finished signal copies the worker's result
 * and closes the dialog: accepted, or rejected when the user cancelled or the batch stopped.
 * Cancelling before the worker exists closes at once; afterwards it only asks the worker to stop.
 */
#include "UFrmCutPro.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Named.h"
#include "UCutThread.h"

namespace {

constexpr int kStartDelayMs = 1000;
constexpr int kWidth = 440;

}  // namespace

TFrmCutPro::TFrmCutPro(QWidget* parent, std::vector<std::filesystem::path> files,
                       std::filesystem::path outDir, TSplitRequest options)
    : QDialog(parent),
      StaticText2(Named(new QLabel(QStringLiteral("分割进度条")), "StaticText2")),
      ProgressBar1(Named(new QProgressBar, "ProgressBar1")),
      StaticText1(Named(new QLabel(QStringLiteral("详细：")), "StaticText1")),
      TxtDetail(Named(new QLabel(QStringLiteral("分割信息")), "TxtDetail")),
      BtnCancel(Named(new QPushButton(QStringLiteral("取消")), "BtnCancel")),
      TimerDoit(Named(new QTimer(this), "TimerDoit")),
      files_(std::move(files)),
      outDir_(std::move(outDir)),
      options_(std::move(options)) {
  setWindowTitle(QStringLiteral("分割状态"));
  // The bar runs from 0 to the file count. Progress marks the file about to be cut, so with 5
  // files the bar shows 4 during the last file and reaches 5 only in WorkerFinished.
  ProgressBar1->setRange(0, static_cast<int>(files_.size()));
  ProgressBar1->setValue(0);
  // A long path must not widen the dialog; it is shortened in the middle instead.
  TxtDetail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  TimerDoit->setSingleShot(true);
  TimerDoit->setInterval(kStartDelayMs);

  auto* detail = new QHBoxLayout;
  detail->addWidget(StaticText1);
  detail->addWidget(TxtDetail, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StaticText2);
  layout->addWidget(ProgressBar1);
  layout->addLayout(detail);
  layout->addLayout(buttons);
  // The width is fixed at kWidth and the height at the layout's hint.
  setFixedSize(kWidth, sizeHint().height());

  connect(TimerDoit, &QTimer::timeout, this, &TFrmCutPro::TimerDoitTimer);
  connect(BtnCancel, &QPushButton::clicked, this, &TFrmCutPro::reject);
}

TFrmCutPro::~TFrmCutPro() = default;  // the worker stops and is waited for

void TFrmCutPro::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A second show while a worker exists does not restart the timer.
  if (!worker_) TimerDoit->start();
}

void TFrmCutPro::TimerDoitTimer() {
  // A timeout that still arrives after a cancel, or once a worker exists, does nothing.
  if (worker_ || cancelled_) return;
  ProgressBar1->setValue(0);
  // TCutThread takes its inputs by value, so the worker gets its own copies and the dialog's
  // files_ stays readable for UpdateProgress.
  worker_ = std::make_unique<TCutThread>(files_, outDir_, options_);
  // Queued: the worker only posts; whatever it posts to a destroyed dialog is dropped.
  connect(worker_.get(), &TCutThread::Progress, this, &TFrmCutPro::UpdateProgress,
          Qt::QueuedConnection);
  connect(worker_.get(), &QThread::finished, this, &TFrmCutPro::WorkerFinished,
          Qt::QueuedConnection);
  worker_->start();
}

void TFrmCutPro::UpdateProgress(int index) {
  const QString path = QFile::decodeName(files_[static_cast<size_t>(index)].c_str());
  TxtDetail->setText(
      TxtDetail->fontMetrics().elidedText(path, Qt::ElideMiddle, TxtDetail->width()));
  ProgressBar1->setValue(index);
  setWindowTitle(QString::number(index));
}

void TFrmCutPro::WorkerFinished() {
  // finished is emitted from the worker just before its thread ends; waiting makes sure run() has
  // returned before result_ is read.
  worker_->wait();
  result_ = worker_->Result();
  // Cancelled or stopped runs close as rejected, so the batch dialog reports nothing.
  if (cancelled_ || result_.stopped) {
    done(QDialog::Rejected);
    return;
  }
  ProgressBar1->setValue(ProgressBar1->maximum());
  done(QDialog::Accepted);
}

// As the override of reject, this also receives Esc and the window's close button, so none of them
// close the dialog under a running worker.
void TFrmCutPro::reject() {
  cancelled_ = true;
  if (!worker_) {  // not started yet
    TimerDoit->stop();
    QDialog::reject();
    return;
  }
  // The dialog stays until the worker has finished the file it is cutting.
  worker_->Stop();
  // Disabled so a second press cannot arrive while the worker winds down; WorkerFinished then
  // closes the dialog as rejected.
  BtnCancel->setEnabled(false);
}
