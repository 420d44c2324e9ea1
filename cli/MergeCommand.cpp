// qinghe-cli merge OUTPUT FILE FILE...: the join, with the checks and messages of the merge
// dialog.
#include <getopt.h>

#include <filesystem>
#include <vector>

#include "Commands.h"
#include "Join.h"
#include "Messages.h"
#include "Output.h"

namespace qinghe::cli {

int RunMerge(int argc, char** argv) {
  static const option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {}};
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1;) {
    if (c != 'h') return UsageError("merge 不认识此选项");
    Say("用法：qinghe-cli merge OUTPUT FILE FILE...\n按所列顺序把各文件的内容原样连接，写入 "
        "OUTPUT。");
    return kDone;
  }
  if (optind >= argc) return UsageError("merge 缺少输出文件");
  const std::filesystem::path output = argv[optind];
  const std::vector<std::filesystem::path> inputs(argv + optind + 1, argv + argc);
  if (Status counted = CheckJoinCount(inputs.size()); !counted.ok()) {
    return Refuse(counted.Message());
  }
  if (Status joined = JoinFiles(inputs, output); !joined.ok()) return Refuse(joined.Message());
  Say(messages::kMergeDone);
  return kDone;
}

}  // namespace qinghe::cli
