/*
 * Runs the batch command through RunCli in a temporary folder. Bad folders, sizes or counts are
 * refused with exit 1 and usage errors with exit 2, before any file is cut. Each file is cut into
 * a folder under the output folder named after the file, files that fail are listed while the rest
 * are still cut, and files of the same name get numbered folders.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "TempDir.h"

namespace fs = std::filesystem;

TEST(CliBatch, RefusesBeforeCuttingAnything) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const std::string file = dir.Write("novel.txt", std::string(10 * 1024, 'a')).string();
  const std::string out = (dir / "out").string();
  // The file given as the output folder, a missing folder, sizes and counts that are unreadable or
  // out of range, a missing file list, both --size and --count, and an unknown option are each
  // refused. The message is matched as a prefix through rfind(…, 0), so a usage error may be
  // followed by more text.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // the whole of stderr, or its start for a usage error
  } cases[] = {
      {{"batch", (dir / "missing").string(), file},
       1,
       "输出的文件夹不存在!\n" + (dir / "missing").string() + "\n"},
      {{"batch", file, file}, 1, "输出的文件夹不存在!\n" + file + "\n"},
      {{"batch", out, "--size", "abc", file}, 1, "分割大小无效，请重新输入!\n"},
      {{"batch", out, "--size", "10240", file},
       1,
       "分割大小应大于1KB，且小于10240KB，请重新输入!\n"},
      {{"batch", out, "--count", "x", file}, 1, "分割份数无效，请全新输入!\n"},
      {{"batch", out, "--count", "500", file}, 1, "分割份数应大于1，且小于500，请重新输入!\n"},
      {{"batch", out}, 2, "qinghe-cli: batch：缺少 OUTDIR 和至少一个 FILE"},
      {{"batch", out, "--size", "2", "--count", "3", file},
       2,
       "qinghe-cli: batch：--size 与 --count 只能选一个"},
      {{"batch", out, "--parts", "3", file}, 2, "qinghe-cli: batch：未知选项 “--parts”"},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // The output folder is still empty after every case, which shows that no refused run cut
  // anything.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(CliBatch, CutsEachFileIntoItsFolderAndReportsEachFile) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const std::string one = dir.Write("one.txt", std::string(3000, '1')).string();
  const std::string two = dir.Write("two.txt", std::string(10, '2')).string();
  // Cutting 3000 bytes into four parts: the test expects the first three parts to take 752 bytes
  // each, leaving 3000-3*752=744 bytes for the fourth.
  const CliResult result = RunCli({"batch", (dir / "out").string(), "--count", "4", one, two});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "分割文件成功!\n");
  const std::string out = (dir / "out").string();
  // Progress goes to stderr, one line per file with index/total, source and target folder; stdout
  // gets only the closing success line.
  EXPECT_EQ(result.err, "正在分割 1/2：" + one + " → " + out + "/one\n正在分割 2/2：" + two +
                            " → " + out + "/two\n");
  EXPECT_EQ(ReadBytes(dir / "out" / "one" / "one04.txt"), std::string(3000 - 3 * 752, '1'));
  // The ten-byte file is still cut, and its third part holds two bytes.
  EXPECT_EQ(ReadBytes(dir / "out" / "two" / "two03.txt"), "22");
}

TEST(CliBatch, NamesTheFilesThatFailedAndCutsTheOthers) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const std::string small = dir.Write("small.txt", "tiny").string();
  const std::string good = dir.Write("good.txt", std::string(3000, 'g')).string();
  const std::string missing = (dir / "missing.txt").string();
  // The four-byte file is smaller than a 2 KB part and the third file does not exist; both are
  // named under one heading, the good file is still cut, and the run exits 1.
  const CliResult result =
      RunCli({"batch", (dir / "out").string(), "--size", "2", small, good, missing});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("以下文件分割失败：\n分割大小大于文件大小,不能分割：" + small +
                            "\n文件不存在：" + missing + "\n"),
            std::string::npos)
      << result.err;
  // A size of 2 means 2048-byte parts, so the second part of 3000 bytes holds 3000-2048=952.
  EXPECT_EQ(ReadBytes(dir / "out" / "good" / "good02.txt"), std::string(3000 - 2048, 'g'));
}

// Files of the same name go to folders of their own, which the progress lines name.
TEST(CliBatch, FilesOfTheSameNameGetNumberedFolders) {
  TempDir dir;
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "a");
  const std::string first = dir.Write("x.txt", std::string(3000, '1')).string();
  const std::string second = dir.Write("a/x.txt", std::string(3000, '2')).string();
  const std::string out = (dir / "out").string();
  const CliResult result = RunCli({"batch", out, "--size", "2", first, second});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The second x.txt goes to x(2), while the first keeps the plain folder x.
  EXPECT_NE(result.err.find(second + " → " + out + "/x(2)\n"), std::string::npos) << result.err;
  EXPECT_EQ(ReadBytes(dir / "out" / "x" / "x01.txt"), std::string(2048, '1'));
  EXPECT_EQ(ReadBytes(dir / "out" / "x(2)" / "x01.txt"), std::string(2048, '2'));
}
