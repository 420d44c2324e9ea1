// qinghe-cli replace and add: the in-place edits of many files, with the checks and
// messages of their dialogs.
#include <getopt.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AddText.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "ReplaceText.h"
#include "TerminalProgress.h"

namespace qinghe::cli {
namespace {

// Refuses with the status message when editing failed; otherwise prints the done text.
int Report(const EditedFiles& edited, std::string_view done) {
  if (!edited.status.ok()) return Refuse(edited.status.Message());
  Say(done);
  return kDone;
}

}  // namespace

int RunReplace(int argc, char** argv) {
  static const option kOptions[] = {{"find", required_argument, nullptr, 'f'},
                                    {"replace-with", required_argument, nullptr, 'r'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {}};
  std::string find, replaceWith;
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "f:r:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      // The texts are kept as given here. Empty files or an empty --find are not checked in this
      // function, so those cases are decided by the status ReplaceInFiles returns.
      case 'f': find = optarg; break;
      case 'r': replaceWith = optarg; break;
      case 'h':
        Say("用法：qinghe-cli replace --find TEXT [--replace-with TEXT] FILE...\n"
            "在每个文件中把 TEXT 替换为另一文字，不区分字母大小写；行尾改为 CR LF。\n"
            "文字按各文件自己的编码（GBK、UTF-8 等）写入。");
        return kDone;
      default: return UsageError("replace 不认识此选项或缺少参数");
    }
  }
  // The file list is passed on unchecked, even when it is empty.
  const std::vector<std::filesystem::path> files(argv + optind, argv + argc);
  // Fn is empty unless stderr is a terminal, so piped runs draw no progress.
  TerminalProgress progress("替换");
  return Report(ReplaceInFiles(files, find, replaceWith, progress.Fn()), messages::kReplaceDone);
}

int RunAdd(int argc, char** argv) {
  static const option kOptions[] = {{"start", required_argument, nullptr, 's'},
                                    {"end", required_argument, nullptr, 'e'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {}};
  std::string start, end;
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "s:e:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 's': start = optarg; break;
      case 'e': end = optarg; break;
      case 'h':
        Say("用法：qinghe-cli add [--start TEXT] [--end TEXT] FILE...\n"
            "在每个文件开头和结尾添加文字；TEXT 中的换行分隔各行。\n"
            "文字按各文件自己的编码（GBK、UTF-8 等）写入。");
        return kDone;
      default: return UsageError("add 不认识此选项或缺少参数");
    }
  }
  // As with replace, the file list and texts go to AddToFiles without checks here.
  const std::vector<std::filesystem::path> files(argv + optind, argv + argc);
  TerminalProgress progress("添加");
  return Report(AddToFiles(files, start, end, progress.Fn()), messages::kAddTextDone);
}

}  // namespace qinghe::cli
