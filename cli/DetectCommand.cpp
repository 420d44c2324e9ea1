// qinghe-cli detect FILE...: the encoding the conversion would read each file in.
#include <filesystem>
#include <string>

#include "Arguments.h"
#include "Commands.h"
#include "Conversion.h"
#include "Output.h"

namespace qinghe::cli {

int RunDetect(int argc, char** argv) {
  const Arguments arguments = ParseArguments(
      argc, argv, {},
      "用法：qinghe-cli detect FILE...\n"
      "每个文件输出一行：文件名、TAB、识别出的编码（gbk、utf-8、utf-16le、utf-16be、\n"
      "gb18030、big5 或 big5-hkscs，即 convert --from 所用的名字）。");
  if (arguments.exit) return *arguments.exit;
  if (arguments.operands.empty()) return OperandError("detect", arguments.operands, 1, "FILE");
  int exitCode = kDone;
  for (const std::string& operand : arguments.operands) {
    const std::filesystem::path file = operand;
    const SourceEncoding found = DetectSourceEncoding(file);
    if (!found.status.ok()) {
      exitCode = Refuse(found.status.Message());
      continue;
    }
    Say(file.string() + "\t" + std::string(CommandLineName(found.detected.encoding)));
  }
  return exitCode;
}

}  // namespace qinghe::cli
