#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "TempDir.h"

TEST(Cli, HelpListsEveryCommand) {
  const CliResult result = RunCli({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* command : {"split", "chapters", "chapter-split", "merge", "convert", "detect",
                              "replace", "add", "batch"}) {
    EXPECT_NE(result.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

TEST(Cli, VersionAndUsageErrors) {
  EXPECT_EQ(RunCli({"--version"}).out, "qinghe-cli 2.0.0\n");
  EXPECT_EQ(RunCli({}).exitCode, 2);
  const CliResult unknown = RunCli({"frobnicate"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("frobnicate"), std::string::npos);
}

// Every command parses its arguments alike: an unknown option, a missing value or an extra
// operand is a usage error (exit 2) in Chinese that names the argument.
TEST(Cli, UsageErrorsNameTheArgument) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"split", "--pieces", "3", "a", "b"}, "split：未知选项 “--pieces”"},
      {{"split", "a", "b", "-x"}, "split：未知选项 “-x”"},
      {{"split", "a", "b", "--size"}, "split：选项 --size 缺少值"},
      {{"split", "a", "b", "c"}, "split：多余的参数 “c”"},
      {{"split", "a"}, "split：缺少 FILE 和 OUTDIR"},
      {{"batch", "--count=3", "--bogus=1", "o", "a"}, "batch：未知选项 “--bogus”"},
      {{"merge", "--frob", "o", "a", "b"}, "merge：未知选项 “--frob”"},
      {{"merge", "--help=yes"}, "merge：未知选项 “--help”"},
      {{"convert", "-q", "a", "b"}, "convert：未知选项 “-q”"},
      {{"convert", "a", "b", "c"}, "convert：多余的参数 “c”"},
      {{"chapters", "--all", "a"}, "chapters：未知选项 “--all”"},
      {{"chapter-split", "a"}, "chapter-split：缺少 FILE 和 OUTDIR"},
      {{"replace", "--find", "x", "--with", "y", "a"}, "replace：未知选项 “--with”"},
      {{"replace", "a", "--find"}, "replace：选项 --find 缺少值"},
      {{"replace", "--find", "x"}, "replace：缺少 FILE"},
      {{"add", "-z", "a"}, "add：未知选项 “-z”"},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.said;
    EXPECT_EQ(result.err, "qinghe-cli: " + c.said + "\n请用 qinghe-cli --help 查看用法。\n");
    EXPECT_EQ(result.out, "");
  }
}

// Paths are taken exactly as given: blanks stay, and after "--" a name may begin with "-".
TEST(Cli, PathsAreTakenAsTheyStand) {
  TempDir dir;
  const std::string blank = dir.Write(" a.txt", "A").string();
  dir.Write("-b.txt", "B");
  const std::string out = (dir / "out.txt ").string();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());  // the command runs here too
  const CliResult result = RunCli({"merge", "--", out, blank, "-b.txt"});
  std::filesystem::current_path(before);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(out), "AB");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}
