// qinghe-cli: the engines of 青禾分割器 for scripts.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Commands.h"
#include "Output.h"
#include "qinghe/Version.h"

namespace qinghe::cli {
namespace {

// One row of the dispatch table. arguments and purpose appear only in the help text.
struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* arguments;
  const char* purpose;
};

// The help lists commands in this order, and dispatch takes the first exact name match.
constexpr Command kCommands[] = {
    {"split", RunSplit, "FILE OUTDIR [--size KB | --count N]", "按大小（默认 500 KB）或份数分割"},
    {"chapters", RunChapters, "FILE [--rule NAME | --pattern REGEX]", "列出章节标题"},
    {"chapter-split", RunChapterSplit, "FILE OUTDIR [--rule NAME | --pattern REGEX]", "按章节分割"},
    {"rules", RunRules, "", "列出预设的章节规则及示例标题"},
    {"merge", RunMerge, "OUTPUT FILE FILE...", "按顺序合并文件"},
    {"convert", RunConvert, "SOURCE TARGET [--from ENC] [--to gbk|utf-8]",
     "转换编码：UTF-8、UTF-16、GB18030、Big5 或 GBK 转为 GBK（默认）或 UTF-8"},
    {"detect", RunDetect, "FILE...", "识别文件的编码"},
    {"replace", RunReplace, "--find TEXT [--replace-with TEXT] FILE...", "批量替换字符"},
    {"add", RunAdd, "[--start TEXT] [--end TEXT] FILE...", "在文件开头和结尾添加字符"},
    {"batch", RunBatch, "OUTDIR [--size KB | --count N] FILE...", "批量分割"},
};

void PrintHelp() {
  std::puts(
      "用法：qinghe-cli 命令 参数...\n"
      "青禾分割器的命令行版本：处理 GBK 编码的 txt 小说。\n\n命令：");
  for (const Command& command : kCommands) {
    // Each command is printed on one line with its arguments, and its purpose goes on an indented
    // line below.
    std::printf("  %s %s\n      %s\n", command.name, command.arguments, command.purpose);
  }
  std::puts(
      "\n  --help       显示本帮助\n  --version    显示版本\n\n"
      "文字参数按 UTF-8 读入，并按所处理文件的编码写入。退出码：0 完成，1 拒绝或失败，2 "
      "用法错误。");
}

}  // namespace
}  // namespace qinghe::cli

int main(int argc, char** argv) {
  // Without a command name there is nothing to run.
  if (argc < 2) return qinghe::cli::UsageError("缺少命令");
  const std::string_view first = argv[1];
  // --help and --version count only as the first argument; later on they go to the subcommand.
  if (first == "--help" || first == "-h") {
    qinghe::cli::PrintHelp();
    return qinghe::cli::kDone;
  }
  if (first == "--version") {
    std::printf("qinghe-cli %s\n", qinghe::kVersion);
    return qinghe::cli::kDone;
  }
  for (const auto& command : qinghe::cli::kCommands) {
    // The shifted argv gives the subcommand its own name as argv[0]. For example, "qinghe-cli
    // split a.txt out" becomes argc 3 with {"split", "a.txt", "out"}.
    if (first == command.name) return command.run(argc - 1, argv + 1);
  }
  return qinghe::cli::UsageError("未知命令：" + std::string(first));
}
