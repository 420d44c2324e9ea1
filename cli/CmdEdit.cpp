#include "Cli.h"

namespace cli {

int RunReplace(int, char**) {
  return Refuse("尚未提供此命令。");
}

int RunAdd(int, char**) {
  return Refuse("尚未提供此命令。");
}

}  // namespace cli
