/*
 * Adds the size and count choice on top of ParseArguments. Giving both options is a usage error,
 * --size stores only its text, and --count also switches the mode to ByCount. The texts are not
 * checked here.
 */
#include "SplitOptions.h"

#include <string>

#include "Output.h"

namespace qinghe::cli {

Arguments ParseSplitArguments(int argc, char** argv, SplitRequest& request, const char* help) {
  Arguments arguments = ParseArguments(argc, argv, kSplitOptions, help);
  if (arguments.exit) return arguments;
  const auto size = arguments.Value("size");
  const auto count = arguments.Value("count");
  if (size && count) {
    // argv[0] is the subcommand name, giving for example "split：--size …".
    arguments.exit = UsageError(std::string(argv[0]) + "：--size 与 --count 只能选一个");
    return arguments;
  }
  if (size) request.sizeText = *size;
  if (count) {
    request.mode = SplitMode::ByCount;
    request.countText = *count;
  }
  return arguments;
}

}  // namespace qinghe::cli
