/*
 * Turns a split request into a plan by running its checks in a fixed order and stopping at the
 * first refusal: the source file, the output folder, the size or count text of the chosen mode,
 * then the file size against the 4 GiB limit and against the part size it leads to. Refused builds
 * every refused plan, pairing the refusal kind with a Check status that carries its message.
 * PlanSplit and PlanBatchSplit share CheckOption and OutputFolder, and PlanPartSize holds the size
 * checks so that it can be run for one file on its own.
 */
#include "SplitPlan.h"

#include <cerrno>
#include <cmath>

#include "FileIo.h"
#include "Messages.h"
#include "SizeSplit.h"
#include "TextUtil.h"

namespace qinghe {
namespace {

// Both bounds are inclusive, so 2..10239 KB and 2..499 parts pass, matching the "more than 1, less
// than 10240 / 500" wording of the messages.
constexpr std::int32_t kMinSize = 2, kMaxSize = 10239;  // KB
constexpr std::int32_t kMinCount = 2, kMaxCount = 499;  // parts

const char* MessageOf(SplitRefusal refusal) {
  switch (refusal) {
    case SplitRefusal::NoSourceFile: return "请先选择需要分割的文件!";
    case SplitRefusal::NoOutputFolder: return messages::kNoOutputFolder;
    case SplitRefusal::SizeNotNumber: return "分割大小无效，请重新输入!";
    case SplitRefusal::SizeOutOfRange: return "分割大小应大于1KB，且小于10240KB，请重新输入!";
    case SplitRefusal::CountNotNumber: return "分割份数无效，请全新输入!";
    case SplitRefusal::CountOutOfRange: return "分割份数应大于1，且小于500，请重新输入!";
    case SplitRefusal::SourceUnreadable: return "无法读取文件";  // the plan names file and reason
    case SplitRefusal::FileTooBig: return "文件太大(>4GB)!";
    case SplitRefusal::PartNotSmaller: return "分割大小大于文件大小,不能分割!";
  }
  // Reached only for a value outside the enumerators, which then refuses with an empty message.
  return "";
}

// The file stays empty for the checks of PlanPartSize, so their refusals name no file.
SplitPlan Refused(SplitRefusal refusal, const std::filesystem::path& file = {}) {
  SplitPlan plan;
  plan.status = Status::Refusal(file, MessageOf(refusal));
  plan.refusal = refusal;
  return plan;
}

// Only the text of the chosen mode is parsed; the other one may hold anything.
std::optional<SplitRefusal> CheckOption(const SplitRequest& request) {
  if (request.mode == SplitMode::BySize) {
    const auto size = ParseInt32(request.sizeText);
    if (!size) return SplitRefusal::SizeNotNumber;
    if (*size < kMinSize || *size > kMaxSize) return SplitRefusal::SizeOutOfRange;
  } else {
    const auto count = ParseInt32(request.countText);
    if (!count) return SplitRefusal::CountNotNumber;
    if (*count < kMinCount || *count > kMaxCount) return SplitRefusal::CountOutOfRange;
  }
  return std::nullopt;
}

// The output folder, or nothing when it is no folder.
std::optional<std::filesystem::path> OutputFolder(const SplitRequest& request) {
  const std::filesystem::path folder(request.outputFolder);
  std::error_code error;
  // The error_code overload makes a folder that cannot be examined count as no folder instead of
  // throwing.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

}  // namespace

SplitPlan PlanPartSize(const SplitRequest& request, std::int64_t fileSize) {
  if (auto refusal = CheckOption(request)) return Refused(*refusal);
  if (fileSize < 0) return Refused(SplitRefusal::SourceUnreadable);
  if (static_cast<std::uint64_t>(fileSize) >= kMaxSplitSource) {
    return Refused(SplitRefusal::FileTooBig);
  }
  std::int64_t partSize = 0;
  if (request.mode == SplitMode::BySize) {
    partSize = std::int64_t{*ParseInt32(request.sizeText)} * 1024;
  } else {
    // Nearest whole number, halves to the even one (the default rounding mode), plus 2.
    const double share = static_cast<double>(fileSize) / *ParseInt32(request.countText);
    // For 1000 bytes in 3 parts, 333.33 rounds to 333, giving 335; for 10 bytes in 4 parts, 2.5
    // rounds to 2, giving 4.
    partSize = static_cast<std::int64_t>(std::nearbyint(share)) + 2;
  }
  // A part of exactly the file's size is refused too; 2 parts of a 3-byte file give 1.5 → 2 + 2 =
  // 4 ≥ 3.
  if (partSize >= fileSize) return Refused(SplitRefusal::PartNotSmaller);
  SplitPlan plan;
  plan.partSize = partSize;
  return plan;
}

SplitPlan PlanSplit(const SplitRequest& request) {
  const std::filesystem::path source(request.sourceFile);
  // A folder, or nothing at all, is no file to split; anything else that cannot be read is
  // refused with its reason once the options are checked.
  const Status readable = CheckSourceFile(source);
  // Only a missing path or a folder counts as no source; any other read failure waits until the
  // options have been checked.
  if (source.empty() || readable.error() == ENOENT || readable.error() == ENOTDIR ||
      readable.error() == EISDIR) {
    return Refused(SplitRefusal::NoSourceFile, source);
  }
  const auto folder = OutputFolder(request);
  if (!folder) return Refused(SplitRefusal::NoOutputFolder, request.outputFolder);
  // Passing -1 for a source that cannot be read still runs the option checks first, so a bad size
  // or count is reported before the file's reason.
  SplitPlan plan = PlanPartSize(request, readable.ok() ? FileSize(source) : -1);
  if (plan.refusal == SplitRefusal::SourceUnreadable) {
    // The generic message is replaced by the real reason: errno as left after FileSize when the
    // check passed, else the check's own failure.
    plan.status = readable.ok() ? Status::ReadError(source, errno) : readable;
  }
  plan.source = source;
  plan.folder = *folder;
  return plan;
}

// No source is known yet, so partSize stays 0 and source empty; the folder is checked before the
// option, unlike PlanSplit.
SplitPlan PlanBatchSplit(const SplitRequest& request) {
  const auto folder = OutputFolder(request);
  if (!folder) return Refused(SplitRefusal::NoOutputFolder, request.outputFolder);
  if (auto refusal = CheckOption(request)) return Refused(*refusal);
  SplitPlan plan;
  plan.folder = *folder;
  return plan;
}

}  // namespace qinghe
