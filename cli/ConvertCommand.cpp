// qinghe-cli convert SOURCE TARGET [--from ENC] [--to gbk|utf-8]: a text in any encoding a
// novel comes in, saved as GBK (or UTF-8) lines with CR LF line ends.
#include <getopt.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Commands.h"
#include "Conversion.h"
#include "Output.h"
#include "TerminalProgress.h"

namespace qinghe::cli {
namespace {

// This help text is printed to stdout by --help, with exit code kDone.
constexpr char kConvertHelp[] =
    "用法：qinghe-cli convert SOURCE TARGET [--from ENC] [--to gbk|utf-8]\n"
    "把 SOURCE 的文字转为 GBK（默认）或 UTF-8，写入 TARGET：每行以 CR LF 结尾，不带 BOM；\n"
    "目标编码无法表示的字符变为“?”，完成时说明有多少个。TARGET 可以就是 SOURCE。\n"
    "  --from ENC    SOURCE 的编码，不给时自动识别（见 qinghe-cli detect）：\n"
    "                gbk、utf-8、utf-16le、utf-16be、gb18030、big5、big5-hkscs\n"
    "  --to ENC      gbk（默认）或 utf-8";

}  // namespace

int RunConvert(int argc, char** argv) {
  static const option kOptions[] = {{"from", required_argument, nullptr, 'f'},
                                    {"to", required_argument, nullptr, 't'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {}};
  ConversionSettings settings;
  optind = 0;
  opterr = 0;
  // The leading ':' makes getopt_long return ':' for a missing argument instead of '?', so that
  // case gets its own message.
  for (int opt; (opt = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1;) {
    // optarg is null for --help, in which case value stays empty.
    const std::string value = optarg ? optarg : "";
    switch (opt) {
      case 'h': Say(kConvertHelp); return kDone;
      case 'f':
        // ParseEncodingName gives an empty optional for a name it does not know, which is then a
        // usage error.
        settings.from = ParseEncodingName(value);
        if (!settings.from) return UsageError("convert：不认识的编码：" + value);
        break;
      case 't': {
        // A name that parses is still refused unless it is gbk or utf-8; for example, "--to big5"
        // gives the usage error below.
        const std::optional<TextEncoding> to = ParseEncodingName(value);
        if (to == TextEncoding::Gbk) {
          settings.to = ConversionTarget::Gbk;
        } else if (to == TextEncoding::Utf8) {
          settings.to = ConversionTarget::Utf8;
        } else {
          return UsageError("convert：只能转为 gbk 或 utf-8：" + value);
        }
        break;
      }
      // argv[optind - 1] is the argument getopt_long has just consumed, which is used to name the
      // option in the message.
      case ':': return UsageError("convert：选项缺少参数：" + std::string(argv[optind - 1]));
      default: return UsageError("convert：未知选项：" + std::string(argv[optind - 1]));
    }
  }
  if (argc - optind != 2) return UsageError("convert 需要两个参数：SOURCE TARGET");
  const std::filesystem::path source = argv[optind];
  // The source is checked before any progress line or conversion starts.
  if (Status checked = CheckConversionSource(source); !checked.ok()) {
    return Refuse(checked.Message());
  }
  Conversion conversion;
  {
    // The braces end the progress object, and with it any progress line, before Refuse or Say
    // prints.
    TerminalProgress progress("转换");
    conversion = ConvertFile(source, argv[optind + 1], settings, progress.Fn());
  }
  if (!conversion.status.ok()) return Refuse(conversion.status.Message());
  // DoneMessage supplies the closing text, which according to the help includes how many
  // characters became "?".
  Say(conversion.DoneMessage());
  return kDone;
}

}  // namespace qinghe::cli
