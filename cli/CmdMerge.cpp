/*
 * Joins files for the merge command. It accepts only --help, takes the first operand as the output
 * and the rest as inputs in the order given, and refuses fewer than two inputs before JoinFiles
 * runs.
 */
#include <getopt.h>

#include <filesystem>
#include <vector>

#include "Cli.h"
#include "Join.h"

namespace cli {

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
  // Running "merge" alone is a usage error, while "merge out.txt a.txt" reaches the refusal for a
  // single input.
  if (optind >= argc) return UsageError("merge 缺少输出文件");
  const std::filesystem::path output = argv[optind];
  const std::vector<std::filesystem::path> inputs(argv + optind + 1, argv + argc);
  if (inputs.empty()) return Refuse("没有需要合并的文件，请先选择！");
  if (inputs.size() == 1) return Refuse("需要合并的文件数量应大于1，请继续选择文件！");
  if (auto failure = qinghe::JoinFiles(inputs, output)) return Refuse(failure->Message());
  Say("恭喜，文件合并成功！");
  return kDone;
}

}  // namespace cli
