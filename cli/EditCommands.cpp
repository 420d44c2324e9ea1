// qinghe-cli replace and add: the in-place edits of many files, with the checks and
// messages of their dialogs.
#include <filesystem>
#include <string>
#include <vector>

#include "AddText.h"
#include "Arguments.h"
#include "CodePage.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "ReplaceText.h"

namespace qinghe::cli {
namespace {

int Report(const Status& status, std::string_view done) {
  if (!status.ok()) return Refuse(status.Message());
  Say(done);
  return kDone;
}

}  // namespace

int RunReplace(int argc, char** argv) {
  const Arguments arguments =
      ParseArguments(argc, argv, {{"find", 'f', true}, {"replace-with", 'r', true}},
                     "用法：qinghe-cli replace --find TEXT [--replace-with TEXT] FILE...\n"
                     "在每个文件中把 TEXT 替换为另一文字，不区分字母大小写；行尾改为 CR LF。");
  if (arguments.exit) return *arguments.exit;
  if (arguments.operands.empty()) return OperandError("replace", arguments.operands, 1, "FILE");
  const std::string find = cp936::FromUtf8(arguments.Value("find").value_or(""));
  const std::string replaceWith = cp936::FromUtf8(arguments.Value("replace-with").value_or(""));
  const std::vector<std::filesystem::path> files(arguments.operands.begin(),
                                                 arguments.operands.end());
  return Report(ReplaceInFiles(files, find, replaceWith), messages::kReplaceDone);
}

int RunAdd(int argc, char** argv) {
  const Arguments arguments =
      ParseArguments(argc, argv, {{"start", 's', true}, {"end", 'e', true}},
                     "用法：qinghe-cli add [--start TEXT] [--end TEXT] FILE...\n"
                     "在每个文件开头和结尾添加文字；TEXT 中的换行分隔各行。");
  if (arguments.exit) return *arguments.exit;
  if (arguments.operands.empty()) return OperandError("add", arguments.operands, 1, "FILE");
  const std::string start = cp936::FromUtf8(arguments.Value("start").value_or(""));
  const std::string end = cp936::FromUtf8(arguments.Value("end").value_or(""));
  const std::vector<std::filesystem::path> files(arguments.operands.begin(),
                                                 arguments.operands.end());
  return Report(AddToFiles(files, start, end), messages::kAddTextDone);
}

}  // namespace qinghe::cli
