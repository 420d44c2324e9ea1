/*
 * Runs BatchCut on the worker thread, relaying each file index as the Progress signal and
 * answering its stop query from the atomic flag.
 */
#include "UCutThread.h"

TCutThread::TCutThread(std::vector<std::filesystem::path> files, std::filesystem::path outDir,
                       TSplitRequest options, QObject* parent)
    : QThread(parent),
      files_(std::move(files)),
      outDir_(std::move(outDir)),
      options_(std::move(options)) {}

TCutThread::~TCutThread() {
  // Raising the flag before waiting lets the batch end at its next stop check rather than run to
  // completion while the owner blocks.
  Stop();
  wait();
}

void TCutThread::run() {
  TBatchObserver observer;
  observer.progress = [this](std::size_t index) { emit Progress(static_cast<int>(index)); };
  observer.stopRequested = [this] { return stop_.load(); };
  result_ = BatchCut(files_, outDir_, options_, observer);
}
