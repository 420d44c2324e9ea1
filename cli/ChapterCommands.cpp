// qinghe-cli chapters FILE, chapter-split FILE OUTDIR and rules: the chapter list, the chapter
// split and the heading rules, with the checks and messages of the chapter dialog.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Arguments.h"
#include "ChapterRules.h"
#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "Commands.h"
#include "Messages.h"
#include "Output.h"
#include "TerminalProgress.h"

namespace qinghe::cli {
namespace {

constexpr char kRuleOptions[] =
    "  --rule NAME      按预设规则找章节（默认 default，qinghe-cli rules 列出全部）\n"
    "  --pattern REGEX  按自己写的规则找章节（PCRE2 语法，逐行匹配）";

// The heading rule chosen on the command line, and the operands.
struct RuleChoice {
  const HeadingRule* preset = &DefaultRule();
  std::optional<std::string> pattern;  // a rule of the user's own
  std::vector<std::string> operands;
  std::optional<int> exit;  // the command is over already: --help or a usage error

  // The rule to scan with; it refers to this choice's pattern.
  HeadingRule Rule() const { return pattern ? CustomRule(*pattern) : *preset; }
};

// Reads --rule and --pattern.
RuleChoice ParseRuleOptions(int argc, char** argv, const std::string& help) {
  Arguments arguments = ParseArguments(argc, argv, {{"rule", 0, true}, {"pattern", 0, true}}, help);
  RuleChoice choice;
  choice.exit = arguments.exit;
  if (choice.exit) return choice;
  choice.operands = std::move(arguments.operands);
  const std::optional<std::string> name = arguments.Value("rule");
  choice.pattern = arguments.Value("pattern");
  const std::string command = argv[0];
  if (name && choice.pattern) {
    choice.exit = UsageError(command + "：--rule 与 --pattern 只能选一个");
  } else if (name) {
    choice.preset = FindPresetRule(*name);
    if (!choice.preset) {
      choice.exit = UsageError(command + "：没有这个章节规则 “" + *name +
                               "”（qinghe-cli rules 列出全部规则）");
    }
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
  if (choice.operands.size() != 1) return OperandError("chapters", choice.operands, 1, "FILE");
  ChapterList list;
  {
    TerminalProgress progress("查找章节");
    list = FindChapters(choice.operands[0], choice.Rule(), progress.Fn());
  }
  if (!list.status.ok()) return Refuse(list.status.Message());
  if (list.headings.empty()) return Refuse(messages::kNoChapters);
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
  if (choice.operands.size() != 2) {
    return OperandError("chapter-split", choice.operands, 2, "FILE 和 OUTDIR");
  }
  ChapterSplit split;
  {
    TerminalProgress progress("分割");
    split = SplitIntoChapters(choice.operands[0], choice.operands[1], choice.Rule(), progress.Fn());
  }
  if (!split.status.ok()) return Refuse(split.status.Message());
  Say(messages::kChaptersDone);
  Say("共写出 " + std::to_string(split.filesWritten) + " 个文件。");
  return kDone;
}

int RunRules(int argc, char** argv) {
  const Arguments arguments = ParseArguments(
      argc, argv, {},
      "用法：qinghe-cli rules\n列出预设的章节规则：每行一个，名称、TAB、示例标题、TAB、说明。");
  if (arguments.exit) return *arguments.exit;
  if (!arguments.operands.empty()) return OperandError("rules", arguments.operands, 0, "");
  for (const HeadingRule& rule : PresetRules()) {
    Say(std::string(rule.name) + '\t' + std::string(rule.example) + '\t' + std::string(rule.title));
  }
  return kDone;
}

}  // namespace qinghe::cli
