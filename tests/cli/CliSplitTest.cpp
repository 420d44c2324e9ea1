/*
 * Runs the split command through RunCli. It takes a source file, an output folder, and either
 * --size in KB or --count of parts. Each refusal must exit with 1, print the split dialog's
 * message on stderr and write no part. Usage errors exit with 2 and point to --help. Successful
 * runs name the parts after the source with a two-digit number. The file also covers a part that
 * cannot be written and a part that would overwrite its own source.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "Messages.h"
#include "TempDir.h"

namespace fs = std::filesystem;

TEST(CliSplit, RefusesWithTheMessagesOfTheSplitDialog) {
  TempDir dir;
  fs::create_directory(dir / "out");
  // The file is 10 KB, so the default size of 500 KB is larger than the file and is refused.
  const std::string file = dir.Write("novel.txt", std::string(10 * 1024, 'a')).string();
  const std::string out = (dir / "out").string();
  const std::string tiny = dir.Write("tiny.txt", std::string(2048, 'a')).string();
  const std::string empty = dir.Write("empty.txt", "").string();
  // message is all of stderr except its final line break.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"split", (dir / "missing.txt").string(), out},
       "请先选择需要分割的文件!\n" + (dir / "missing.txt").string()},
      {{"split", file, (dir / "missing").string()},
       "输出的文件夹不存在!\n" + (dir / "missing").string()},
      {{"split", " " + file, out}, "请先选择需要分割的文件!\n " + file},  // never trimmed
      {{"split", "/dev/null", out}, "无法读取文件：/dev/null\n不是普通文件"},
      {{"split", file, out, "--size", "abc"}, "分割大小无效，请重新输入!"},
      {{"split", file, out, "--size", "5 "}, "分割大小无效，请重新输入!"},
      {{"split", file, out, "--size", "1"}, "分割大小应大于1KB，且小于10240KB，请重新输入!"},
      {{"split", file, out, "--size", "10240"}, "分割大小应大于1KB，且小于10240KB，请重新输入!"},
      {{"split", file, out, "--count", ""}, "分割份数无效，请全新输入!"},
      {{"split", file, out, "--count", "1"}, "分割份数应大于1，且小于500，请重新输入!"},
      {{"split", file, out, "--count=500"}, "分割份数应大于1，且小于500，请重新输入!"},
      {{"split", file, out}, "分割大小大于文件大小,不能分割!"},  // 500 KB by default
      {{"split", tiny, out, "--size", "2"}, "分割大小大于文件大小,不能分割!"},
      {{"split", empty, out, "--count", "2"}, "分割大小大于文件大小,不能分割!"},
  };
  // Each refusal must exit with 1, print exactly its message and leave stdout empty.
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, 1) << c.message;
    EXPECT_EQ(result.err, c.message + "\n");
    EXPECT_EQ(result.out, "");
  }
  // No refused case wrote anything into out.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(CliSplit, CutsBySizeOrByCount) {
  TempDir dir;
  fs::create_directory(dir / "out");
  // This is 5000 bytes plus two more, 5002 in all. With --size 2 the parts are 2048, 2048 and 906
  // bytes, so the third part holds the last 904 a's and the two trailing bytes together.
  const std::string file = dir.Write("novel.txt", std::string(5000, 'a') + "\xB5\xDA").string();

  CliResult result = RunCli({"split", file, (dir / "out").string(), "--size", "2"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "分割文件成功!\n");
  EXPECT_EQ(ReadBytes(dir / "out" / "novel03.txt"), std::string(5000 - 4096, 'a') + "\xB5\xDA");

  // 10 bytes in 4 parts: 2.5 rounds to 2, plus 2, so parts of 4, 4 and 2 bytes.
  const std::string ten = dir.Write("ten.txt", "0123456789").string();
  // The options may come before the two positional arguments.
  result = RunCli({"split", "--count", "4", ten, (dir / "out").string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadBytes(dir / "out" / "ten01.txt"), "0123");
  EXPECT_EQ(ReadBytes(dir / "out" / "ten03.txt"), "89");
  // The rounded part size of 4 gives only three parts here, although four were asked for.
  EXPECT_FALSE(fs::exists(dir / "out" / "ten04.txt"));
}

TEST(CliSplit, ReportsAPartThatCannotBeWritten) {
  TempDir dir;
  // Writing the second part fails because a folder already stands where it would go, so the first
  // part is written before the failure.
  fs::create_directories(dir / "out" / "a02.txt");  // a folder where the second part goes
  const std::string file = dir.Write("a.txt", std::string(5000, 'a')).string();
  const CliResult result = RunCli({"split", file, (dir / "out").string(), "--size", "2"});
  EXPECT_EQ(result.exitCode, 1);
  // rfind from position 0 checks that stderr starts with the failure message. The name of the part
  // follows it.
  EXPECT_EQ(result.err.rfind("分割文件失败!\n", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("a02.txt"), std::string::npos);
}

TEST(CliSplit, UsageErrors) {
  TempDir dir;
  const std::string file = dir.Write("a.txt", std::string(5000, 'a')).string();
  // Each case is a usage error: too few or too many positional arguments, both modes at once, an
  // option without its value, or an unknown option.
  const std::vector<std::string> cases[] = {
      {"split"},
      {"split", file},
      {"split", file, dir.path().string(), "extra"},
      {"split", file, dir.path().string(), "--size", "2", "--count", "3"},
      {"split", file, dir.path().string(), "--size"},
      {"split", file, dir.path().string(), "--pieces", "3"},
  };
  for (const auto& args : cases) {
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(args);
    EXPECT_NE(result.err.find("--help"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "a.txt"));
  // dir still holds only a.txt, so no usage error wrote a part into it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A refused or failed source is named with its reason; a part that would overwrite the
// source is refused before anything is written.
TEST(CliSplit, NamesTheFileAndTheReason) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const std::string file = dir.Write("n.txt", std::string(5000, 'n')).string();
  // The link out/n02.txt leads back to the source, so writing the second of three parts would
  // overwrite it.
  fs::create_symlink("../n.txt", dir / "out" / "n02.txt");
  CliResult result = RunCli({"split", file, (dir / "out").string(), "--count", "3"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "分割文件失败!\n分割后的文件会覆盖原文件，不能分割：" +
                            (dir / "out").string() + "/n02.txt\n");
  // The check comes before any part is written, so the source is unchanged.
  EXPECT_EQ(ReadBytes(file), std::string(5000, 'n'));

  // The two leading bytes make the file be taken as UTF-16. Split refuses it with
  // kUtf16ConvertFirst followed by the path.
  const std::string wide = dir.Write("w.txt", "\xFF\xFE" + std::string(5000, 'w')).string();
  result = RunCli({"split", wide, (dir / "out").string(), "--size", "2"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "分割文件失败!\n" + std::string(qinghe::messages::kUtf16ConvertFirst) +
                            "\n" + wide + "\n");
}
