/*
 * Tests ScanChapterHeadings, which finds headings in GBK bytes where 第 is followed within 50 bytes
 * by 章 and an ASCII space, each running to the line end, and ListChapters, which returns the
 * titles found in a file. The Scan helper turns the result into (offset, text) pairs and checks
 * that each text is a view into the content starting at its offset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ChapterScan.h"
#include "CodePage.h"
#include "FileIo.h"
#include "TempDir.h"

using qinghe::ScanChapterHeadings;

namespace {

std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

// The headings as (offset, GBK text) pairs, easy to compare.
std::vector<std::pair<size_t, std::string>> Scan(std::string_view content) {
  std::vector<std::pair<size_t, std::string>> found;
  const qinghe::HeadingScan scan = ScanChapterHeadings(content);
  EXPECT_TRUE(scan.status.ok()) << scan.status.Message();
  for (const auto& heading : scan.headings) {
    EXPECT_EQ(heading.text.data(), content.data() + heading.offset);  // a view, not a copy
    found.emplace_back(heading.offset, std::string(heading.text));
  }
  return found;
}

}  // namespace

// Offsets count GBK bytes: in the first case 第一章 爱恨情仇 is 15 bytes, CR LF 2, 正文 4 and CR LF 2, so
// the second heading sits at 23; in the two-heading case the first line is 18 bytes plus a line
// feed, giving 19.
TEST(ChapterScan, FindsTheHeadingsOfTheLineRules) {
  // Twenty-five two-byte GBK characters, 50 bytes, the most that may lie between 第 and 章; one more
  // byte means no heading.
  const std::string han25 = Gbk("一二三四五六七八九十一二三四五六七八九十一二三四五");
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::pair<size_t, std::string>> headings;
  } cases[] = {
      {"heading at offset 0, CR LF ends",
       Gbk("第一章 爱恨情仇\r\n正文\r\n第二章 重逢\r\n"),
       {{0, Gbk("第一章 爱恨情仇")}, {23, Gbk("第二章 重逢")}}},
      {"indented heading", Gbk("  第一章 开始\n"), {{2, Gbk("第一章 开始")}}},
      {"line break after 章", Gbk("第一章\r\n正文"), {}},
      {"full-width space after 章", Gbk("第一章　正文"), {}},
      {"one ASCII space is enough", Gbk("第一章 \r\n"), {{0, Gbk("第一章 ")}}},
      {"trailing spaces belong to it", Gbk("第一章 甲  \n"), {{0, Gbk("第一章 甲  ")}}},
      {"50 bytes between 第 and 章",
       Gbk("第") + han25 + Gbk("章 尾"),
       {{0, Gbk("第") + han25 + Gbk("章 尾")}}},
      {"51 bytes between 第 and 章", Gbk("第") + han25 + "a" + Gbk("章 尾"), {}},
      {"last 章 in reach that a space follows",
       Gbk("第一章二章 三章四"),
       {{0, Gbk("第一章二章 三章四")}}},
      {"two headings on one line",
       Gbk("第一章 甲第二章 乙\n第三章 丙"),
       {{0, Gbk("第一章 甲第二章 乙")}, {19, Gbk("第三章 丙")}}},
      {"heading inside prose", Gbk("他第三次看文章 好\n"), {{2, Gbk("第三次看文章 好")}}},
      {"第 straddling two characters",
       "\xC4\xB5\xDA\xA1" + Gbk("章 甲"),
       {{1, "\xB5\xDA\xA1" + Gbk("章 甲")}}},
      {"NUL is an ordinary byte",
       Gbk("第一章 a") + std::string(1, '\0') + "b",
       {{0, Gbk("第一章 a") + std::string(1, '\0') + "b"}}},
      {"UTF-8 text", "第一章 爱恨情仇\n", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.content), c.headings) << c.what;
}

TEST(ChapterScan, EveryLineEndByteEndsAHeading) {
  // Each of the five bytes ends the heading text before it, and placed between 第一 and 章 it
  // prevents any match.
  for (const char end : {'\n', '\v', '\f', '\r', '\x85'}) {
    const std::string content = Gbk("第一章 甲") + end + Gbk("乙");
    EXPECT_EQ(Scan(content), (std::vector<std::pair<size_t, std::string>>{{0, Gbk("第一章 甲")}}))
        << int(end);
    EXPECT_TRUE(Scan(Gbk("第一") + end + Gbk("章 甲")).empty()) << int(end);
  }
}

TEST(ChapterScan, HeadingOnAVeryLongLine) {
  // A 32 MiB heading line: the first heading's text runs to the line feed and the second heading
  // starts right after it.
  const std::string content = Gbk("第一章 ") + std::string(32 << 20, 'a') + "\n" + Gbk("第二章 b");
  const auto headings = ScanChapterHeadings(content).headings;
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0].text.size(), content.find('\n'));
  EXPECT_EQ(headings[1].offset, content.find('\n') + 1);
}

TEST(ChapterScan, CorpusNovelHasNoHeading) {
  const std::filesystem::path novel =
      std::filesystem::path(QINGHE_CORPUS_DIR) / "sanguo_yanyi_traditional.gbk-crlf.txt";
  if (!std::filesystem::exists(novel)) GTEST_SKIP() << "no corpus";
  const qinghe::FileContent read = qinghe::ReadWholeFile(novel);
  ASSERT_TRUE(read.status.ok()) << read.status.Message();
  const std::string& content = read.bytes;
  // Its chapters start with 第一回 lines; one line holds 第…章, without a space after 章.
  EXPECT_TRUE(ScanChapterHeadings(content).headings.empty());
  // Appending one 第…章 line with a space after 章 gives exactly one heading.
  EXPECT_EQ(Scan(content + Gbk("第一百二十一章 续")).size(), 1u);
}

TEST(ChapterScan, ListChaptersGivesTheTitlesOfAFile) {
  TempDir dir;
  // Titles come back in file order; the 序 line is not a heading.
  const auto novel = dir.Write("novel.txt", Gbk("序\n第一章 甲\n一\n第二章 乙\n"));
  qinghe::ChapterTitles chapters = qinghe::ListChapters(novel);
  ASSERT_TRUE(chapters.status.ok()) << chapters.status.Message();
  EXPECT_EQ(chapters.titles, (std::vector<std::string>{Gbk("第一章 甲"), Gbk("第二章 乙")}));

  // A file without headings is a success with no titles.
  chapters = qinghe::ListChapters(dir.Write("plain.txt", "text"));
  EXPECT_TRUE(chapters.status.ok());
  EXPECT_TRUE(chapters.titles.empty());

  // A missing file fails with the Read action and names the path that was asked for.
  chapters = qinghe::ListChapters(dir / "gone.txt");
  EXPECT_EQ(chapters.status.action(), qinghe::Status::Action::Read);
  EXPECT_EQ(chapters.status.file(), dir / "gone.txt");
}
