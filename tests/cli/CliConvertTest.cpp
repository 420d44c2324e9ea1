#include <gtest/gtest.h>

#include "CliRun.h"
#include "TempDir.h"

using namespace std::string_literals;

TEST(CliConvert, ConvertsToGbkAndInPlace) {
  TempDir dir;
  const auto utf16 = dir.Write("a.txt", "\xFF\xFE\x2C\x7B\n\0b\0"s);
  const CliResult result = RunCli({"convert", utf16.string(), (dir / "b.txt").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "转换成功!\n");
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "\xB5\xDA\r\nb\r\n");

  const auto utf8 = dir.Write("c.txt", "\xEF\xBB\xBF第\na");
  EXPECT_EQ(RunCli({"convert", utf8.string(), utf8.string()}).exitCode, 0);
  EXPECT_EQ(ReadBytes(utf8), "\xB5\xDA\r\na\r\n");
}

TEST(CliConvert, RefusesWithoutWriting) {
  TempDir dir;
  const std::string target = (dir / "out.txt").string();
  const CliResult missing = RunCli({"convert", (dir / "none.txt").string(), target});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "要转换的文件不存在，请重新选择!\n");
  EXPECT_EQ(RunCli({"convert", dir.path().string(), target}).exitCode, 1);  // a folder

  const std::string malformed = "\xEF\xBB\xBF第一\xE7\xAB";  // cut off at the end
  const auto source = dir.Write("bad.txt", malformed);
  const CliResult refused = RunCli({"convert", source.string(), source.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "文件编码有误，无法转换!\n");
  EXPECT_EQ(ReadBytes(source), malformed);
  EXPECT_FALSE(std::filesystem::exists(target));

  const auto good = dir.Write("good.txt", "a");
  const CliResult unwritable = RunCli({"convert", good.string(), (dir / "no/out.txt").string()});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("无法写入文件"), std::string::npos) << unwritable.err;
}

TEST(CliConvert, UsageErrors) {
  EXPECT_EQ(RunCli({"convert", "a.txt"}).exitCode, 2);
  EXPECT_EQ(RunCli({"convert", "a", "b", "c"}).exitCode, 2);
  EXPECT_EQ(RunCli({"convert", "--bogus", "a", "b"}).exitCode, 2);
  EXPECT_EQ(RunCli({"convert", "--help"}).exitCode, 0);
}
