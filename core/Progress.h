// How a long job tells its caller how far it has come, and how the caller stops it.
#pragma once

#include <cstdint>
#include <functional>

namespace qinghe {

// Called now and then with the work done out of the total, in the job's own unit (bytes
// for a file, files for a list). Returning false asks the job to stop; it stops at the next
// point where stopping loses nothing (a rewrite is not committed, a finished part stays).
// An empty function is never called.
using ProgressFn = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Reports through progress when there is one; false when the job should stop.
inline bool KeepGoing(const ProgressFn& progress, std::uint64_t done, std::uint64_t total) {
  return !progress || progress(done, total);
}

}  // namespace qinghe
