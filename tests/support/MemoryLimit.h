// Lets the process map at most `extra` bytes more than it has mapped now, while it lives: an
// allocation beyond that fails as on a machine without memory (std::bad_alloc, ENOMEM).
// Address sanitizers reserve far more address space than any limit allows: tests check
// Available() and skip.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

class MemoryLimit {
 public:
  explicit MemoryLimit(rlim_t extra) {
    ::getrlimit(RLIMIT_AS, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = MappedNow() + extra;
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ~MemoryLimit() { ::setrlimit(RLIMIT_AS, &previous_); }
  MemoryLimit(const MemoryLimit&) = delete;
  MemoryLimit& operator=(const MemoryLimit&) = delete;

  static constexpr bool Available() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
  }

 private:
  // The size of the address space in use, from /proc/self/statm (in pages).
  static rlim_t MappedNow() {
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  }

  rlimit previous_{};
};
