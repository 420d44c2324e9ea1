// The options that split and batch share: --size KB or --count N.
#pragma once

#include <optional>
#include <vector>

#include "Arguments.h"
#include "SplitPlan.h"

namespace qinghe::cli {

inline const std::vector<CommandOption> kSplitOptions = {{"size", 0, true}, {"count", 0, true}};

// Parses the arguments of split or batch into request (mode and size or count text); the
// operands are left in the result. exit is set when the command is over already (--help, a
// usage error).
Arguments ParseSplitArguments(int argc, char** argv, SplitRequest& request, const char* help);

}  // namespace qinghe::cli
