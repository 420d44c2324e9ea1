#include "SplitOptions.h"

#include <getopt.h>

#include <string>

#include "Output.h"

namespace qinghe::cli {

std::optional<int> ParseSplitOptions(int argc, char** argv, SplitRequest& request,
                                     const char* help) {
  static const option kOptions[] = {{"size", required_argument, nullptr, 's'},
                                    {"count", required_argument, nullptr, 'c'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  bool sizeGiven = false, countGiven = false;
  optind = 0;
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, "", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 's':
        sizeGiven = true;
        request.sizeText = optarg;
        break;
      case 'c':
        countGiven = true;
        request.mode = SplitMode::ByCount;
        request.countText = optarg;
        break;
      case 'h': Say(help); return kDone;
      default:
        return UsageError(std::string(argv[0]) + " 的选项无效：" + std::string(argv[optind - 1]));
    }
  }
  if (sizeGiven && countGiven) return UsageError("--size 与 --count 只能选一个");
  return std::nullopt;
}

}  // namespace qinghe::cli
