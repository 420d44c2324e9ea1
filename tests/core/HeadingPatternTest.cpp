/*
 * Tests HeadingPattern, a regular expression that finds chapter headings in a novel held either as
 * GBK bytes or as UTF-8. The pattern is compiled on construction; ok() and error() report a bad
 * pattern with a message naming the character where the problem lies. Scan appends each Heading it
 * finds, with its byte offset and text, and returns "" or a problem message. Test texts are
 * written in UTF-8 and turned into GBK bytes where a GBK novel is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodePage.h"
#include "HeadingPattern.h"

using qinghe::Heading;
using qinghe::HeadingPattern;
using qinghe::PatternEncoding;
using qinghe::RuleStyle;

namespace {

std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

// Scans from offset 0 and fails the test if Scan reports any problem.
std::vector<Heading> Scan(const HeadingPattern& pattern, std::string_view content) {
  std::vector<Heading> headings;
  EXPECT_EQ(pattern.Scan(content, 0, headings), "");
  return headings;
}

}  // namespace

// Positions count characters, not bytes: in "第一{2,1}" the seventh character is the closing brace.
// \p, a lookbehind with "." and (*UTF) are refused for a GBK novel only.
TEST(HeadingPattern, InvalidCustomPatternsSayWhyAndWhere) {
  struct Case {
    const char* pattern;
    const char* gbk;   // the message for a GBK novel
    const char* utf8;  // for a UTF-8 novel, "" when the pattern is fine there
  } cases[] = {
      {"第一章)", "规则无效：unmatched closing parenthesis（第4个字符）",
       "规则无效：unmatched closing parenthesis（第4个字符）"},
      {"第(", "规则无效：missing closing parenthesis（规则末尾）",
       "规则无效：missing closing parenthesis（规则末尾）"},
      {"[一-", "规则无效：missing terminating ] for character class（规则末尾）",
       "规则无效：missing terminating ] for character class（规则末尾）"},
      {"第一{2,1}", "规则无效：numbers out of order in {} quantifier（第7个字符）",
       "规则无效：numbers out of order in {} quantifier（第7个字符）"},
      {"", "规则无效：规则是空的（规则末尾）", "规则无效：规则是空的（规则末尾）"},
      {"\\p{Han}+", "规则无效：GBK 小说不支持 \\p（第1个字符）", ""},
      {"(?<=第.)章", "规则无效：lookbehind assertion is not fixed length（第1个字符）", ""},
      {"(*UTF)第", "规则无效：using UTF is disabled by the application（第7个字符）", ""},
  };
  for (const Case& c : cases) {
    const HeadingPattern gbk(c.pattern, PatternEncoding::Gbk);
    EXPECT_FALSE(gbk.ok()) << c.pattern;
    EXPECT_EQ(gbk.error().Message(), c.gbk) << c.pattern;
    const HeadingPattern utf8(c.pattern, PatternEncoding::Utf8);
    // An empty UTF-8 message means the pattern compiles for a UTF-8 novel.
    EXPECT_EQ(utf8.ok(), *c.utf8 == '\0') << c.pattern;
    if (!utf8.ok()) {
      EXPECT_EQ(utf8.error().Message(), c.utf8) << c.pattern;
    }
    std::vector<Heading> headings;
    // A pattern that failed to compile makes Scan return its error and find nothing.
    EXPECT_EQ(gbk.Scan(Gbk("第一章 甲"), 0, headings), c.gbk);
    EXPECT_TRUE(headings.empty());
  }
}

TEST(HeadingPattern, CustomPatternFindsLinesInGbkAndUtf8Alike) {
  const std::string novel = "序\r\n  第1章 开始\r\n正文第2章 不算\r\n第3章\r\n";
  const std::vector<std::string> expected = {"第1章 开始", "第3章"};
  // "^" holds at each line start, so "正文第2章" is not a heading, and the text of the first heading
  // lacks the two spaces before 第.
  const HeadingPattern gbk("^\\s*第\\d+章", PatternEncoding::Gbk);
  const HeadingPattern utf8("^\\s*第\\d+章", PatternEncoding::Utf8);
  std::vector<std::string> gbkTexts, utf8Texts;
  for (const Heading& heading : Scan(gbk, Gbk(novel))) {
    gbkTexts.push_back(qinghe::cp936::ToUtf8(heading.text));
  }
  for (const Heading& heading : Scan(utf8, novel)) utf8Texts.push_back(heading.text);
  EXPECT_EQ(gbkTexts, expected);
  EXPECT_EQ(utf8Texts, expected);
  // Without "^" a heading may stand anywhere, one per line; the chapter starts at the match.
  const HeadingPattern anywhere("第\\d+章", PatternEncoding::Gbk);
  const std::vector<Heading> headings = Scan(anywhere, Gbk(novel));
  ASSERT_EQ(headings.size(), 3u);
  // The offset is the GBK byte length of everything before the match, and the heading text runs
  // from the match to the line end.
  EXPECT_EQ(headings[1].offset, Gbk("序\r\n  第1章 开始\r\n正文").size());
  EXPECT_EQ(qinghe::cp936::ToUtf8(headings[1].text), "第2章 不算");
}

TEST(HeadingPattern, MatchOnTheSecondByteOfACharacterIsNoHeading) {
  // 0xB5 0xDA (第) inside 牡 0xC4 0xB5 and 0xDA 0xA1, then 章 and a title.
  const std::string novel = "\xC4\xB5\xDA\xA1" + Gbk("章 甲\n第一章 乙");
  // Without the boundary rule the 第 that straddles two characters would match, since 章 follows it
  // within three characters.
  const HeadingPattern custom("第.{1,3}章", PatternEncoding::Gbk);
  const std::vector<Heading> headings = Scan(custom, novel);
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(headings[0].text, Gbk("第一章 乙"));
  // Today's rule keeps finding it.
  const HeadingPattern classic("第.{1,50}章 +.*", PatternEncoding::Gbk, RuleStyle::Classic);
  // Offset 1 is the trail byte of the first character, where the straddling 第 begins.
  EXPECT_EQ(Scan(classic, novel).front().offset, 1u);
}

TEST(HeadingPattern, Utf8NovelWithBytesThatAreNoUtf8) {
  const std::string novel = "第一章 甲\xFF\xB5\n\xC3第二章 乙\n第三章 丙\n";
  const HeadingPattern lines("^第.章", PatternEncoding::Utf8);
  // The second line starts with a stray 0xC3, so "^第" misses it; the bad bytes at the end of line
  // one stay in its text.
  const std::vector<Heading> headings = Scan(lines, novel);
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0].text, "第一章 甲\xFF\xB5");
  EXPECT_EQ(headings[1].text, "第三章 丙");
  const HeadingPattern classic("第.{1,50}章 +.*", PatternEncoding::Utf8, RuleStyle::Classic);
  EXPECT_EQ(Scan(classic, novel).size(), 3u);
}

// Against 40 'a' with no 'b' right after them, the nested "(a+)+" backtracks without end, so the
// search fails partway through the novel.
TEST(HeadingPattern, ASearchThatFailsIsReportedNotTakenForTheEnd) {
  const HeadingPattern runaway("^第一章|^(a+)+b", PatternEncoding::Gbk);
  ASSERT_TRUE(runaway.ok()) << runaway.error().Message();
  const std::string novel = Gbk("第一章 开始\n") + std::string(40, 'a') + "\nb\n";
  std::vector<Heading> headings;
  const std::string problem = runaway.Scan(novel, 0, headings);
  // rfind with position 0 checks that the message starts with the prefix.
  EXPECT_EQ(problem.rfind("搜索章节时出错：", 0), 0u) << problem;
  EXPECT_EQ(headings.size(), 1u);  // what was found before stays
}

// Move construction and move assignment must carry the compiled pattern along; the assignment also
// switches the encoding to UTF-8.
TEST(HeadingPattern, MovedPatternStillScans) {
  HeadingPattern moved("^第.章", PatternEncoding::Gbk);
  HeadingPattern pattern = std::move(moved);
  EXPECT_EQ(Scan(pattern, Gbk("第一章\n")).size(), 1u);
  pattern = HeadingPattern("^序", PatternEncoding::Utf8);
  EXPECT_EQ(Scan(pattern, "序\n").size(), 1u);
}
