// The batch split's worker: runs the batch job on its own thread. It never touches a
// widget: it reports each file by the FileStarted signal, which the receiver takes on its own
// thread (queued), so the worker never waits for the user-interface thread.
#pragma once

#include <QThread>
#include <atomic>
#include <filesystem>
#include <vector>

#include "BatchSplit.h"
#include "SplitPlan.h"

namespace qinghe {

class BatchSplitWorker : public QThread {
  Q_OBJECT

 public:
  // Everything the worker reads is given here, before it starts.
  BatchSplitWorker(std::vector<std::filesystem::path> files, std::filesystem::path folder,
                   SplitRequest options, QObject* parent = nullptr);
  // Stops the worker and waits for it: a thread never outlives its owner.
  ~BatchSplitWorker() override;

  // Asks the worker to stop after the file it is cutting; safe from any thread.
  void Stop() { stop_ = true; }

  // What the batch did; read it once the thread has finished.
  const BatchResult& Result() const { return result_; }

 signals:
  // The file at index is about to be cut.
  void FileStarted(int index);

 protected:
  void run() override;

 private:
  const std::vector<std::filesystem::path> files_;
  const std::filesystem::path folder_;
  const SplitRequest options_;
  std::atomic<bool> stop_{false};
  BatchResult result_;
};

}  // namespace qinghe
