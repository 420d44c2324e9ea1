/*
 * Runs the merge command through RunCli. The first path is the output, and the remaining paths are
 * joined into it byte for byte in the order given. Fewer than two inputs are refused with exit 1
 * and bad options give exit 2. A missing input fails with its path on stderr and leaves an earlier
 * output unchanged.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TempDir.h"

TEST(CliMerge, RefusesTooFewFiles) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "A").string();
  const auto out = (dir / "out.txt").string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"merge", out}, 1, "没有需要合并的文件，请先选择！\n"},
      {{"merge", out, a}, 1, "需要合并的文件数量应大于1，请继续选择文件！\n"},
      {{"merge"}, 2, ""},
      {{"merge", "--bogus", out, a, a}, 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args.size();
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(result.out, "");
  }
  // No refused case created the output file.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliMerge, JoinsInOrderOrNamesTheFileThatFailed) {
  TempDir dir;
  const auto a = dir.Write("甲.txt", "A\r\n").string();
  const auto b = dir.Write("b.txt",
                           "\xEF\xBB\xBF"
                           "B")
                     .string();
  const auto out = (dir / "out.txt").string();

  // b is given twice, and its leading bytes are copied again each time it repeats, so the inputs
  // are not re-encoded.
  const CliResult done = RunCli({"merge", out, b, a, b});
  EXPECT_EQ(done.exitCode, 0);
  EXPECT_EQ(done.out, "恭喜，文件合并成功！\n");
  EXPECT_EQ(ReadBytes(out),
            "\xEF\xBB\xBF"
            "BA\r\n\xEF\xBB\xBF"
            "B");

  const auto gone = (dir / "gone.txt").string();
  // gone.txt does not exist, so the merge must fail and name it.
  const CliResult failed = RunCli({"merge", out, a, gone});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find(gone), std::string::npos);
  // The failed merge left the output from the previous run as it was.
  EXPECT_EQ(ReadBytes(out),
            "\xEF\xBB\xBF"
            "BA\r\n\xEF\xBB\xBF"
            "B");
}
