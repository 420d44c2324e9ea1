/*
 * Draws a line such as "分割： 25%" on stderr and rewrites it in place with "\r". It draws only when
 * stderr is a terminal, only after 500 ms and only when the percentage changes. The destructor
 * ends the line only if one was drawn.
 */
#include "TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace qinghe::cli {
namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(500);

}  // namespace

TerminalProgress::TerminalProgress(std::string label)
    : label_(std::move(label)),
      terminal_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

TerminalProgress::~TerminalProgress() {
  if (shownPercent_ >= 0) std::fputc('\n', stderr);
}

ProgressFn TerminalProgress::Fn() {
  if (!terminal_) return {};
  // The lambda captures this, so it must not be called after the TerminalProgress object is gone.
  return [this](std::uint64_t done, std::uint64_t total) {
    Show(done, total);
    return true;
  };
}

void TerminalProgress::Show(std::uint64_t done, std::uint64_t total) {
  // A total of 0 draws nothing, which also avoids dividing by it.
  if (total == 0 || std::chrono::steady_clock::now() - start_ < kQuietTime) return;
  // min clamps the value, so 1200 done of 1000 shows 100, and 250 of 1000 shows 25.
  const int percent = static_cast<int>(std::min(done, total) * 100 / total);
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  std::fprintf(stderr, "\r%s：%3d%%", label_.c_str(), percent);
  std::fflush(stderr);
}

}  // namespace qinghe::cli
