// The input checks of a size split and the part size they lead to, shared by the split
// dialog, the batch split and the command line so that all of them refuse alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class TSplitMode { BySize, ByCount };

// Which check refused, in the order the checks run.
enum class TSplitRefusal {
  NoSourceFile,     // "请先选择需要分割的文件!"
  NoOutputFolder,   // "输出的文件夹不存在!"
  SizeNotNumber,    // "分割大小无效，请重新输入!"
  SizeOutOfRange,   // "分割大小应大于1KB，且小于10240KB，请重新输入!"
  CountNotNumber,   // "分割份数无效，请全新输入!"
  CountOutOfRange,  // "分割份数应大于1，且小于500，请重新输入!"
  FileTooBig,       // "文件太大(>4GB)!": unreadable, or 4 GiB and more
  PartNotSmaller,   // "分割大小大于文件大小,不能分割!"
};

struct TSplitRequest {
  std::string sourceFile;    // as typed or picked; trimmed by the checks
  std::string outputFolder;  // as typed or picked; trimmed by the checks
  TSplitMode mode = TSplitMode::BySize;
  std::string sizeText = "500";  // KB, not trimmed
  std::string countText = "3";   // parts, not trimmed
};

struct TSplitPlan {
  std::optional<TSplitRefusal> refusal;  // empty when every check passed
  std::int64_t partSize = 0;             // bytes per part, valid when not refused
};

// Strict 32-bit integer: leading blanks allowed, trailing not, empty refused.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// The message a refusal shows.
const char* SplitRefusalMessage(TSplitRefusal refusal);

// Runs the checks in order, stopping at the first that refuses.
TSplitPlan PlanSplit(const TSplitRequest& request);

// Only the checks of the size or count text of the chosen mode (the other text is never
// looked at; the paths are not used): for options chosen before the files are known.
std::optional<TSplitRefusal> CheckSplitOption(const TSplitRequest& request);

// The checks from the option on, for a source of fileSize bytes (-1 when it cannot be
// read): the part size for that file, or FileTooBig or PartNotSmaller. The paths are not
// used.
TSplitPlan PlanPartSize(const TSplitRequest& request, std::int64_t fileSize);
