/*
 * Checks the preset heading rules and the HeadingPattern matcher on UTF-8 sample text that the
 * helpers convert to GBK, GB18030, Big5-HKSCS or UTF-8 before scanning, and back to UTF-8
 * afterwards, so each expectation is written once in UTF-8. Texts ties the helpers together: it
 * compiles a rule's pattern for one encoding, scans the encoded text and decodes each heading's
 * text. Other tests compare byte offsets directly, compare the default preset with
 * ScanChapterHeadings, and check that scanning in pieces cut after line feeds, each with its base
 * offset, equals one whole scan. Tests that need the corpus novel skip, or use generated text,
 * when the file is absent.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChapterRules.h"
#include "ChapterScan.h"
#include "CodePage.h"
#include "FileIo.h"

using qinghe::FindPresetRule;
using qinghe::Heading;
using qinghe::HeadingPattern;
using qinghe::HeadingRule;
using qinghe::PatternEncoding;
using qinghe::PresetRules;

namespace {

// The four encodings the cross-encoding tests loop over; Big5 cannot hold simplified characters,
// which is why one loop asks CanEncode first.
constexpr PatternEncoding kEncodings[] = {PatternEncoding::Gbk, PatternEncoding::Gb18030,
                                          PatternEncoding::Big5, PatternEncoding::Utf8};

// Maps each encoding to an iconv name, with any other value falling to UTF-8; the name also labels
// failure messages.
const char* IconvName(PatternEncoding encoding) {
  switch (encoding) {
    case PatternEncoding::Gbk: return "CP936";
    case PatternEncoding::Gb18030: return "GB18030";
    case PatternEncoding::Big5: return "BIG5-HKSCS";
    default: return "UTF-8";
  }
}

// text converted by iconv; a character the target lacks fails the test.
std::string Iconv(std::string_view text, const char* from, const char* to) {
  const iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
  // Four output bytes per input byte plus slack leaves room for these conversions; the unused tail
  // is cut off before returning.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  // The second call, with null input, flushes any pending shift state into the output; both calls
  // must succeed for the text to count as converted.
  const bool converted =
      iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
      iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  // On failure inLeft shows how far the input got, so the message reports the byte position where
  // conversion stopped.
  EXPECT_TRUE(converted) << "at byte " << text.size() - inLeft << " of " << from << " -> " << to;
  iconv_close(cd);
  // outLeft is the room still unused, so this keeps only the bytes written.
  out.resize(out.size() - outLeft);
  return out;
}

// Runs only the conversion, without the flush, to learn whether every character of utf8 exists in
// the target encoding; the converted bytes are discarded.
bool CanEncode(std::string_view utf8, PatternEncoding encoding) {
  const iconv_t cd = iconv_open(IconvName(encoding), "UTF-8");
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const bool converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  return converted;
}

// GBK goes through the project's own cp936 converter rather than iconv, so the tests exercise that
// converter too; the other legacy encodings use iconv.
std::string Encode(std::string_view utf8, PatternEncoding encoding) {
  if (encoding == PatternEncoding::Utf8) return std::string(utf8);
  if (encoding == PatternEncoding::Gbk) return qinghe::cp936::FromUtf8(utf8);
  return Iconv(utf8, "UTF-8", IconvName(encoding));
}

// The reverse of Encode, turning heading bytes back into UTF-8 so they compare with UTF-8
// expectations.
std::string Decode(std::string_view bytes, PatternEncoding encoding) {
  if (encoding == PatternEncoding::Utf8) return std::string(bytes);
  if (encoding == PatternEncoding::Gbk) return qinghe::cp936::ToUtf8(bytes);
  return Iconv(bytes, IconvName(encoding), "UTF-8");
}

// Scans with base offset 0; Scan returns an empty string on success, and any other string fails
// the test.
std::vector<Heading> Scan(const HeadingPattern& pattern, std::string_view content) {
  std::vector<Heading> headings;
  EXPECT_EQ(pattern.Scan(content, 0, headings), "");
  return headings;
}

// The heading texts of rule in content (UTF-8 out, whatever the encoding).
std::vector<std::string> Texts(const HeadingRule& rule, std::string_view utf8Content,
                               PatternEncoding encoding) {
  // Compiles the rule's pattern with its style for the chosen encoding, so one UTF-8 rule is
  // checked against bytes in that encoding.
  const HeadingPattern pattern(rule.pattern, encoding, rule.style);
  EXPECT_TRUE(pattern.ok()) << rule.name << ": " << pattern.error().Message();
  std::vector<std::string> texts;
  for (const Heading& heading : Scan(pattern, Encode(utf8Content, encoding))) {
    texts.push_back(Decode(heading.text, encoding));
  }
  return texts;
}

// An unknown name fails the test but still returns the default rule, so callers never dereference
// null and later checks still run.
const HeadingRule& Preset(std::string_view name) {
  const HeadingRule* rule = FindPresetRule(name);
  EXPECT_NE(rule, nullptr) << name;
  return rule ? *rule : qinghe::DefaultRule();
}

// Returns empty when the corpus file is absent; every caller treats an empty result as no corpus.
std::string CorpusNovel() {
  const std::filesystem::path novel =
      std::filesystem::path(QINGHE_CORPUS_DIR) / "sanguo_yanyi_traditional.gbk-crlf.txt";
  if (!std::filesystem::exists(novel)) return {};
  qinghe::FileContent content = qinghe::ReadWholeFile(novel);
  EXPECT_TRUE(content.status.ok()) << content.status.Message();
  return content.bytes;
}

}  // namespace

// Each preset gets lines it must take as headings, with the trimmed text each must give, and lines
// it must pass over; the expected list holds only heading texts in file order, so any sentence
// that matches shows up as an extra entry.
TEST(ChapterRules, EveryPresetOnHeadingsAndOnSentences) {
  struct Case {
    const char* rule;
    std::vector<std::pair<std::string, std::string>> headings;  // line, heading text
    std::vector<std::string> sentences;                         // lines that are no heading
  } cases[] = {
      {"default",
       {{"第一章 爱恨情仇", "第一章 爱恨情仇"},
        {"  第二章 重逢", "第二章 重逢"},
        {"第十二章 ", "第十二章 "},
        {"他翻到第三章 看了看", "第三章 看了看"}},
       {"第四章：标题", "第五章", "第六章　标题", "Chapter 7"}},
      {"zhang",
       {{"第一章 爱恨情仇", "第一章 爱恨情仇"},
        {"第12章：重逢", "第12章：重逢"},
        {"　　第十三章", "第十三章"},
        {"第 14 章 标题", "第 14 章 标题"},
        {"\t第１５章:夜", "第１５章:夜"},
        {"第一百零八章　归来  ", "第一百零八章　归来"},
        {"第两千章", "第两千章"}},
       {"他翻到第三章 看了看", "第三章看了看", "第三回 宴", "第几章 标题", "第一节 开始"}},
      {"hui",
       {{"第一回 宴桃园豪杰三结义", "第一回 宴桃园豪杰三结义"},
        {"第一百二十回", "第一百二十回"},
        {"  第3回：标题", "第3回：标题"}},
       {"第一章 开始", "第三回合他赢了", "他说第三回 不算"}},
      {"jie",
       {{"第一节 开始", "第一节 开始"}, {"第2節", "第2節"}},
       {"第一节课上完了", "第一章 开始"}},
      {"juan",
       {{"第一卷　风起", "第一卷　风起"}, {"第2卷", "第2卷"}},
       {"第一卷书", "他拿起第一卷 看"}},
      {"ji", {{"第１２集", "第１２集"}, {"第三集 决战", "第三集 决战"}}, {"第三集团军"}},
      {"bu", {{"第二部 归来", "第二部 归来"}}, {"第二部分", "第二章 归来"}},
      {"pian", {{"第五篇:远行", "第五篇:远行"}}, {"第五篇文章"}},
      {"zhang-jie",
       {{"第一卷 风起", "第一卷 风起"},
        {"第一章 开始", "第一章 开始"},
        {"第二回 再会", "第二回 再会"},
        {"序章", "序章"},
        {"楔子 缘起", "楔子 缘起"},
        {"尾声", "尾声"},
        {"后记", "后记"},
        {"番外一 旧事", "番外一 旧事"},
        {"番外篇：小事", "番外篇：小事"}},
       {"序章之后", "他翻到第三章 看了看", "前言不搭后语", "番外的故事"}},
      {"prologue",
       {{"楔子", "楔子"},
        {"序章：起", "序章：起"},
        {"第一章 开始", "第一章 开始"},
        {"引子", "引子"},
        {"  前言", "前言"},
        {"尾聲", "尾聲"},
        {"後記", "後記"},
        {"番外3", "番外3"}},
       {"第一回 宴", "楔子上", "尾声里", "第一卷 风起"}},
      {"english",
       {{"Chapter 12", "Chapter 12"},
        {"CHAPTER XII", "CHAPTER XII"},
        {"chapter 3: Home", "chapter 3: Home"},
        {"  Chapter 1.", "Chapter 1."},
        {"Chapter １２", "Chapter １２"}},
       {"In Chapter 12 we", "Chapters 1 to 3", "Chapter twelve", "第一章 开始"}},
      {"numbers",
       {{"001", "001"}, {"1.", "1."}, {"  23", "23"}, {"１２", "１２"}, {"7、", "7、"}},
       {"1. 标题", "12345", "2023年", "1.5"}},
  };
  // One case per preset by count, so adding a preset without a case fails here.
  ASSERT_EQ(std::size(cases), PresetRules().size());
  for (const Case& c : cases) {
    // Each line between two lines of prose, so that every heading stands in a novel.
    std::string novel = "书名\r\n";
    std::vector<std::string> expected;
    for (const auto& [line, text] : c.headings) {
      // A prose line follows every tested line, so each one sits between two non-heading lines.
      novel += line + "\r\n正文。\r\n";
      expected.push_back(text);
    }
    for (const std::string& line : c.sentences) novel += line + "\r\n正文。\r\n";
    // Only GBK and UTF-8 here; the later tests cover all four encodings.
    for (const PatternEncoding encoding : {PatternEncoding::Gbk, PatternEncoding::Utf8}) {
      EXPECT_EQ(Texts(Preset(c.rule), novel, encoding), expected)
          << c.rule << " in " << IconvName(encoding);
    }
  }
}

// Each preset's example, placed alone between two prose lines, must come back as the single
// heading in every encoding able to hold it.
TEST(ChapterRules, EveryPresetFindsItsExampleInEveryEncoding) {
  for (const HeadingRule& rule : PresetRules()) {
    EXPECT_FALSE(rule.title.empty());
    for (const PatternEncoding encoding : kEncodings) {
      if (!CanEncode(rule.example, encoding)) continue;  // Big5 lacks simplified characters
      const std::string novel = "前文\n" + std::string(rule.example) + "\n正文\n";
      EXPECT_EQ(Texts(rule, novel, encoding), std::vector<std::string>{std::string(rule.example)})
          << rule.name << " in " << IconvName(encoding);
    }
  }
  // The default rule is the first preset object itself, not a copy, and an unknown name gives
  // null.
  EXPECT_EQ(&qinghe::DefaultRule(), &PresetRules().front());
  EXPECT_EQ(qinghe::DefaultRule().name, "default");
  EXPECT_EQ(FindPresetRule("no-such-rule"), nullptr);
}

TEST(ChapterRules, TraditionalNovelGivesTheSameHeadingsInEveryEncoding) {
  // Written in traditional characters so that all four encodings, Big5 included, can hold every
  // line.
  const std::string novel =
      "三國演義\r\n序章\r\n前言一段。\r\n第一回 宴桃園豪傑三結義\r\n正文，他翻到第三回 看了看。\r\n"
      "　　第二回　張翼德怒鞭督郵\r\n第三卷 第十章 重逢\r\n尾聲：天下歸一\r\n後記\r\n";
  // hui passes over the 第三回 inside the prose line and the lines headed by other words.
  const std::vector<std::string> hui = {"第一回 宴桃園豪傑三結義", "第二回　張翼德怒鞭督郵"};
  const std::vector<std::string> all = {"序章",
                                        "第一回 宴桃園豪傑三結義",
                                        "第二回　張翼德怒鞭督郵",
                                        "第三卷 第十章 重逢",
                                        "尾聲：天下歸一",
                                        "後記"};
  for (const PatternEncoding encoding : kEncodings) {
    EXPECT_EQ(Texts(Preset("hui"), novel, encoding), hui) << IconvName(encoding);
    EXPECT_EQ(Texts(Preset("zhang-jie"), novel, encoding), all) << IconvName(encoding);
    // default takes only the line where 章 is followed by an ASCII space, since the 第…回 lines hold
    // no 章.
    EXPECT_EQ(Texts(Preset("default"), novel, encoding),
              std::vector<std::string>{"第三卷 第十章 重逢"})
        << IconvName(encoding);
  }
}

TEST(ChapterRules, ChapterStartsAtItsLineAndItsTextIsTrimmed) {
  const HeadingPattern zhang(Preset("zhang").pattern, PatternEncoding::Gbk);
  // In GBK 正文 is four bytes and CR LF two, so the heading line starts at byte 6, before its two
  // full-width spaces; the text drops those spaces and the trailing space and full-width space.
  const std::string novel = qinghe::cp936::FromUtf8("正文\r\n　　第一章 开始 　\r\n甲");
  const std::vector<Heading> headings = Scan(zhang, novel);
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(headings[0].offset, 6u);  // the indentation belongs to the chapter
  EXPECT_EQ(headings[0].text, qinghe::cp936::FromUtf8("第一章 开始"));
}

// A typed pattern that may match line breaks ("\s") can begin at the line end before a heading or
// on the blank lines above it; the chapter still starts on the heading's own line.
TEST(ChapterRules, MatchBeginningWithLineBreaksStartsOnTheHeadingLine) {
  struct Case {
    const char* pattern;
    std::string novel;                    // UTF-8
    std::vector<std::string> lineStarts;  // where each heading's line starts, as it begins
    std::vector<std::string> texts;
  } cases[] = {
      {R"(\s*第.章)", "第一章 甲\n第二章 乙\n", {"第一章", "第二章"}, {"第一章 甲", "第二章 乙"}},
      {R"(^\s*第.章)", "序\r\n\r\n \t \r\n第二章 乙\r\n", {"第二章"}, {"第二章 乙"}},
      {R"(\s+第.章)", "甲\n\n  第三章\n", {"  第三章"}, {"第三章"}},  // indentation stays
      {R"(\s*　*第.章)", "甲\n\n　　第三章\n", {"　　第三章"}, {"第三章"}},
      {R"([\s　]+第.章)", "甲\n　\n第四章\n", {"第四章"}, {"第四章"}},
      {R"(\s+)", "甲\r\n\r\n", {}, {}},  // nothing but line breaks: no heading
  };
  // Each pattern is compiled without a style and tried in all four encodings.
  for (const Case& c : cases) {
    for (const PatternEncoding encoding : kEncodings) {
      const std::string novel = Encode(c.novel, encoding);
      const HeadingPattern pattern(c.pattern, encoding);
      ASSERT_TRUE(pattern.ok()) << c.pattern;
      std::vector<std::size_t> offsets;
      std::vector<std::string> texts;
      for (const Heading& heading : Scan(pattern, novel)) {
        offsets.push_back(heading.offset);
        texts.push_back(Decode(heading.text, encoding));
      }
      std::vector<std::size_t> expected;
      // Each lineStart is found with find in the encoded novel, so its first occurrence must be
      // where its heading's line begins; for the indented case that includes the leading spaces.
      for (const std::string& lineStart : c.lineStarts) {
        expected.push_back(novel.find(Encode(lineStart, encoding)));
      }
      EXPECT_EQ(offsets, expected) << c.pattern << " in " << IconvName(encoding);
      EXPECT_EQ(texts, c.texts) << c.pattern << " in " << IconvName(encoding);
    }
  }
}

// The default preset compiled for GBK must reproduce ScanChapterHeadings exactly, offset and text,
// on the edge cases of ChapterScanTest: 50 and 51 bytes between 第 and 章, headings inside prose, a
// NUL byte, UTF-8 input, empty input and a 4 MiB line.
TEST(ChapterRules, DefaultPresetFindsWhatTodaysScanFinds) {
  const auto gbk = [](std::string_view utf8) { return qinghe::cp936::FromUtf8(utf8); };
  std::vector<std::string> novels = {
      gbk("第一章 爱恨情仇\r\n正文\r\n第二章 重逢\r\n"),
      gbk("  第一章 开始\n"),
      gbk("第一章\r\n正文"),
      gbk("第一章　正文"),
      gbk("第一章 甲  \n"),
      gbk("第") + gbk("一二三四五六七八九十一二三四五六七八九十一二三四五") + gbk("章 尾"),
      gbk("第") + gbk("一二三四五六七八九十一二三四五六七八九十一二三四五") + "a" + gbk("章 尾"),
      gbk("第一章二章 三章四"),
      gbk("第一章 甲第二章 乙\n第三章 丙"),
      gbk("他第三次看文章 好\n"),
      "\xC4\xB5\xDA\xA1" + gbk("章 甲"),
      gbk("第一章 a") + std::string(1, '\0') + "b",
      "第一章 爱恨情仇\n",
      "",
      gbk("第一章 ") + std::string(4 << 20, 'a') + "\n" + gbk("第二章 b"),
  };
  // Each byte that ends a line for ScanChapterHeadings, placed once after a heading and once
  // between 第一 and 章.
  for (const char end : {'\n', '\v', '\f', '\r', '\x85'}) {
    novels.push_back(gbk("第一章 甲") + end + gbk("乙"));
    novels.push_back(gbk("第一") + end + gbk("章 甲"));
  }
  const std::string corpus = CorpusNovel();
  if (!corpus.empty()) {
    novels.push_back(corpus);
    // The corpus alone gives no heading for ScanChapterHeadings, and the appended line gives one,
    // so both results are compared.
    novels.push_back(corpus + gbk("第一百二十一章 续"));
  }
  const HeadingPattern preset(qinghe::DefaultRule().pattern, PatternEncoding::Gbk,
                              qinghe::DefaultRule().style);
  for (const std::string& novel : novels) {
    std::vector<Heading> today;
    // Copies each heading's text view into a Heading, so both results compare as vectors of offset
    // and text.
    const qinghe::HeadingScan scan = qinghe::ScanChapterHeadings(novel);
    ASSERT_TRUE(scan.status.ok()) << scan.status.Message();
    for (const qinghe::ChapterHeading& heading : scan.headings) {
      today.push_back({heading.offset, std::string(heading.text)});
    }
    EXPECT_EQ(Scan(preset, novel), today) << novel.substr(0, 40);
  }
}

TEST(ChapterRules, NewPresetsKeepGbkCharactersThatHoldTheByte0x85) {
  // 亝 is 81 85 in GBK: 0x85 is a line end for today's rule only.
  const std::string novel = qinghe::cp936::FromUtf8("亝第一章 甲\r\n第二章 亝乙\r\n");
  // The first line is no heading because 亝 precedes 第; if its 0x85 byte ended a line, 第一章 甲 would
  // start one. The found heading keeps 亝乙 whole instead of stopping at 0x85.
  const HeadingPattern zhang(Preset("zhang").pattern, PatternEncoding::Gbk);
  const std::vector<Heading> headings = Scan(zhang, novel);
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(qinghe::cp936::ToUtf8(headings[0].text), "第二章 亝乙");
}

TEST(ChapterRules, CorpusNovelHas120ChaptersWithTheHuiPreset) {
  const std::string novel = CorpusNovel();
  if (novel.empty()) GTEST_SKIP() << "no corpus";
  const HeadingPattern hui(Preset("hui").pattern, PatternEncoding::Gbk);
  const std::vector<Heading> headings = Scan(hui, novel);
  ASSERT_EQ(headings.size(), 120u);
  EXPECT_EQ(qinghe::cp936::ToUtf8(headings.front().text), "第一回");
  EXPECT_EQ(qinghe::cp936::ToUtf8(headings.back().text), "第一百二十回");
  for (const Heading& heading : headings) {
    // Every chapter begins right after a CR LF, so none sits at offset 0 and none starts mid-line.
    EXPECT_TRUE(heading.offset >= 2 && novel.compare(heading.offset - 2, 2, "\r\n") == 0);
  }
  // The same chapters in its UTF-8 twin.
  const std::string utf8 = qinghe::cp936::ToUtf8(novel);
  std::vector<std::string> texts;
  for (const Heading& heading : headings) texts.push_back(qinghe::cp936::ToUtf8(heading.text));
  EXPECT_EQ(Texts(Preset("hui"), utf8, PatternEncoding::Utf8), texts);
}

// Scanning consecutive pieces that each end just after a line feed, passing each piece's start as
// the base offset, must give the same headings with the same absolute offsets as one scan of the
// whole text.
TEST(ChapterRules, ChunksCutAfterLineFeedsGiveTheWholeScan) {
  std::string novel = CorpusNovel();
  if (novel.empty()) {
    // Without the corpus, 200 generated 第N回 chapters with CR LF line ends are scanned instead.
    for (int i = 1; i <= 200; ++i) {
      novel += qinghe::cp936::FromUtf8("第" + std::to_string(i) + "回 标题\r\n正文正文。\r\n");
    }
  }
  for (const char* name : {"default", "hui", "zhang-jie"}) {
    const HeadingRule& rule = Preset(name);
    const HeadingPattern pattern(rule.pattern, PatternEncoding::Gbk, rule.style);
    const std::vector<Heading> whole = Scan(pattern, novel);
    for (const std::size_t chunkSize : {1, 100, 4096, 65536}) {
      std::vector<Heading> chunked;
      for (std::size_t start = 0; start < novel.size();) {
        // The search begins at the last byte a piece of chunkSize bytes would hold, so a line feed
        // there ends the piece; with chunkSize 1 and start 0 it begins at byte 0, making each
        // piece exactly one line. With no later line feed the piece runs to the end of the text.
        std::size_t end = novel.find('\n', std::min(start + chunkSize, novel.size()) - 1);
        end = end == std::string::npos ? novel.size() : end + 1;
        ASSERT_EQ(pattern.Scan(std::string_view(novel).substr(start, end - start), start, chunked),
                  "");
        start = end;
      }
      EXPECT_EQ(chunked, whole) << name << " in chunks of " << chunkSize;
    }
  }
}
