/*
 * Lists or slices the chapters of a novel file. Both commands map the file, scan it with
 * ScanChapterHeadings and refuse with the same message when no heading is found. chapters prints
 * each heading with its number, converting the cp936 heading text to UTF-8. chapter-split checks
 * the output folder before mapping the file, then hands the content and headings to SliceChapters
 * and reports how many files it wrote.
 */
#include <getopt.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "Cli.h"
#include "CodePage.h"
#include "MappedFile.h"

namespace cli {
namespace {

// The one refusal both commands give when the scan finds no heading.
constexpr std::string_view kNoChapters = "此小说文件不能按章节分割!";

// True when, after GNU-style parsing ("--" ends the options; there are none), exactly count
// arguments remain from argv[optind].
bool Positionals(int argc, char** argv, int count) {
  static const option kNone[] = {{nullptr, 0, nullptr, 0}};
  // An argument such as "-x" or "--x" makes getopt_long return a code other than -1, which counts
  // as wrong usage; a lone "--" is consumed, so "chapters -- -a.txt" leaves one operand.
  if (getopt_long(argc, argv, "", kNone, nullptr) != -1) return false;
  return argc - optind == count;
}

}  // namespace

int RunChapters(int argc, char** argv) {
  if (!Positionals(argc, argv, 1)) return UsageError("用法：qinghe-cli chapters FILE");
  qinghe::MappedFile novel;
  if (const auto failure = novel.Open(argv[optind])) return Refuse(failure->Message());
  const auto headings = qinghe::ScanChapterHeadings(novel.content());
  if (headings.empty()) return Refuse(kNoChapters);
  std::string line;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    // Numbering starts at 1 and the text is converted from cp936, giving lines like "3", TAB, then
    // the heading in UTF-8.
    line = std::to_string(i + 1) + '\t' + qinghe::cp936::ToUtf8(headings[i].text);
    Say(line);
  }
  return kDone;
}

int RunChapterSplit(int argc, char** argv) {
  if (!Positionals(argc, argv, 2)) return UsageError("用法：qinghe-cli chapter-split FILE OUTDIR");
  const std::filesystem::path novel = argv[optind];
  const std::filesystem::path folder = argv[optind + 1];
  std::error_code error;
  // The error_code overload does not throw; a folder it cannot inspect counts as missing, and the
  // novel is never mapped.
  if (!std::filesystem::is_directory(folder, error)) return Refuse("输出的文件夹不存在!");
  qinghe::MappedFile mapped;
  if (const auto failure = mapped.Open(novel)) return Refuse(failure->Message());
  const auto headings = qinghe::ScanChapterHeadings(mapped.content());
  if (headings.empty()) return Refuse(kNoChapters);
  const qinghe::ChapterCut cut = qinghe::SliceChapters(mapped.content(), headings, folder, novel);
  // When Done is false, the slicer's Problem text becomes the refusal and the exit code is
  // kFailed.
  if (!cut.Done()) return Refuse(cut.Problem());
  Say("恭喜，小说文件分割完成！");
  Say("共写出 " + std::to_string(cut.filesWritten) + " 个文件。");
  return kDone;
}

}  // namespace cli
