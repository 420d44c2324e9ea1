// qinghe-cli merge OUTPUT FILE FILE...: the join, with the checks and messages of the merge
// dialog.
#include <filesystem>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "Join.h"
#include "Messages.h"
#include "Output.h"
#include "TerminalProgress.h"

namespace qinghe::cli {

int RunMerge(int argc, char** argv) {
  // No options are defined beyond --help. exit is set when the command is already over.
  const Arguments arguments = ParseArguments(argc, argv, {},
                                             "用法：qinghe-cli merge OUTPUT FILE FILE...\n"
                                             "按所列顺序把各文件的内容原样连接，写入 OUTPUT。");
  if (arguments.exit) return *arguments.exit;
  const auto& operands = arguments.operands;
  // OperandError reports the missing OUTPUT.
  if (operands.empty()) return OperandError("merge", operands, 1, "OUTPUT");
  const std::filesystem::path output = operands[0];
  const std::vector<std::filesystem::path> inputs(operands.begin() + 1, operands.end());
  // CheckJoinCount judges the number of inputs, so "merge out.txt" with no inputs is refused here.
  if (Status counted = CheckJoinCount(inputs.size()); !counted.ok()) {
    return Refuse(counted.Message());
  }
  Status joined;
  {
    // The scope ends the progress line before the refusal or the done message appears.
    TerminalProgress progress("合并");
    joined = JoinFiles(inputs, output, progress.Fn());
  }
  // RefuseNaming adds the affected path when the message does not already name it.
  if (!joined.ok()) return RefuseNaming(joined);
  Say(messages::kMergeDone);
  return kDone;
}

}  // namespace qinghe::cli
