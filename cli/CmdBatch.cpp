// qinghe-cli batch OUTDIR [--size KB | --count N] FILE...: the batch split, one folder per
// file inside OUTDIR, with the checks and messages of the batch dialog.
#include <getopt.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchCut.h"
#include "Cli.h"
#include "SplitOptions.h"
#include "SplitPlan.h"
#include "UUtils.h"

namespace cli {

int RunBatch(int argc, char** argv) {
  TSplitRequest options;
  if (const auto exit = ParseSplitOptions(
          argc, argv, options,
          "用法：qinghe-cli batch OUTDIR [--size KB | --count N] FILE...\n"
          "把每个 FILE 按大小（KB，默认 500）或按份数分割到 OUTDIR 中以其文件名命名的目录。"))
    return *exit;
  if (argc - optind < 2) return UsageError("batch 需要 OUTDIR 和至少一个 FILE");

  const std::filesystem::path outDir(TUtils::Trim(argv[optind]));
  std::error_code error;
  if (outDir.empty() || !std::filesystem::is_directory(outDir, error)) {
    return Refuse(SplitRefusalMessage(TSplitRefusal::NoOutputFolder));
  }
  if (const auto refusal = CheckSplitOption(options)) return Refuse(SplitRefusalMessage(*refusal));

  const std::vector<std::filesystem::path> files(argv + optind + 1, argv + argc);
  TBatchObserver observer;
  observer.progress = [&files](std::size_t index) {
    std::fprintf(stderr, "正在分割 %zu/%zu：%s\n", index + 1, files.size(), files[index].c_str());
  };
  const TBatchResult result = BatchCut(files, outDir, options, observer);
  if (!result.failures.empty()) return Refuse(BatchFailureMessage(result.failures));
  Say("分割文件成功!");
  return kDone;
}

}  // namespace cli
