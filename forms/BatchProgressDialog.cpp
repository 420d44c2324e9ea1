#include "BatchProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "BatchSplitWorker.h"
#include "NativePath.h"
#include "Widgets.h"

namespace qinghe {
namespace {

constexpr int kStartDelayMs = 1000;
constexpr int kWidth = 440;

}  // namespace

BatchProgressDialog::BatchProgressDialog(QWidget* parent, std::vector<std::filesystem::path> files,
                                         std::filesystem::path folder, SplitRequest options)
    : QDialog(parent),
      progressBar_(Named(new QProgressBar, "ProgressBar1")),
      detailLabel_(Named(new QLabel(QStringLiteral("分割信息")), "TxtDetail")),
      cancelButton_(Named(new QPushButton(QStringLiteral("取消")), "BtnCancel")),
      startTimer_(Named(new QTimer(this), "TimerDoit")),
      files_(std::move(files)),
      folder_(std::move(folder)),
      options_(std::move(options)),
      folders_(BatchFolders(files_, folder_)) {
  setWindowTitle(QStringLiteral("分割状态"));
  progressBar_->setRange(0, static_cast<int>(files_.size()));
  progressBar_->setValue(0);
  // A long path must not widen the dialog; it is shortened in the middle instead.
  detailLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  startTimer_->setSingleShot(true);
  startTimer_->setInterval(kStartDelayMs);

  auto* detail = new QHBoxLayout;
  detail->addWidget(Named(new QLabel(QStringLiteral("详细：")), "StaticText1"));
  detail->addWidget(detailLabel_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel(QStringLiteral("分割进度条")), "StaticText2"));
  layout->addWidget(progressBar_);
  layout->addLayout(detail);
  layout->addLayout(buttons);
  setFixedSize(kWidth, sizeHint().height());

  connect(startTimer_, &QTimer::timeout, this, &BatchProgressDialog::StartWorker);
  connect(cancelButton_, &QPushButton::clicked, this, &BatchProgressDialog::reject);
}

BatchProgressDialog::~BatchProgressDialog() = default;  // the worker stops and is waited for

void BatchProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!worker_) startTimer_->start();
}

void BatchProgressDialog::StartWorker() {
  if (worker_ || cancelled_) return;
  progressBar_->setValue(0);
  worker_ = std::make_unique<BatchSplitWorker>(files_, folder_, options_);
  // Queued: the worker only posts; whatever it posts to a destroyed dialog is dropped.
  connect(worker_.get(), &BatchSplitWorker::FileStarted, this,
          &BatchProgressDialog::ShowFileStarted, Qt::QueuedConnection);
  connect(worker_.get(), &QThread::finished, this, &BatchProgressDialog::WorkerFinished,
          Qt::QueuedConnection);
  worker_->start();
}

void BatchProgressDialog::ShowFileStarted(int index) {
  // The file and the folder it goes to, which differs from its name when another listed
  // file has the same name.
  const auto i = static_cast<size_t>(index);
  const QString path =
      FromNativePath(files_[i]) + QStringLiteral(" → ") + FromNativePath(folders_[i].filename());
  detailLabel_->setText(
      detailLabel_->fontMetrics().elidedText(path, Qt::ElideMiddle, detailLabel_->width()));
  progressBar_->setValue(index);
  setWindowTitle(QString::number(index));
}

void BatchProgressDialog::WorkerFinished() {
  worker_->wait();
  result_ = worker_->Result();
  if (cancelled_ || result_.stopped) {
    done(QDialog::Rejected);
    return;
  }
  progressBar_->setValue(progressBar_->maximum());
  done(QDialog::Accepted);
}

void BatchProgressDialog::reject() {
  cancelled_ = true;
  if (!worker_) {  // not started yet
    startTimer_->stop();
    QDialog::reject();
    return;
  }
  // The dialog stays until the worker has finished the file it is cutting.
  worker_->Stop();
  cancelButton_->setEnabled(false);
}

}  // namespace qinghe
