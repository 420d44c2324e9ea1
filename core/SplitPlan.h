// The input checks of a size split and the part size they lead to, shared by the split
// dialog, the batch split and the command line so that all of them refuse alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Status.h"

namespace qinghe {

enum class SplitMode { BySize, ByCount };

// Which check refused, in the order the checks run.
enum class SplitRefusal {
  NoSourceFile,      // "请先选择需要分割的文件!"
  NoOutputFolder,    // "输出的文件夹不存在!"
  SizeNotNumber,     // "分割大小无效，请重新输入!"
  SizeOutOfRange,    // "分割大小应大于1KB，且小于10240KB，请重新输入!"
  CountNotNumber,    // "分割份数无效，请全新输入!"
  CountOutOfRange,   // "分割份数应大于1，且小于500，请重新输入!"
  SourceUnreadable,  // no regular file or cannot be read: the reason, naming the file
  FileTooBig,        // "文件太大(>4GB)!": 4 GiB and more
  PartNotSmaller,    // "分割大小大于文件大小,不能分割!"
};

struct SplitRequest {
  std::string sourceFile;    // as picked or given; a path is taken as it stands, never trimmed
  std::string outputFolder;  // as picked or given
  SplitMode mode = SplitMode::BySize;
  std::string sizeText = "500";  // KB, not trimmed
  std::string countText = "3";   // parts, not trimmed
};

struct SplitPlan {
  Status status;                         // a refusal carries the message of its check
  std::optional<SplitRefusal> refusal;   // which check refused: what the user corrects
  std::filesystem::path source, folder;  // once their checks passed
  std::int64_t partSize = 0;             // bytes per part, once every check passed
};

// The checks of the normal split, in order, stopping at the first that refuses.
SplitPlan PlanSplit(const SplitRequest& request);

// The checks of the batch split, made before the files are known: the output folder, then
// the size or count text of the chosen mode (the other text is never looked at).
SplitPlan PlanBatchSplit(const SplitRequest& request);

// The checks from the option on, for a source of fileSize bytes (-1 when it cannot be
// read): the part size for that file, or SourceUnreadable, FileTooBig or PartNotSmaller. The
// paths are not used.
SplitPlan PlanPartSize(const SplitRequest& request, std::int64_t fileSize);

}  // namespace qinghe
