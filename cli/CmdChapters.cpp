#include "Cli.h"

namespace cli {

int RunChapters(int, char**) {
  return Refuse("尚未提供此命令。");
}

int RunChapterSplit(int, char**) {
  return Refuse("尚未提供此命令。");
}

}  // namespace cli
