#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "ReplaceText.h"
#include "TempDir.h"

using qinghe::ReplaceText;

TEST(ReplaceText, ReplacesEveryOccurrenceWithoutRegardToCase) {
  using namespace std::string_literals;
  struct Case {
    std::string text, oldText, newText, expected;
  } cases[] = {
      {"xABCx abc", "abc", "X", "xXx X\r\n"},
      {"AbC xyz", "q", "r", "AbC xyz\r\n"},  // no occurrence: case kept, still rewritten
      {"ABC abc", "abc", "abc", "abc abc\r\n"},
      {"aaa", "aa", "b", "ba\r\n"},   // no overlap
      {"aa", "a", "aa", "aaaa\r\n"},  // a replacement is not searched again
      {"a-b-c", "-", "", "abc\r\n"},  // empty replacement deletes
      {"\xA3\xE1\xA3\xC2!", "\xA3\xC1\xA3\xE2", "X", "X!\r\n"},  // full-width ａＢ as Ａｂ
      {"\xA6\xC1\xA7\xA1", "\xA6\xA1\xA7\xD1", "X", "X\r\n"},    // Greek α, Cyrillic А
      {"\x81\x40"
       "1",
       "@1", "X",
       "\x81\x40"
       "1\r\n"},  // would begin on a second byte
      {"\xB0\xA1\xB0\xA1", "\xA1\xB0", "X", "\xB0\xA1\xB0\xA1\r\n"},
      {"\xB0\xA1@1\x81@1", "@1", "X", "\xB0\xA1X\x81@1\r\n"},
      {"\x81"
       "a",
       "A", "X",
       "\x81"
       "a\r\n"},                                                        // a trail byte is no letter
      {"a\nb\rc\r\n\nd\0tail"s, "x", "y", "a\r\nb\r\nc\r\n\r\nd\r\n"},  // line rules
      {"", "a", "b", ""},
      {"abc", "", "X", "abc\r\n"},
      // Line breaks in the strings (possible from the command line) end lines as well.
      {"a b", " ", "\n", "a\r\nb\r\n"},
      {"x\ny", "\r\n", "-", "x-y-\r\n"},
      {"a b", " ", "\r", "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.oldText, c.newText), c.expected)
        << c.text << " / " << c.oldText << " / " << c.newText;
  }
}

TEST(ReplaceText, RewritesFileInPlace) {
  TempDir dir;
  const auto file = dir.Write("a.txt", "One one\nONE");
  ASSERT_TRUE(qinghe::ReplaceInFile(file, "one", "two").ok());
  EXPECT_EQ(ReadBytes(file), "two two\r\ntwo\r\n");
  ASSERT_TRUE(qinghe::ReplaceInFile(file, "TWO ", "\n").ok());
  EXPECT_EQ(ReadBytes(file), "\r\ntwo\r\ntwo\r\n");
}

TEST(ReplaceText, FailedRewriteLeavesFileWhole) {
  TempDir dir;
  const std::string content(4096, 'a');
  const auto file = dir.Write("big.txt", content);
  {
    FileSizeLimit limit(1000);
    const qinghe::Status status = qinghe::ReplaceInFile(file, "a", "b");
    EXPECT_EQ(status.action(), qinghe::Status::Action::Write);
    EXPECT_EQ(status.file(), file);
  }
  EXPECT_EQ(ReadBytes(file), content);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const qinghe::Status missing = qinghe::ReplaceInFile(dir / "gone" / "a.txt", "a", "b");
  EXPECT_EQ(missing.action(), qinghe::Status::Action::Read);
}

TEST(ReplaceText, ReplaceInFilesTrimsTheTextsAndRefusesAnEmptyOne) {
  TempDir dir;
  const auto file = dir.Write("a.txt", "a b");
  qinghe::Status status = qinghe::ReplaceInFiles({file}, " a ", "\tx ");
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(file), "x b\r\n");
  for (const std::string_view blank : {"", " \t "}) {
    status = qinghe::ReplaceInFiles({file}, blank, "y");
    EXPECT_EQ(status.action(), qinghe::Status::Action::Check);
    EXPECT_EQ(status.Message(), "原字符不能为空，请重新输入！");
  }
  EXPECT_EQ(qinghe::ReplaceInFiles({}, "a", "b").Message(), "请先添加文件！");
  EXPECT_EQ(ReadBytes(file), "x b\r\n");
}
