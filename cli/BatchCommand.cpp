// qinghe-cli batch OUTDIR [--size KB | --count N] FILE...: the batch split, one folder per
// file inside OUTDIR, with the checks and messages of the batch dialog.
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
  // Handed to ParseSplitArguments together with argv. outputFolder is set only afterwards, from
  // the first operand.
  SplitRequest options;
  const Arguments arguments = ParseSplitArguments(
      argc, argv, options,
      "用法：qinghe-cli batch OUTDIR [--size KB | --count N] FILE...\n"
      "把每个 FILE 按大小（KB，默认 500）或按份数分割到 OUTDIR 中以其文件名命名的目录；\n"
      "文件名相同的文件依次放入 名称(2)、名称(3)…… 目录。");
  if (arguments.exit) return *arguments.exit;
  const auto& operands = arguments.operands;
  // Needs OUTDIR plus at least one FILE. With fewer than two operands, OperandError reports what
  // is missing.
  if (operands.size() < 2) return OperandError("batch", operands, 2, "OUTDIR 和至少一个 FILE");
  options.outputFolder = operands[0];
  const SplitPlan plan = PlanBatchSplit(options);
  if (!plan.status.ok()) return RefuseNaming(plan.status);

  const std::vector<std::filesystem::path> files(operands.begin() + 1, operands.end());
  // folders[i] belongs to files[i]. The progress lambda relies on this when it prints both by the
  // same index, counted from 1: index 0 of 3 prints 1/3.
  const std::vector<std::filesystem::path> folders = BatchFolders(files, plan.folder);
  BatchObserver observer;
  observer.progress = [&](std::size_t index) {
    std::fprintf(stderr, "正在分割 %zu/%zu：%s → %s\n", index + 1, files.size(),
                 files[index].c_str(), folders[index].c_str());
  };
  const BatchResult result = SplitBatch(files, plan.folder, options, observer);
  // A failure on any single file makes the whole run a refusal, even if other files were split.
  if (!result.failures.empty()) return Refuse(BatchFailureMessage(result.failures));
  Say(messages::kSplitDone);
  return kDone;
}

}  // namespace qinghe::cli
