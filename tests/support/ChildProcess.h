// Runs part of a test in a child process: for what must not happen to the test itself (a
// signal that ends the process) or what needs other rights (an ordinary user instead of root).
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

// Runs body in a forked child and returns its wait status (WIFEXITED, WTERMSIG...). The child
// ends with body's result as its exit code, without running the test's destructors.
inline int RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Inside a child: gives up root for the user and group nobody (65534), so that permissions
// count. False when that is not possible (the tests are not run as root, or nobody is missing).
inline bool BecomeNobody() {
  constexpr unsigned kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// The exit code a child returns when it cannot test what it should (no root to give up).
inline constexpr int kChildSkipped = 77;
