#include "Cli.h"

namespace cli {

int RunMerge(int, char**) {
  return Refuse("尚未提供此命令。");
}

}  // namespace cli
