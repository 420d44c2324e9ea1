// qinghe-cli split FILE OUTDIR [--size KB | --count N]: the normal split, with the checks
// and messages of the split dialog.
#include <string>

#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "SizeSplit.h"
#include "SplitOptions.h"
#include "SplitPlan.h"
#include "TerminalProgress.h"

namespace qinghe::cli {

int RunSplit(int argc, char** argv) {
  SplitRequest request;
  const Arguments arguments =
      ParseSplitArguments(argc, argv, request,
                          "用法：qinghe-cli split FILE OUTDIR [--size KB | --count N]\n"
                          "把 FILE 按大小（KB，默认 500）或按份数分割到已有的目录 OUTDIR。");
  if (arguments.exit) return *arguments.exit;
  const auto& operands = arguments.operands;
  // Exactly two operands must remain after the options.
  if (operands.size() != 2) return OperandError("split", operands, 2, "FILE 和 OUTDIR");
  request.sourceFile = operands[0];
  request.outputFolder = operands[1];

  const SplitPlan plan = PlanSplit(request);
  // The planning refusal names the path it concerns.
  if (!plan.status.ok()) return RefuseNaming(plan.status);
  SplitResult split;
  {
    // The braces end the progress object, and with it the line, before any message prints.
    TerminalProgress progress("分割");
    // SplitFile takes the part size as std::uint64_t, so plan.partSize is cast.
    split = SplitFile(plan.source, static_cast<std::uint64_t>(plan.partSize), plan.folder,
                      progress.Fn());
  }
  // kSplitFailed is printed as a heading above the engine's message, and then the path is added.
  if (!split.status.ok()) return RefuseNaming(split.status, messages::kSplitFailed);
  Say(messages::kSplitDone);
  return kDone;
}

}  // namespace qinghe::cli
