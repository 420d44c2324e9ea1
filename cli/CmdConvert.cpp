#include "Cli.h"

namespace cli {

int RunConvert(int, char**) {
  return Refuse("尚未提供此命令。");
}

}  // namespace cli
