/*
 * Starts the built tool with posix_spawn. stdin comes from /dev/null, and stdout and stderr go to
 * files in a temporary folder. RunCli waits for the process to end, then reads both files back
 * into a CliResult.
 */
#include "CliRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempDir.h"

CliResult RunCli(const std::vector<std::string>& args) {
  TempDir capture;
  const std::string outPath = (capture / "out").string();
  const std::string errPath = (capture / "err").string();

  // QINGHE_CLI is both argv[0] and the program that is spawned, since raw[0] is passed as the
  // path.
  std::vector<std::string> argv{QINGHE_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& arg : argv) raw.push_back(arg.data());
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);

  CliResult result;
  pid_t pid = 0;
  // If the spawn fails, exitCode keeps its default of -1.
  if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A process killed by a signal is reported as 128 plus the signal number, the way shells
    // report it; signal 9, for example, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}
