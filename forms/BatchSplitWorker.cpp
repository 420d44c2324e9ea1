/*
 * Runs SplitBatch on the thread, turning its per-file progress into the FileStarted signal and its
 * stop question into a read of the flag that Stop sets.
 */
#include "BatchSplitWorker.h"

namespace qinghe {

BatchSplitWorker::BatchSplitWorker(std::vector<std::filesystem::path> files,
                                   std::filesystem::path folder, SplitRequest options,
                                   QObject* parent)
    : QThread(parent),
      files_(std::move(files)),
      folder_(std::move(folder)),
      options_(std::move(options)) {}

// Stop comes before wait, so a running batch ends after its current file.
BatchSplitWorker::~BatchSplitWorker() {
  Stop();
  wait();
}

void BatchSplitWorker::run() {
  BatchObserver observer;
  observer.progress = [this](std::size_t index) { emit FileStarted(static_cast<int>(index)); };
  observer.stopRequested = [this] { return stop_.load(); };
  result_ = SplitBatch(files_, folder_, options_, observer);
}

}  // namespace qinghe
