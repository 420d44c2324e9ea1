// qinghe-cli detect FILE...: the encoding the conversion would read each file in.
#include <getopt.h>

#include <filesystem>
#include <string>

#include "Commands.h"
#include "Conversion.h"
#include "Output.h"

namespace qinghe::cli {

int RunDetect(int argc, char** argv) {
  static const option kOptions[] = {{"help", no_argument, nullptr, 'h'}, {}};
  optind = 0;
  opterr = 0;
  for (int opt; (opt = getopt_long(argc, argv, "h", kOptions, nullptr)) != -1;) {
    if (opt != 'h') return UsageError("detect：未知选项：" + std::string(argv[optind - 1]));
    Say("用法：qinghe-cli detect FILE...\n"
        "每个文件输出一行：文件名、TAB、识别出的编码（gbk、utf-8、utf-16le、utf-16be、\n"
        "gb18030、big5 或 big5-hkscs，即 convert --from 所用的名字）。");
    return kDone;
  }
  // At least one file is required.
  if (optind >= argc) return UsageError("detect 需要至少一个文件");
  // A failing file does not stop the loop. For example, with three files where the second cannot
  // be read, two lines are printed, one refusal goes to stderr, and the exit code is kFailed.
  int exitCode = kDone;
  for (int i = optind; i < argc; ++i) {
    const std::filesystem::path file = argv[i];
    const SourceEncoding found = DetectSourceEncoding(file);
    if (!found.status.ok()) {
      exitCode = Refuse(found.status.Message());
      continue;
    }
    // Each line is the path, a TAB and the CommandLineName of the encoding, the same names convert
    // --from accepts.
    Say(file.string() + "\t" + std::string(CommandLineName(found.detected.encoding)));
  }
  return exitCode;
}

}  // namespace qinghe::cli
