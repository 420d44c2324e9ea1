// qinghe-cli convert SOURCE TARGET: a UTF-8 or UTF-16 text, recognised by its byte-order
// mark, saved as GBK with CR LF line ends; a GBK text only gets CR LF line ends.
#include <getopt.h>

#include <filesystem>
#include <system_error>

#include "Cli.h"
#include "UFileConvert.h"

namespace cli {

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
  const std::filesystem::path target = argv[optind + 1];

  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) {
    return Refuse("要转换的文件不存在，请重新选择!");
  }
  const TConvertResult result = TFileConvert::ConvertFile(source, target);
  if (result.failure) return Refuse(result.failure->Message());
  if (result.undecodable) return Refuse("文件编码有误，无法转换!");
  Say("转换成功!");
  return kDone;
}

}  // namespace cli
