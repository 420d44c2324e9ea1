// qinghe-cli chapters FILE and chapter-split FILE OUTDIR: the chapter list and the chapter
// split, with the checks and messages of the chapter dialog.
#include <getopt.h>

#include <filesystem>
#include <string>

#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "CodePage.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"

namespace qinghe::cli {
namespace {

// True when, after GNU-style parsing ("--" ends the options; there are none), exactly count
// arguments remain from argv[optind].
bool Positionals(int argc, char** argv, int count) {
  static const option kNone[] = {{nullptr, 0, nullptr, 0}};
  if (getopt_long(argc, argv, "", kNone, nullptr) != -1) return false;
  return argc - optind == count;
}

}  // namespace

int RunChapters(int argc, char** argv) {
  if (!Positionals(argc, argv, 1)) return UsageError("用法：qinghe-cli chapters FILE");
  const ChapterTitles chapters = ListChapters(argv[optind]);
  if (!chapters.status.ok()) return Refuse(chapters.status.Message());
  if (chapters.titles.empty()) return Refuse(messages::kNoChapters);
  for (std::size_t i = 0; i < chapters.titles.size(); ++i) {
    Say(std::to_string(i + 1) + '\t' + cp936::ToUtf8(chapters.titles[i]));
  }
  return kDone;
}

int RunChapterSplit(int argc, char** argv) {
  if (!Positionals(argc, argv, 2)) return UsageError("用法：qinghe-cli chapter-split FILE OUTDIR");
  const ChapterSplit split = SplitIntoChapters(argv[optind], argv[optind + 1]);
  if (!split.status.ok()) return Refuse(split.status.Message());
  Say(messages::kChaptersDone);
  Say("共写出 " + std::to_string(split.filesWritten) + " 个文件。");
  return kDone;
}

}  // namespace qinghe::cli
