// qinghe-cli convert SOURCE TARGET: a UTF-8 or UTF-16 text, recognised by its byte-order
// mark, saved as GBK with CR LF line ends; a GBK text only gets CR LF line ends.
#include <getopt.h>

#include <filesystem>

#include "Commands.h"
#include "Conversion.h"
#include "Messages.h"
#include "Output.h"

namespace qinghe::cli {

int RunConvert(int argc, char** argv) {
  static const option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {}};
  optind = 0;
  opterr = 0;
  for (int opt; (opt = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1;) {
    if (opt != 'h') return UsageError("convert：未知选项");
    Say("用法：qinghe-cli convert SOURCE TARGET\n"
        "把带 BOM 的 UTF-8 或 UTF-16 文本转为 GBK 编码（行尾为 CR LF）；TARGET 可以就是 SOURCE。");
    return kDone;
  }
  if (argc - optind != 2) return UsageError("convert 需要两个参数：SOURCE TARGET");
  const std::filesystem::path source = argv[optind];
  if (Status checked = CheckConversionSource(source); !checked.ok()) {
    return Refuse(checked.Message());
  }
  if (Status converted = ConvertFile(source, argv[optind + 1]); !converted.ok()) {
    return Refuse(converted.Message());
  }
  Say(messages::kConvertDone);
  return kDone;
}

}  // namespace qinghe::cli
