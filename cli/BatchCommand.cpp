// qinghe-cli batch OUTDIR [--size KB | --count N] FILE...: the batch split, one folder per
// file inside OUTDIR, with the checks and messages of the batch dialog.
#include <getopt.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "BatchSplit.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "SplitOptions.h"
#include "SplitPlan.h"

namespace qinghe::cli {

int RunBatch(int argc, char** argv) {
  SplitRequest options;
  if (const auto exit = ParseSplitOptions(
          argc, argv, options,
          "用法：qinghe-cli batch OUTDIR [--size KB | --count N] FILE...\n"
          "把每个 FILE 按大小（KB，默认 500）或按份数分割到 OUTDIR 中以其文件名命名的目录。"))
    return *exit;
  if (argc - optind < 2) return UsageError("batch 需要 OUTDIR 和至少一个 FILE");
  options.outputFolder = argv[optind];
  const SplitPlan plan = PlanBatchSplit(options);
  if (!plan.status.ok()) return Refuse(plan.status.Message());

  const std::vector<std::filesystem::path> files(argv + optind + 1, argv + argc);
  BatchObserver observer;
  observer.progress = [&files](std::size_t index) {
    std::fprintf(stderr, "正在分割 %zu/%zu：%s\n", index + 1, files.size(), files[index].c_str());
  };
  const BatchResult result = SplitBatch(files, plan.folder, options, observer);
  if (!result.failures.empty()) return Refuse(BatchFailureMessage(result.failures));
  Say(messages::kSplitDone);
  return kDone;
}

}  // namespace qinghe::cli
