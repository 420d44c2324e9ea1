// Runs the built qinghe-cli with arguments and captures what it says.
#pragma once

#include <string>
#include <vector>

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs qinghe-cli with args (no shell involved); stdin is empty.
CliResult RunCli(const std::vector<std::string>& args);
