// The options that split and batch share: --size KB or --count N, and --help.
#pragma once

#include <optional>

#include "SplitPlan.h"

namespace qinghe::cli {

// Reads the options into request (mode and size or count text), leaving optind at the first
// operand. Returns an exit code when the command is over already (--help, a usage error).
std::optional<int> ParseSplitOptions(int argc, char** argv, SplitRequest& request,
                                     const char* help);

}  // namespace qinghe::cli
