// A progress line on standard error for a long job, drawn only when standard error is a
// terminal and the job has run for a while: scripts and short jobs see nothing of it.
#pragma once

#include <chrono>
#include <string>

#include "Progress.h"

namespace qinghe::cli {

class TerminalProgress {
 public:
  // label says what is being done ("分割").
  explicit TerminalProgress(std::string label);
  // Ends the line, when one was drawn.
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // The function to hand to the engine; it never asks the job to stop (Ctrl-C does that).
  ProgressFn Fn();

 private:
  void Show(std::uint64_t done, std::uint64_t total);

  const std::string label_;
  const bool terminal_;
  const std::chrono::steady_clock::time_point start_;
  int shownPercent_ = -1;
};

}  // namespace qinghe::cli
