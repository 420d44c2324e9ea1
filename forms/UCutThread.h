// The batch split's worker: runs the batch job on its own thread. It never touches a
// widget: it reports each file by the Progress signal, which the receiver takes on its own
// thread (queued), so the worker never waits for the user-interface thread.
#pragma once

#include <QThread>
#include <atomic>
#include <filesystem>
#include <vector>

#include "BatchCut.h"
#include "SplitPlan.h"

class TCutThread : public QThread {
  Q_OBJECT

 public:
  // Everything the worker reads is given here, before it starts.
  TCutThread(std::vector<std::filesystem::path> files, std::filesystem::path outDir,
             TSplitRequest options, QObject* parent = nullptr);
  // Stops the worker and waits for it: a thread never outlives its owner.
  ~TCutThread() override;

  // Asks the worker to stop after the file it is cutting; safe from any thread.
  void Stop() { stop_ = true; }

  // What the batch did; read it once the thread has finished.
  const TBatchResult& Result() const { return result_; }

 signals:
  // The file at index is about to be cut.
  void Progress(int index);

 protected:
  void run() override;

 private:
  const std::vector<std::filesystem::path> files_;
  const std::filesystem::path outDir_;
  const TSplitRequest options_;
  std::atomic<bool> stop_{false};
  TBatchResult result_;
};
