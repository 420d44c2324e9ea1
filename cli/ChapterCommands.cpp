// qinghe-cli chapters FILE, chapter-split FILE OUTDIR and rules: the chapter list, the chapter
// split and the heading rules, with the checks and messages of the chapter dialog.
#include <getopt.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ChapterRules.h"
#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "TerminalProgress.h"

namespace qinghe::cli {
namespace {

// Appended to the help of both chapters and chapter-split, so the two commands describe the same
// rule options.
constexpr char kRuleOptions[] =
    "  --rule NAME      按预设规则找章节（默认 default，qinghe-cli rules 列出全部）\n"
    "  --pattern REGEX  按自己写的规则找章节（PCRE2 语法，逐行匹配）";

// The heading rule chosen on the command line; the pattern text lives in argv.
struct RuleChoice {
  // Used when neither --rule nor --pattern is given.
  HeadingRule rule = DefaultRule();
  std::optional<int> exit;  // the command is over already: --help or a usage error
};

// Reads --rule, --pattern and --help, leaving optind at the first operand.
RuleChoice ParseRuleOptions(int argc, char** argv, const std::string& help) {
  // Only long options are declared. The optstring ":" names no short options, and its leading
  // colon makes getopt_long return ':' for a missing value instead of '?'.
  static const option kOptions[] = {{"rule", required_argument, nullptr, 'r'},
                                    {"pattern", required_argument, nullptr, 'p'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  RuleChoice choice;
  const char* name = nullptr;
  const char* pattern = nullptr;
  // optind 0 makes GNU getopt reinitialise its internal state, which carries over between calls.
  // opterr 0 silences getopt's own messages, so only the Chinese ones below appear.
  optind = 0;
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'r': name = optarg; break;
      case 'p': pattern = optarg; break;
      case 'h':
        Say(help);
        choice.exit = kDone;
        return choice;
      case ':':
        choice.exit = UsageError("选项 " + std::string(argv[optind - 1]) + " 缺少参数");
        return choice;
      // For a short option such as -x, optopt holds its letter and the message shows just -x. For
      // an unknown long option optopt is 0, so the whole argument is shown.
      default: {
        std::string given = argv[optind - 1];
        if (optopt) given.assign({'-', static_cast<char>(optopt)});
        choice.exit = UsageError(std::string(argv[0]) + " 的选项无效：" + given);
        return choice;
      }
    }
  }
  // Repeating --rule or --pattern keeps the last value given; only mixing the two is refused.
  if (name && pattern) {
    choice.exit = UsageError("--rule 与 --pattern 只能选一个");
  } else if (name) {
    if (const HeadingRule* preset = FindPresetRule(name)) {
      choice.rule = *preset;
    } else {
      choice.exit = UsageError("没有这个章节规则：" + std::string(name) +
                               "（qinghe-cli rules 列出全部规则）");
    }
  } else if (pattern) {
    choice.rule = CustomRule(pattern);
  }
  return choice;
}

}  // namespace

int RunChapters(int argc, char** argv) {
  const std::string help = std::string(
                               "用法：qinghe-cli chapters FILE [--rule NAME | --pattern REGEX]\n"
                               "列出 FILE 的章节标题：每行一个，序号、TAB、标题（UTF-8）。\n") +
                           kRuleOptions;
  const RuleChoice choice = ParseRuleOptions(argc, argv, help);
  if (choice.exit) return *choice.exit;
  // GNU getopt_long moves operands behind the options, so FILE may come before or after them.
  if (argc - optind != 1) return UsageError("chapters 需要一个参数 FILE");
  ChapterList list;
  {
    TerminalProgress progress("查找章节");
    list = FindChapters(argv[optind], choice.rule, progress.Fn());
  }
  if (!list.status.ok()) return Refuse(list.status.Message());
  if (list.headings.empty()) return Refuse(messages::kNoChapters);
  // Numbering starts at 1, and each heading is converted from the encoding found in the file to
  // UTF-8.
  for (std::size_t i = 0; i < list.headings.size(); ++i) {
    Say(std::to_string(i + 1) + '\t' + HeadingToUtf8(list.headings[i].text, list.encoding));
  }
  return kDone;
}

int RunChapterSplit(int argc, char** argv) {
  const std::string help =
      std::string(
          "用法：qinghe-cli chapter-split FILE OUTDIR [--rule NAME | --pattern REGEX]\n"
          "把 FILE 按章节分割到已有的目录 OUTDIR：每章一个文件，文件名为序号加章节标题。\n") +
      kRuleOptions;
  const RuleChoice choice = ParseRuleOptions(argc, argv, help);
  if (choice.exit) return *choice.exit;
  // After the options, argv[optind] is FILE and argv[optind + 1] is OUTDIR.
  if (argc - optind != 2) return UsageError("chapter-split 需要 FILE 和 OUTDIR 两个参数");
  ChapterSplit split;
  {
    TerminalProgress progress("分割");
    split = SplitIntoChapters(argv[optind], argv[optind + 1], choice.rule, progress.Fn());
  }
  if (!split.status.ok()) return Refuse(split.status.Message());
  Say(messages::kChaptersDone);
  Say("共写出 " + std::to_string(split.filesWritten) + " 个文件。");
  return kDone;
}

int RunRules(int argc, char** argv) {
  // rules takes no options, so it skips ParseRuleOptions. Only a lone --help shows the help; any
  // other argument is refused, naming the first one.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    Say("用法：qinghe-cli rules\n列出预设的章节规则：每行一个，名称、TAB、示例标题、TAB、说明。");
    return kDone;
  }
  if (argc > 1) return UsageError("rules 不需要参数：" + std::string(argv[1]));
  for (const HeadingRule& rule : PresetRules()) {
    // Each line has three tab-separated fields: the rule's name, then its example heading, then
    // its title.
    Say(std::string(rule.name) + '\t' + std::string(rule.example) + '\t' + std::string(rule.title));
  }
  return kDone;
}

}  // namespace qinghe::cli
