/*
 * Runs the replace and add commands of the command-line tool as a child process through RunCli and
 * checks the exit code, both output streams and the bytes left in each file. Refusals exit with 1
 * and the dialog's message, and usage errors exit with 2; in the shown cases neither changes a
 * file. Successful edits write CRLF line ends and convert the typed UTF-8 text into each file's
 * own encoding. A file that cannot be written ends the run: files before it keep their edits and
 * files after it are left alone.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

TEST(CliEdit, RefusesAsTheDialogsDo) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "a").string();
  // One refused run: the arguments, the expected exit code and the expected stderr. An empty err
  // leaves stderr unchecked, as in the two usage errors that exit with 2.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"replace", "--find", "a"}, 1, "请先添加文件！\n"},
      {{"replace", "--find", " \t ", a}, 1, "原字符不能为空，请重新输入！\n"},
      {{"replace", a}, 1, "原字符不能为空，请重新输入！\n"},
      {{"add", "--start", "S"}, 1, "请先添加文件！\n"},
      {{"replace", "--find"}, 2, ""},
      {{"add", "--bogus", a}, 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    // The last argument is printed so a failing case can be told apart.
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back();
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(result.out, "");
  }
  // No case wrote to a, not even the ones that named it.
  EXPECT_EQ(ReadBytes(a), "a");
}

TEST(CliEdit, ReplacesInEveryFileSkippingMissingOnes) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "xABCx abc\n\xD2\xBB").string();  // 一
  const auto b = dir.Write("b.txt", "Abc").string();
  // Blanks around both the find text and the replacement are dropped, and matching ignores case,
  // so ABC and Abc are both hit. The missing gone.txt is skipped without failing the run. Every
  // line end becomes CRLF, and a CRLF is added after the last line.
  const CliResult result = RunCli(
      {"replace", "--find", " abc ", "--replace-with", "一 ", a, (dir / "gone.txt").string(), b});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "替换字符成功！\n");
  EXPECT_EQ(ReadBytes(a), "x\xD2\xBBx \xD2\xBB\r\n\xD2\xBB\r\n");
  EXPECT_EQ(ReadBytes(b), "\xD2\xBB\r\n");
}

TEST(CliEdit, AddsLinesAroundEveryFile) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "x").string();
  const auto b = dir.Write("b.txt", "").string();
  // A line break typed inside --start makes two lines, and the trailing break of --end adds no
  // empty line. The empty file b still gets both texts.
  const CliResult result = RunCli({"add", "--start", "S1\nS2", "--end", "结尾\n", a, b});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "添加字符成功！\n");
  EXPECT_EQ(ReadBytes(a), "S1\r\nS2\r\nx\r\n\xBD\xE1\xCE\xB2");
  EXPECT_EQ(ReadBytes(b), "S1\r\nS2\r\n\xBD\xE1\xCE\xB2");
}

// Texts are taken as UTF-8 and written in each file's own encoding.
TEST(CliEdit, WritesTextsInEachFilesEncoding) {
  TempDir dir;
  const auto gbk = dir.Write("gbk.txt", "\xB5\xDA\xD2\xBB\xD5\xC2 Tom").string();  // 第一章 Tom
  const auto utf8 = dir.Write("utf8.txt", "\xEF\xBB\xBF第一章 Tom").string();
  CliResult result = RunCli({"replace", "--find", "tom", "--replace-with", "湯姆", gbk, utf8});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");  // no progress line when stderr is no terminal
  EXPECT_EQ(ReadBytes(gbk), "\xB5\xDA\xD2\xBB\xD5\xC2 \x9C\xAB\xC4\xB7\r\n");
  EXPECT_EQ(ReadBytes(utf8), "\xEF\xBB\xBF第一章 湯姆\r\n");

  // The emoji has no GBK form, so the whole run is refused before writing. utf8.txt comes first
  // and could hold the emoji, but it is left unchanged too.
  result = RunCli({"add", "--end", "完😀", utf8, gbk});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "“😀”无法用 GBK 编码表示，未修改任何文件。\n");
  EXPECT_EQ(ReadBytes(utf8), "\xEF\xBB\xBF第一章 湯姆\r\n");
}

TEST(CliEdit, StopsAtFileThatCannotBeWritten) {
  TempDir dir;
  // b is already larger than the 1000-byte limit set below, so writing it fails, while a and c
  // stay under it.
  const std::string big(4096, 'a');
  const auto a = dir.Write("a.txt", "a").string();
  const auto b = dir.Write("b.txt", big).string();
  const auto c = dir.Write("c.txt", "a").string();
  CliResult result;
  {
    FileSizeLimit limit(1000);  // inherited by the command
    result = RunCli({"add", "--end", "E", a, b, c});
  }
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find(b), std::string::npos);
  EXPECT_EQ(result.out, "");
  // a comes before b and was edited, c comes after b and was never reached, and b keeps its bytes.
  EXPECT_EQ(ReadBytes(a), "a\r\nE");
  EXPECT_EQ(ReadBytes(b), big);
  EXPECT_EQ(ReadBytes(c), "a");
}
