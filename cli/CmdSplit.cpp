// qinghe-cli split FILE OUTDIR [--size KB | --count N]: the normal split, with the checks
// and messages of the split dialog.
#include <getopt.h>

#include "Cli.h"
#include "SplitOptions.h"
#include "SplitPlan.h"
#include "UCommonCut.h"
#include "UUtils.h"

namespace cli {

int RunSplit(int argc, char** argv) {
  TSplitRequest request;
  if (const auto exit =
          ParseSplitOptions(argc, argv, request,
                            "用法：qinghe-cli split FILE OUTDIR [--size KB | --count N]\n"
                            "把 FILE 按大小（KB，默认 500）或按份数分割到已有的目录 OUTDIR。"))
    return *exit;
  if (argc - optind != 2) return UsageError("split 需要 FILE 和 OUTDIR 两个参数");
  request.sourceFile = argv[optind];
  request.outputFolder = argv[optind + 1];

  const TSplitPlan plan = PlanSplit(request);
  if (plan.refusal) return Refuse(SplitRefusalMessage(*plan.refusal));
  const TCutOutcome failure =
      TCommonCut::Cut(std::string(TUtils::Trim(request.sourceFile)), plan.partSize,
                      std::string(TUtils::Trim(request.outputFolder)));
  if (failure) return Refuse("分割文件失败!\n" + failure->Message());
  Say("分割文件成功!");
  return kDone;
}

}  // namespace cli
