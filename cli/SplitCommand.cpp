// qinghe-cli split FILE OUTDIR [--size KB | --count N]: the normal split, with the checks
// and messages of the split dialog.
#include <getopt.h>

#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "SizeSplit.h"
#include "SplitOptions.h"
#include "SplitPlan.h"

namespace qinghe::cli {

int RunSplit(int argc, char** argv) {
  SplitRequest request;
  if (const auto exit =
          ParseSplitOptions(argc, argv, request,
                            "用法：qinghe-cli split FILE OUTDIR [--size KB | --count N]\n"
                            "把 FILE 按大小（KB，默认 500）或按份数分割到已有的目录 OUTDIR。"))
    return *exit;
  if (argc - optind != 2) return UsageError("split 需要 FILE 和 OUTDIR 两个参数");
  request.sourceFile = argv[optind];
  request.outputFolder = argv[optind + 1];

  const SplitPlan plan = PlanSplit(request);
  if (!plan.status.ok()) return Refuse(plan.status.Message());
  const Status split =
      SplitFile(plan.source, static_cast<std::uint64_t>(plan.partSize), plan.folder);
  if (!split.ok()) return Refuse(std::string(messages::kSplitFailed) + "\n" + split.Message());
  Say(messages::kSplitDone);
  return kDone;
}

}  // namespace qinghe::cli
