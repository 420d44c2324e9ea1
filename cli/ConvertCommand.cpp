// qinghe-cli convert SOURCE TARGET [--from ENC] [--to gbk|utf-8]: a text in any encoding a
// novel comes in, saved as GBK (or UTF-8) lines with CR LF line ends.
#include <filesystem>
#include <optional>
#include <string>

#include "Arguments.h"
#include "Commands.h"
#include "Conversion.h"
#include "Output.h"
#include "TerminalProgress.h"

namespace qinghe::cli {
namespace {

constexpr char kConvertHelp[] =
    "用法：qinghe-cli convert SOURCE TARGET [--from ENC] [--to gbk|utf-8]\n"
    "把 SOURCE 的文字转为 GBK（默认）或 UTF-8，写入 TARGET：每行以 CR LF 结尾，不带 BOM；\n"
    "目标编码无法表示的字符变为“?”，完成时说明有多少个。TARGET 可以就是 SOURCE。\n"
    "  --from ENC    SOURCE 的编码，不给时自动识别（见 qinghe-cli detect）：\n"
    "                gbk、utf-8、utf-16le、utf-16be、gb18030、big5、big5-hkscs\n"
    "  --to ENC      gbk（默认）或 utf-8";

}  // namespace

int RunConvert(int argc, char** argv) {
  const Arguments arguments =
      ParseArguments(argc, argv, {{"from", 0, true}, {"to", 0, true}}, kConvertHelp);
  if (arguments.exit) return *arguments.exit;
  ConversionSettings settings;
  if (const auto from = arguments.Value("from")) {
    settings.from = ParseEncodingName(*from);
    if (!settings.from) return UsageError("convert：不认识的编码 “" + *from + "”");
  }
  if (const auto toName = arguments.Value("to")) {
    const std::optional<TextEncoding> to = ParseEncodingName(*toName);
    if (to == TextEncoding::Gbk) {
      settings.to = ConversionTarget::Gbk;
    } else if (to == TextEncoding::Utf8) {
      settings.to = ConversionTarget::Utf8;
    } else {
      return UsageError("convert：只能转为 gbk 或 utf-8：“" + *toName + "”");
    }
  }
  const auto& operands = arguments.operands;
  if (operands.size() != 2) return OperandError("convert", operands, 2, "SOURCE 和 TARGET");
  const std::filesystem::path source = operands[0];
  if (Status checked = CheckConversionSource(source); !checked.ok()) {
    return Refuse(checked.Message());
  }
  Conversion conversion;
  {
    TerminalProgress progress("转换");
    conversion = ConvertFile(source, operands[1], settings, progress.Fn());
  }
  if (!conversion.status.ok()) return Refuse(conversion.status.Message());
  Say(conversion.DoneMessage());
  return kDone;
}

}  // namespace qinghe::cli
