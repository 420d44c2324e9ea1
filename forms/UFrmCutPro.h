// The batch split's progress dialog: one second after it is shown it starts the worker,
// follows it file by file, and ends with OK when the list is done. Cancelling asks the
// worker to stop after the current file and ends the dialog once it has stopped.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>
#include <vector>

#include "BatchCut.h"
#include "SplitPlan.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TCutThread;

class TFrmCutPro : public QDialog {
  Q_OBJECT

 public:
  TFrmCutPro(QWidget* parent, std::vector<std::filesystem::path> files,
             std::filesystem::path outDir, TSplitRequest options);
  ~TFrmCutPro() override;

  // What the batch did; complete once the dialog has ended with OK.
  const TBatchResult& Result() const { return result_; }

  QLabel* const StaticText2;
  QProgressBar* const ProgressBar1;  // files done out of all
  QLabel* const StaticText1;
  QLabel* const TxtDetail;  // the file being cut
  QPushButton* const BtnCancel;
  QTimer* const TimerDoit;

 public slots:
  // "取消", Esc and the title bar alike.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TimerDoitTimer();
  void UpdateProgress(int index);
  void WorkerFinished();

  const std::vector<std::filesystem::path> files_;
  const std::filesystem::path outDir_;
  const TSplitRequest options_;
  std::unique_ptr<TCutThread> worker_;  // none before the timer fired
  bool cancelled_ = false;
  TBatchResult result_;
};
