#include "SplitPlan.h"

#include <cmath>
#include <limits>

#include "UCommonCut.h"
#include "UUtils.h"

namespace {

constexpr std::int32_t kMinSize = 2, kMaxSize = 10239;  // KB
constexpr std::int32_t kMinCount = 2, kMaxCount = 499;  // parts

bool IsExistingFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

const char* SplitRefusalMessage(TSplitRefusal refusal) {
  switch (refusal) {
    case TSplitRefusal::NoSourceFile: return "请先选择需要分割的文件!";
    case TSplitRefusal::NoOutputFolder: return "输出的文件夹不存在!";
    case TSplitRefusal::SizeNotNumber: return "分割大小无效，请重新输入!";
    case TSplitRefusal::SizeOutOfRange: return "分割大小应大于1KB，且小于10240KB，请重新输入!";
    case TSplitRefusal::CountNotNumber: return "分割份数无效，请全新输入!";
    case TSplitRefusal::CountOutOfRange: return "分割份数应大于1，且小于500，请重新输入!";
    case TSplitRefusal::FileTooBig: return "文件太大(>4GB)!";
    case TSplitRefusal::PartNotSmaller: return "分割大小大于文件大小,不能分割!";
  }
  return "";
}

std::optional<TSplitRefusal> CheckSplitOption(const TSplitRequest& request) {
  if (request.mode == TSplitMode::BySize) {
    const auto size = TryStrToInt(request.sizeText);
    if (!size) return TSplitRefusal::SizeNotNumber;
    if (*size < kMinSize || *size > kMaxSize) return TSplitRefusal::SizeOutOfRange;
  } else {
    const auto count = TryStrToInt(request.countText);
    if (!count) return TSplitRefusal::CountNotNumber;
    if (*count < kMinCount || *count > kMaxCount) return TSplitRefusal::CountOutOfRange;
  }
  return std::nullopt;
}

TSplitPlan PlanPartSize(const TSplitRequest& request, std::int64_t fileSize) {
  if (auto refusal = CheckSplitOption(request)) return {refusal, 0};
  if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) >= TCommonCut::kMaxSourceSize) {
    return {TSplitRefusal::FileTooBig, 0};
  }
  std::int64_t partSize = 0;
  if (request.mode == TSplitMode::BySize) {
    partSize = std::int64_t{*TryStrToInt(request.sizeText)} * 1024;
  } else {
    // Nearest whole number, halves to the even one (the default rounding mode), plus 2.
    const double share = static_cast<double>(fileSize) / *TryStrToInt(request.countText);
    partSize = static_cast<std::int64_t>(std::nearbyint(share)) + 2;
  }
  if (partSize >= fileSize) return {TSplitRefusal::PartNotSmaller, 0};
  return {std::nullopt, partSize};
}

TSplitPlan PlanSplit(const TSplitRequest& request) {
  const std::string source(TUtils::Trim(request.sourceFile));
  if (source.empty() || !IsExistingFile(source)) return {TSplitRefusal::NoSourceFile, 0};
  const std::string folder(TUtils::Trim(request.outputFolder));
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    return {TSplitRefusal::NoOutputFolder, 0};
  }
  if (auto refusal = CheckSplitOption(request)) return {refusal, 0};
  return PlanPartSize(request, TUtils::FileSizeOf(source));
}
