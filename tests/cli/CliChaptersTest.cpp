/*
 * Runs chapters and chapter-split on small GBK novels in a temporary folder. Listing prints
 * numbered headings; splitting writes files whose concatenation equals the input. Refusals exit 1
 * and usage errors exit 2, both with nothing on stdout, and a split that would write over its own
 * source stops without changing it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "CodePage.h"
#include "TempDir.h"

namespace {

std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

}  // namespace

TEST(CliChapters, ListsHeadingsAndSplits) {
  TempDir dir;
  // The 序 line before the first heading becomes 0前言.txt, and the last chapter has no line break at
  // its end yet still round-trips exactly.
  const std::string novel = Gbk("序\r\n第一章 爱恨情仇\r\n甲\r\n第二章 重逢\r\n乙");
  const std::string file = dir.Write("novel.txt", novel).string();

  const CliResult listed = RunCli({"chapters", file});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out, "1\t第一章 爱恨情仇\n2\t第二章 重逢\n");

  std::filesystem::create_directory(dir / "out");
  const CliResult split = RunCli({"chapter-split", file, (dir / "out").string()});
  EXPECT_EQ(split.exitCode, 0) << split.err;
  EXPECT_EQ(split.out, "恭喜，小说文件分割完成！\n共写出 3 个文件。\n");
  EXPECT_EQ(ReadBytes(dir / "out" / "0前言.txt") + ReadBytes(dir / "out" / "1第一章 爱恨情仇.txt") +
                ReadBytes(dir / "out" / "2第二章 重逢.txt"),
            novel);
}

TEST(CliChapters, Refusals) {
  TempDir dir;
  // 第一回 is not a heading for the default rule, so this file counts as having no chapters.
  const std::string plain = dir.Write("plain.txt", Gbk("第一回 无章节\r\n")).string();
  const std::string novel = dir.Write("novel.txt", Gbk("第一章 甲\r\n")).string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"chapters", plain}, 1, "此小说文件不能按章节分割!\n"},
      {{"chapter-split", plain, dir.path().string()}, 1, "此小说文件不能按章节分割!\n"},
      {{"chapter-split", novel, (dir / "missing").string()}, 1, "输出的文件夹不存在!\n"},
      {{"chapter-split", novel, novel}, 1, "输出的文件夹不存在!\n"},
      {{"chapters", (dir / "missing.txt").string()}, 1, "无法读取文件："},
      {{"chapters"}, 2, ""},
      {{"chapter-split", novel}, 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << ' ' << c.args.size();
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // The cut that would write over the novel stops there.
  const std::string clash = dir.Write("0第一章 甲.txt", Gbk("第一章 甲\r\n")).string();
  const CliResult refused = RunCli({"chapter-split", clash, dir.path().string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(clash), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(clash), Gbk("第一章 甲\r\n"));
}
