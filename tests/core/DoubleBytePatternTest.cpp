/*
 * Checks that a pattern rewritten for GBK, GB18030 or Big5 text finds what the same pattern finds
 * in UTF-8. Encode converts the test text with iconv. FirstMatch compiles either the UTF-8 pattern
 * itself or the output of TranslateForDoubleByte with PCRE2. It drops any match that
 * StartsCharacter shows begins inside a character. The tests also cover case folding of trail
 * bytes, what a dot takes, the byte-dot mode, and refusals that name the character position.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "DoubleBytePattern.h"

// pcre2.h needs this width defined before it is included; it maps the generic pcre2_* names to the
// 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <optional>
#include <string>

#include "CodePage.h"

using qinghe::PatternEncoding;

namespace {

// text in the code, or nothing when the code lacks one of its characters.
std::optional<std::string> Encode(std::string_view utf8, PatternEncoding encoding) {
  if (encoding == PatternEncoding::Utf8) return std::string(utf8);
  // Any encoding other than Utf8, Gbk or Gb18030 is treated as Big5 and converted through the
  // BIG5-HKSCS table.
  const char* name = encoding == PatternEncoding::Gbk       ? "CP936"
                     : encoding == PatternEncoding::Gb18030 ? "GB18030"
                                                            : "BIG5-HKSCS";
  const iconv_t cd = iconv_open(name, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four output bytes per input byte is room enough, because no character of these codes takes
  // more than four bytes, and each character takes at least one input byte.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  // The second call, with null input, flushes the converter. If either call fails, for example on
  // a character the code lacks, the result is nullopt.
  const bool converted =
      iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
      iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!converted) return std::nullopt;
  // outLeft is the unused tail of the buffer, so this keeps only the converted bytes.
  out.resize(out.size() - outLeft);
  return out;
}

// Whether a character of the code starts at offset, counted from the start of subject.
bool StartsCharacter(std::string_view subject, std::size_t offset, PatternEncoding encoding) {
  // Bytes past the end read as 0, so a lead byte at the very end counts as one byte.
  const auto byte = [&](std::size_t i) -> unsigned {
    return i < subject.size() ? subject[i] & 0xFF : 0;
  };
  // The walk starts from the beginning because lead and trail byte ranges overlap; only a scan
  // from a known boundary can tell them apart.
  std::size_t at = 0;
  while (at < offset) {
    const unsigned lead = byte(at);
    std::size_t length = 1;
    if (encoding == PatternEncoding::Utf8) {
      while ((byte(at + length) & 0xC0) == 0x80) ++length;
    } else if (lead >= 0x81 && lead <= 0xFE) {
      const unsigned trail = byte(at + 1);
      // This is the GB18030 four-byte form, where the second byte is a digit, as in 81 30 81 30.
      if (encoding == PatternEncoding::Gb18030 && trail >= 0x30 && trail <= 0x39) {
        length = 4;
      } else if (trail >= 0x40 && trail != 0x7F && trail != 0xFF) {
        length = 2;
      }
    }
    at += length;
  }
  // If the last step jumps past offset, offset lies inside a character. For example, with C4 B5 DA
  // A1 and offset 1, at goes from 0 to 2, and the result is false.
  return at == offset;
}

// The first match of pattern in subject, compiled as the heading rules are: per line, lines
// ending at CR or LF; UTF for UTF-8, the translated bytes otherwise. nullopt when none.
std::optional<std::string> FirstMatch(std::string_view pattern, std::string_view subject,
                                      PatternEncoding encoding) {
  std::string bytes(pattern);
  // MULTILINE makes ^ and $ work per line. The ANYCRLF newline set below makes CR, LF and CR LF
  // each end a line.
  std::uint32_t options = PCRE2_MULTILINE;
  if (encoding == PatternEncoding::Utf8) {
    // MATCH_INVALID_UTF lets the search run over invalid UTF-8 instead of failing.
    options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  } else {
    // With false, dots are rewritten too; ByteDotsKeepTheByteMeaning shows that true leaves them
    // as they are.
    const qinghe::BytePattern translated = qinghe::TranslateForDoubleByte(pattern, encoding, false);
    EXPECT_TRUE(translated.ok) << pattern << ": " << translated.error.Message();
    bytes = translated.bytes;
  }
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.data()), bytes.size(),
                                   options, &error, &offset, context);
  pcre2_compile_context_free(context);
  EXPECT_NE(code, nullptr) << pattern << " compiled as " << bytes;
  if (!code) return std::nullopt;
  // The match data is sized from the pattern. at[0] and at[1] are the start and end of the last
  // match.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  const PCRE2_SIZE* at = pcre2_get_ovector_pointer(data);
  std::optional<std::string> match;
  // Like the scan, a match only counts where a character starts.
  for (std::size_t from = 0; from <= subject.size(); from = at[0] + 1) {
    if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0,
                    data, nullptr) < 0) {
      break;
    }
    if (StartsCharacter(subject, at[0], encoding)) {
      match = std::string(subject.substr(at[0], at[1] - at[0]));
      break;
    }
  }
  pcre2_match_data_free(data);
  pcre2_code_free(code);
  return match;
}

}  // namespace

// Each case is checked first in UTF-8, then in each double-byte code.
TEST(DoubleBytePattern, MatchesWhatTheSamePatternMatchesInUtf8) {
  struct Case {
    const char* pattern;
    const char* subject;
    const char* match;  // nullptr: none
  } cases[] = {
      {"第.章", "他第一章", "第一章"},
      {"第.{1,3}章", "第一二章", "第一二章"},
      {"第+", "第第第x", "第第第"},
      {"第{2}", "第第第", "第第"},
      {"\\Q第\\E+", "第第", "第第"},
      {"\\Q第.\\E", "第一第.", "第."},
      {"第(?#注释)一", "第一", "第一"},
      {"[一二三]+章", "第三二一章", "三二一章"},
      {"[^一二三]", "一二三四", "四"},
      {"[^a]", "a甲", "甲"},
      {"[\\x{4E00}-\\x{9FA5}]+", "ab第一章cd", "第一章"},
      {"[０-９]+", "第１２章", "１２"},
      {"[-一]+", "x-一", "-一"},
      {"[\\x{41}-\\x{5A}]+", "xAB", "AB"},
      {"[[:digit:]]+", "第12章", "12"},
      {"[\\h]+", "x \u3000x", " \u3000"},
      {"\\D\\D", "12甲乙", "甲乙"},
      {"\\W", "ab甲", "甲"},
      {"\\S+", " \u3000甲 ", "\u3000甲"},
      {"\\h+第", "\u3000 第", "\u3000 第"},
      {"\\H", "\u3000甲", "甲"},
      {"\\N+", "甲乙\r\n", "甲乙"},
      {".+", "甲乙\r\n丙", "甲乙"},
      {"\\x{7B2C}一", "第一", "第一"},
      {"\\第", "第", "第"},
      {"第\\d+章", "第12章", "第12章"},
      {"(?i:第a)", "第A", "第A"},
      {"(?-s)第.章", "第一章", "第一章"},
      {"^第", "甲第\n第", "第"},
      {"章$", "甲章乙\r\n第一章\r\n", "章"},
      {"(第|章)+", "第章第", "第章第"},
      {"(?<=第)一", "第一", "一"},
      {"第[^章]*章", "第一\n章", "第一\n章"},
      {"第一章", "第二章", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> utf8 = FirstMatch(c.pattern, c.subject, PatternEncoding::Utf8);
    EXPECT_EQ(utf8, c.match ? std::optional<std::string>(c.match) : std::nullopt) << c.pattern;
    for (const PatternEncoding encoding :
         {PatternEncoding::Gbk, PatternEncoding::Gb18030, PatternEncoding::Big5}) {
      const auto subject = Encode(c.subject, encoding);
      const auto match = c.match ? Encode(c.match, encoding) : std::nullopt;
      if (!subject || (c.match && !match)) continue;  // Big5 lacks a simplified character
      EXPECT_EQ(FirstMatch(c.pattern, *subject, encoding), match)
          << c.pattern << " in code " << static_cast<int>(encoding);
    }
  }
}

TEST(DoubleBytePattern, CaseFoldingNeverChangesATrailByte) {
  // Two GBK characters that differ only in a trail byte that is a letter: 0x61 and 0x41.
  const std::string lower = "\x81\x61";
  const std::string upper = "\x81\x41";
  // The pattern carries the UTF-8 form of the GBK character, so the translation turns it back into
  // 81 61.
  const std::string lowerUtf8 = qinghe::cp936::ToUtf8(lower);
  for (const std::string& pattern : {"(?i)" + lowerUtf8, "(?i)[" + lowerUtf8 + "]"}) {
    // A match here would mean (?i) folded the trail byte 0x41 into 0x61.
    EXPECT_EQ(FirstMatch(pattern, upper, PatternEncoding::Gbk), std::nullopt) << pattern;
    EXPECT_EQ(FirstMatch(pattern, lower, PatternEncoding::Gbk), lower) << pattern;
  }
}

TEST(DoubleBytePattern, DotTakesWholeCharactersOfItsCode) {
  // A four-byte GB18030 character is one character there, and no GBK character.
  const std::string gb18030 = *Encode("第\U00020000章", PatternEncoding::Gb18030);
  EXPECT_EQ(FirstMatch("第.章", gb18030, PatternEncoding::Gb18030), gb18030);
  // In GBK the four-byte sequence is not one character, so no dot can take it whole.
  EXPECT_EQ(FirstMatch("第.章", gb18030, PatternEncoding::Gbk), std::nullopt);
  // A Big5 trail byte may be "@" or "^": 一 is A4 40, 回 is A6 5E.
  const std::string big5 = *Encode("第一回回", PatternEncoding::Big5);
  // The trail bytes 40 and 5E must stay inside their characters and never act as pattern text or
  // line anchors.
  EXPECT_EQ(FirstMatch("^第.回+$", big5, PatternEncoding::Big5), big5);
  // Never half of a GBK character: 0xB5 0xDA (第) inside 牡 0xC4 0xB5 and 0xDA 0xA1.
  EXPECT_EQ(FirstMatch("^.第", "\xC4\xB5\xDA\xA1", PatternEncoding::Gbk), std::nullopt);
}

TEST(DoubleBytePattern, ByteDotsKeepTheByteMeaning) {
  const qinghe::BytePattern translated =
      qinghe::TranslateForDoubleByte("第.{1,50}章 +.*", PatternEncoding::Gbk, true);
  ASSERT_TRUE(translated.ok);
  // Only the Chinese characters become byte escapes; dots, counts and spaces are copied unchanged.
  EXPECT_EQ(translated.bytes, "\\x{B5}\\x{DA}.{1,50}\\x{D5}\\x{C2} +.*");
}

TEST(DoubleBytePattern, ConstructsItCannotTranslateAreRefusedWithTheirPlace) {
  struct Case {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"第\\p{Han}", "规则无效：GBK 小说不支持 \\p（第2个字符）"},
      {"\\X", "规则无效：GBK 小说不支持 \\X（第1个字符）"},
      {"第\\C", "规则无效：GBK 小说不支持 \\C（第2个字符）"},
      {"(?s)第.章", "规则无效：GBK 小说不支持 (?s)（第1个字符）"},
      {"第(?x) 一", "规则无效：GBK 小说不支持 (?x)（第2个字符）"},
      {"[^\\D]", "规则无效：GBK 小说不支持 [\\D]（第3个字符）"},
      {"[[:^alpha:]]", "规则无效：GBK 小说不支持 [:^alpha:]（第2个字符）"},
      {"第😀", "规则无效：GBK 编码中没有「😀」（第2个字符）"},
      {"\\x{1F600}", "规则无效：GBK 编码中没有「😀」（第1个字符）"},
      {"[第-章]", "规则无效：字符范围顺序颠倒（第2个字符）"},
      {"第\xFF", "规则无效：不是有效的 UTF-8 文本（第2个字符）"},
  };
  for (const Case& c : cases) {
    const qinghe::BytePattern translated =
        qinghe::TranslateForDoubleByte(c.pattern, PatternEncoding::Gbk, false);
    // The position counts characters from 1, not bytes. In 第\p{Han}, \p is the second character.
    EXPECT_FALSE(translated.ok) << c.pattern;
    EXPECT_EQ(translated.error.Message(), c.message) << c.pattern;
  }
}
