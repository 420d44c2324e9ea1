// qinghe-cli replace and add: the in-place edits of many files, with the checks and
// messages of their dialogs.
#include <filesystem>
#include <string>
#include <vector>

#include "AddText.h"
#include "Arguments.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "ReplaceText.h"
#include "TerminalProgress.h"

namespace qinghe::cli {
namespace {

int Report(const EditedFiles& edited, std::string_view done) {
  if (!edited.status.ok()) return Refuse(edited.status.Message());
  Say(done);
  return kDone;
}

}  // namespace

int RunReplace(int argc, char** argv) {
  const Arguments arguments =
      ParseArguments(argc, argv, {{"find", 'f', true}, {"replace-with", 'r', true}},
                     "用法：qinghe-cli replace --find TEXT [--replace-with TEXT] FILE...\n"
                     "在每个文件中把 TEXT 替换为另一文字，不区分字母大小写；行尾改为 CR LF。\n"
                     "文字按各文件自己的编码（GBK、UTF-8 等）写入。");
  if (arguments.exit) return *arguments.exit;
  if (arguments.operands.empty()) return OperandError("replace", arguments.operands, 1, "FILE");
  const std::vector<std::filesystem::path> files(arguments.operands.begin(),
                                                 arguments.operands.end());
  TerminalProgress progress("替换");
  return Report(ReplaceInFiles(files, arguments.Value("find").value_or(""),
                               arguments.Value("replace-with").value_or(""), progress.Fn()),
                messages::kReplaceDone);
}

int RunAdd(int argc, char** argv) {
  const Arguments arguments =
      ParseArguments(argc, argv, {{"start", 's', true}, {"end", 'e', true}},
                     "用法：qinghe-cli add [--start TEXT] [--end TEXT] FILE...\n"
                     "在每个文件开头和结尾添加文字；TEXT 中的换行分隔各行。\n"
                     "文字按各文件自己的编码（GBK、UTF-8 等）写入。");
  if (arguments.exit) return *arguments.exit;
  if (arguments.operands.empty()) return OperandError("add", arguments.operands, 1, "FILE");
  const std::vector<std::filesystem::path> files(arguments.operands.begin(),
                                                 arguments.operands.end());
  TerminalProgress progress("添加");
  return Report(AddToFiles(files, arguments.Value("start").value_or(""),
                           arguments.Value("end").value_or(""), progress.Fn()),
                messages::kAddTextDone);
}

}  // namespace qinghe::cli
