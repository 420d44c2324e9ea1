// qinghe-cli chapters FILE and chapter-split FILE OUTDIR: the chapter list and the chapter
// split, with the checks and messages of the chapter dialog.
#include <filesystem>
#include <string>

#include "Arguments.h"
#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "CodePage.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"

namespace qinghe::cli {

int RunChapters(int argc, char** argv) {
  const Arguments arguments =
      ParseArguments(argc, argv, {}, "用法：qinghe-cli chapters FILE\n列出 FILE 的章节标题。");
  if (arguments.exit) return *arguments.exit;
  if (arguments.operands.size() != 1)
    return OperandError("chapters", arguments.operands, 1, "FILE");
  const ChapterTitles chapters = ListChapters(arguments.operands[0]);
  if (!chapters.status.ok()) return Refuse(chapters.status.Message());
  if (chapters.titles.empty()) return Refuse(messages::kNoChapters);
  for (std::size_t i = 0; i < chapters.titles.size(); ++i) {
    Say(std::to_string(i + 1) + '\t' + cp936::ToUtf8(chapters.titles[i]));
  }
  return kDone;
}

int RunChapterSplit(int argc, char** argv) {
  const Arguments arguments = ParseArguments(
      argc, argv, {},
      "用法：qinghe-cli chapter-split FILE OUTDIR\n按章节把 FILE 分割到目录 OUTDIR。");
  if (arguments.exit) return *arguments.exit;
  const auto& operands = arguments.operands;
  if (operands.size() != 2) return OperandError("chapter-split", operands, 2, "FILE 和 OUTDIR");
  const ChapterSplit split = SplitIntoChapters(operands[0], operands[1]);
  if (!split.status.ok()) return Refuse(split.status.Message());
  Say(messages::kChaptersDone);
  Say("共写出 " + std::to_string(split.filesWritten) + " 个文件。");
  return kDone;
}

}  // namespace qinghe::cli
