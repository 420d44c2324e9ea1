// The batch split's progress dialog: one second after it is shown it starts the worker,
// follows it file by file, and ends with OK when the list is done. Cancelling asks the
// worker to stop after the current file and ends the dialog once it has stopped.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>
#include <vector>

#include "BatchSplit.h"
#include "SplitPlan.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace qinghe {

class BatchSplitWorker;

class BatchProgressDialog : public QDialog {
  Q_OBJECT

 public:
  BatchProgressDialog(QWidget* parent, std::vector<std::filesystem::path> files,
                      std::filesystem::path folder, SplitRequest options);
  ~BatchProgressDialog() override;

  // What the batch did; complete once the dialog has ended with OK.
  const BatchResult& Result() const { return result_; }

 public slots:
  // "取消", Esc and the title bar alike.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StartWorker();
  void ShowFileStarted(int index);
  void WorkerFinished();

  QProgressBar* const progressBar_;  // files done out of all
  QLabel* const detailLabel_;        // the file being cut
  QPushButton* const cancelButton_;
  QTimer* const startTimer_;

  const std::vector<std::filesystem::path> files_;
  const std::filesystem::path folder_;
  const SplitRequest options_;
  const std::vector<std::filesystem::path> folders_;  // where each file's parts go
  std::unique_ptr<BatchSplitWorker> worker_;          // none before the timer fired
  bool cancelled_ = false;
  BatchResult result_;
};

}  // namespace qinghe
