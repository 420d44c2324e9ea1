// The heading rules on the command line: rules, --rule, --pattern, and the novels the chapter
// commands refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChapterRules.h"
#include "CliRun.h"
#include "CodePage.h"
#include "Messages.h"
#include "TempDir.h"

namespace {

// Novels are written as code page 936 bytes, while the expected output is UTF-8, so the commands
// convert headings back for printing.
std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

}  // namespace

TEST(CliChapterRules, RulesListsEveryPresetWithAnExample) {
  const CliResult rules = RunCli({"rules"});
  EXPECT_EQ(rules.exitCode, 0) << rules.err;
  std::string expected;
  // The expected output is built from PresetRules itself, one tab-separated line of name, example
  // and title per rule, so it follows any change to the presets.
  for (const qinghe::HeadingRule& rule : qinghe::PresetRules()) {
    expected += std::string(rule.name) + '\t' + std::string(rule.example) + '\t' +
                std::string(rule.title) + '\n';
  }
  EXPECT_EQ(rules.out, expected);
  // The first preset is also pinned: default, with its example.
  EXPECT_TRUE(rules.out.starts_with("default\t第一章 爱恨情仇\t"));
  EXPECT_NE(RunCli({"--help"}).out.find("  rules "), std::string::npos);
  // An extra argument to rules is a usage error.
  EXPECT_EQ(RunCli({"rules", "extra"}).exitCode, 2);
}

TEST(CliChapterRules, RuleOrPatternChoosesTheHeadings) {
  TempDir dir;
  // The novel mixes 回 and 章 headings: the default rule finds only 第三章, hui finds the two 回 lines,
  // zhang-jie finds all three, and the pattern matches the 回 lines; the single "." matching 一 or 二
  // shows that patterns match whole characters.
  const std::string novel =
      Gbk("书名\r\n第一回 开始\r\n甲\r\n第二回：重逢\r\n乙\r\n第三章 插曲\r\n丙\r\n");
  const std::string file = dir.Write("novel.txt", novel).string();
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"chapters", file}, "1\t第三章 插曲\n"},
      {{"chapters", file, "--rule", "hui"}, "1\t第一回 开始\n2\t第二回：重逢\n"},
      {{"chapters", "--rule=zhang-jie", file}, "1\t第一回 开始\n2\t第二回：重逢\n3\t第三章 插曲\n"},
      {{"chapters", file, "--pattern", "^第.回"}, "1\t第一回 开始\n2\t第二回：重逢\n"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.out) << c.args.back();
  }

  std::filesystem::create_directory(dir / "out");
  // With hui the text before the first heading goes to 0前言.txt, 第三章 stays inside the second
  // chapter's file, and the three files joined give back the novel byte for byte.
  const CliResult split = RunCli({"chapter-split", file, (dir / "out").string(), "--rule", "hui"});
  EXPECT_EQ(split.exitCode, 0) << split.err;
  EXPECT_EQ(split.out, "恭喜，小说文件分割完成！\n共写出 3 个文件。\n");
  EXPECT_EQ(ReadBytes(dir / "out" / "0前言.txt") + ReadBytes(dir / "out" / "1第一回 开始.txt") +
                ReadBytes(dir / "out" / "2第二回：重逢.txt"),
            novel);
}

TEST(CliChapterRules, RefusalsAndUsageErrors) {
  TempDir dir;
  const std::string novel = dir.Write("novel.txt", Gbk("第一章 甲\r\n")).string();
  // The file starts with the UTF-16 little-endian byte-order mark, which chapter-split refuses
  // with kUtf16ConvertFirst.
  const std::string utf16 = dir.Write("utf16.txt", std::string("\xFF\xFE\x2C\x7B\0\0", 6)).string();
  const std::string fifo = (dir / "fifo").string();
  // A named pipe lets the refusal of a file that is not a regular file be tested on something
  // other than a device.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;  // a part of it
  } cases[] = {
      {{"chapters", novel, "--rule", "nonesuch"}, 2, "没有这个章节规则：nonesuch"},
      {{"chapters", novel, "--rule", "hui", "--pattern", "^第"},
       2,
       "--rule 与 --pattern 只能选一个"},
      {{"chapters", novel, "--rule"}, 2, "选项 --rule 缺少参数"},
      {{"chapters", novel, "--frobnicate"}, 2, "选项无效：--frobnicate"},
      {{"chapter-split", novel, "-x", dir.path().string()}, 2, "选项无效：-x"},
      {{"chapters", novel, "--pattern", "第("}, 1, "规则无效：missing closing parenthesis"},
      {{"chapters", "/dev/zero"}, 1, "无法读取文件：/dev/zero\n不是普通文件"},
      {{"chapters", fifo}, 1, "无法读取文件：" + fifo + "\n不是普通文件"},
      {{"chapter-split", utf16, dir.path().string()}, 1, qinghe::messages::kUtf16ConvertFirst},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // --help after a command prints that command's options and exits 0.
  const CliResult help = RunCli({"chapter-split", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--rule NAME"), std::string::npos);
}

// A heading holding a lead byte that "/" follows still gets its file.
TEST(CliChapterRules, HeadingWithALeadByteBeforeASlash) {
  TempDir dir;
  // The expected name shows the lead byte and the slash after it as one replacement character, so
  // no path separator reaches the file name, and the one file written holds the whole novel.
  const std::string novel =
      "\xB5\xDA"
      "1\xD5\xC2 \x81/x\nbody\n";
  const std::string file = dir.Write("novel.txt", novel).string();
  std::filesystem::create_directory(dir / "out");
  const CliResult split = RunCli({"chapter-split", file, (dir / "out").string()});
  EXPECT_EQ(split.exitCode, 0) << split.err;
  EXPECT_EQ(ReadBytes(dir / "out" / "0第1章 \uFFFDx.txt"), novel);
}
