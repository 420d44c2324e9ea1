/*
 * Runs convert and detect. convert rewrites a file in another encoding, GBK unless --to says
 * otherwise, with CRLF line ends and a closing line break, in place when source and target are the
 * same; without --from it detects the source encoding. Refusals exit 1 and write nothing; usage
 * errors exit 2 and name the argument. detect prints each path with its encoding, reports
 * unreadable files on stderr and exits 1 when any failed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CliRun.h"
#include "TempDir.h"

using namespace std::string_literals;

TEST(CliConvert, ConvertsToGbkAndInPlace) {
  TempDir dir;
  // UTF-16 little-endian with its byte-order mark and LF line ends; the output drops the mark,
  // uses CRLF, and ends with a line break the input lacked.
  const auto utf16 = dir.Write("a.txt", "\xFF\xFE\x2C\x7B\n\0b\0"s);
  const CliResult result = RunCli({"convert", utf16.string(), (dir / "b.txt").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "转换成功!\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "\xB5\xDA\r\nb\r\n");

  // UTF-8 with its byte-order mark, converted in place: the mark goes, LF becomes CRLF and a
  // closing break is added.
  const auto utf8 = dir.Write("c.txt", "\xEF\xBB\xBF第\na");
  EXPECT_EQ(RunCli({"convert", utf8.string(), utf8.string()}).exitCode, 0);
  EXPECT_EQ(ReadBytes(utf8), "\xB5\xDA\r\na\r\n");
}

// --from and --to in any order and letter case; without --from the encoding is detected.
TEST(CliConvert, ChoosesEncodings) {
  TempDir dir;
  const auto gbk = dir.Write("gbk.txt", "\xB5\xDA\xD2\xBB\xD5\xC2\n");     // 第一章
  // UTF-8 without a mark must be told apart from GBK by its content.
  const auto utf8 = dir.Write("utf8.txt", "第一章 风起云涌\n");            // no mark
  const auto utf16 = dir.Write("utf16.txt", "\x2C\x7B\x00\x4E\x0A\x00"s);  // 第一
  const auto out = (dir / "out.txt").string();
  const struct {
    std::vector<std::string> args;
    std::string saved;
  } cases[] = {
      {{"convert", utf8.string(), out},
       "\xB5\xDA\xD2\xBB\xD5\xC2 \xB7\xE7\xC6\xF0\xD4\xC6\xD3\xBF\r\n"},
      {{"convert", "--to", "utf-8", gbk.string(), out}, "第一章\r\n"},
      {{"convert", gbk.string(), out, "--to=UTF8"}, "第一章\r\n"},
      {{"convert", "--to", "gbk", "--from", "utf-8", utf8.string(), out},
       "\xB5\xDA\xD2\xBB\xD5\xC2 \xB7\xE7\xC6\xF0\xD4\xC6\xD3\xBF\r\n"},
      // UTF-16 without a mark is not detected (its NUL bytes would be refused)
      {{"convert", "--from", "UTF-16LE", "--to", "utf-8", utf16.string(), out}, "第一\r\n"},
  };
  // Every case writes the same out.txt, so it is read right after each run.
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, 0) << c.args[2] << result.err;
    EXPECT_EQ(ReadBytes(out), c.saved) << c.args[2];
  }
}

TEST(CliConvert, SaysHowManyCharactersBecameQuestionMarks) {
  TempDir dir;
  const auto utf8 = dir.Write("emoji.txt", "第一章 风起云涌😀😀\n");
  const CliResult result = RunCli({"convert", utf8.string(), (dir / "out.txt").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Each character GBK cannot hold becomes "?", and the count is reported on stdout after the
  // success line; the exit code stays 0.
  EXPECT_EQ(result.out, "转换成功!\n有 2 个字符无法用 GBK 表示，已替换为“?”。\n");
}

TEST(CliConvert, RefusesWithoutWriting) {
  TempDir dir;
  const std::string target = (dir / "out.txt").string();
  const CliResult missing = RunCli({"convert", (dir / "none.txt").string(), target});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "要转换的文件不存在，请重新选择!\n");
  // A folder as the source is refused too.
  EXPECT_EQ(RunCli({"convert", dir.path().string(), target}).exitCode, 1);  // a folder

  // A NUL byte is refused before writing: the source stays intact although it is also the target,
  // and out.txt never appears, so none of the refused runs above wrote it.
  const std::string withNul = "第一章\r\n\0正文"s;
  const auto source = dir.Write("nul.txt", withNul);
  const CliResult refused = RunCli({"convert", source.string(), source.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "文件中有空字符(NUL)，无法转换!\n");
  EXPECT_EQ(ReadBytes(source), withNul);
  EXPECT_FALSE(std::filesystem::exists(target));

  const auto good = dir.Write("good.txt", "a");
  // A target inside a folder that does not exist cannot be opened, which exits 1.
  const CliResult unwritable = RunCli({"convert", good.string(), (dir / "no/out.txt").string()});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("无法写入文件"), std::string::npos) << unwritable.err;

  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Writing to a named pipe is refused as not a regular file and leaves it a pipe; reading from
  // one is refused the same way.
  const CliResult toFifo = RunCli({"convert", good.string(), fifo.string()});
  EXPECT_EQ(toFifo.exitCode, 1);
  EXPECT_EQ(toFifo.err, "无法写入文件：" + fifo.string() + "\n不是普通文件\n");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  const CliResult fromFifo = RunCli({"convert", fifo.string(), target});
  EXPECT_EQ(fromFifo.exitCode, 1);
  EXPECT_EQ(fromFifo.err, "无法读取文件：" + fifo.string() + "\n不是普通文件\n");
}

TEST(CliConvert, UsageErrorsNameTheArgument) {
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"convert", "a.txt"}, "SOURCE TARGET"},
      {{"convert", "a", "b", "c"}, "SOURCE TARGET"},
      {{"convert", "--bogus", "a", "b"}, "--bogus"},
      {{"convert", "--from", "latin1", "a", "b"}, "latin1"},
      {{"convert", "--to", "big5", "a", "b"}, "big5"},
      {{"convert", "a", "b", "--from"}, "--from"},
  };
  // Too few or too many paths, an unknown option, an unsupported encoding and --from without a
  // value each exit 2 with that argument in the message.
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.named;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
  }
  const CliResult help = RunCli({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--from"), std::string::npos);
}

TEST(CliDetect, PrintsTheEncodingOfEachFile) {
  TempDir dir;
  const auto gbk = dir.Write("gbk.txt", "\xB5\xDA\xD2\xBB\xD5\xC2\n");
  const auto utf8 = dir.Write("utf8.txt", "第一章 风起云涌\n");
  const auto marked = dir.Write("marked.txt",
                                "\xEF\xBB\xBF"
                                "a");
  // The big-endian byte-order mark is reported as utf-16be; the missing file gets the system's
  // error text on stderr while the others are still printed, and the run exits 1.
  const auto utf16 = dir.Write("utf16.txt", "\xFE\xFF\0a"s);
  const CliResult result = RunCli({"detect", gbk.string(), utf8.string(),
                                   (dir / "none.txt").string(), marked.string(), utf16.string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, gbk.string() + "\tgbk\n" + utf8.string() + "\tutf-8\n" + marked.string() +
                            "\tutf-8\n" + utf16.string() + "\tutf-16be\n");
  EXPECT_EQ(result.err,
            "无法读取文件：" + (dir / "none.txt").string() + "\nNo such file or directory\n");

  // All files readable gives 0; no files or an unknown option gives 2.
  EXPECT_EQ(RunCli({"detect", gbk.string()}).exitCode, 0);
  EXPECT_EQ(RunCli({"detect"}).exitCode, 2);
  EXPECT_EQ(RunCli({"detect", "--bogus", gbk.string()}).exitCode, 2);
  EXPECT_EQ(RunCli({"detect", "--help"}).exitCode, 0);
}
