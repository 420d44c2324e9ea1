// qinghe-cli convert SOURCE TARGET: a UTF-8 or UTF-16 text, recognised by its byte-order
// mark, saved as GBK with CR LF line ends; a GBK text only gets CR LF line ends.
#include <filesystem>

#include "Arguments.h"
#include "Commands.h"
#include "Conversion.h"
#include "Messages.h"
#include "Output.h"

namespace qinghe::cli {

int RunConvert(int argc, char** argv) {
  const Arguments arguments = ParseArguments(
      argc, argv, {},
      "用法：qinghe-cli convert SOURCE TARGET\n"
      "把带 BOM 的 UTF-8 或 UTF-16 文本转为 GBK 编码（行尾为 CR LF）；TARGET 可以就是 SOURCE。");
  if (arguments.exit) return *arguments.exit;
  const auto& operands = arguments.operands;
  if (operands.size() != 2) return OperandError("convert", operands, 2, "SOURCE 和 TARGET");
  const std::filesystem::path source = operands[0];
  if (Status checked = CheckConversionSource(source); !checked.ok()) {
    return Refuse(checked.Message());
  }
  if (Status converted = ConvertFile(source, operands[1]); !converted.ok()) {
    return Refuse(converted.Message());
  }
  Say(messages::kConvertDone);
  return kDone;
}

}  // namespace qinghe::cli
