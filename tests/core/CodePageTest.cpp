#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CodePage.h"

namespace cp = qinghe::cp936;

TEST(CodePage, LeadBytes) {
  EXPECT_FALSE(cp::IsLeadByte(0x00));
  EXPECT_FALSE(cp::IsLeadByte(0x7F));
  EXPECT_FALSE(cp::IsLeadByte(0x80));
  EXPECT_TRUE(cp::IsLeadByte(0x81));
  EXPECT_TRUE(cp::IsLeadByte(0xFE));
  EXPECT_FALSE(cp::IsLeadByte(0xFF));
}

TEST(CodePage, DecodesTextAndMarksBadBytes) {
  EXPECT_EQ(cp::ToUtf8("\xB5\xDA\xD2\xBB\xD5\xC2 a"), "第一章 a");
  EXPECT_EQ(cp::ToUtf8("\x80"), "€");
  // An unmapped pair is one replacement; a lead byte without a trail, and 0xFF, are one each.
  EXPECT_EQ(cp::ToUtf8("\xFE\x8B"
                       "a"),
            "\uFFFD"
            "a");
  EXPECT_EQ(cp::ToUtf8("\xB5\x0A"), "\uFFFD\n");
  EXPECT_EQ(cp::ToUtf8("\xFF\xB5"), "\uFFFD\uFFFD");
  EXPECT_EQ(cp::ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, EncodesAndUsesQuestionMarkForTheRest) {
  EXPECT_EQ(cp::FromUtf8("第一章 a"), "\xB5\xDA\xD2\xBB\xD5\xC2 a");
  EXPECT_EQ(cp::FromUtf8("€"), "\x80");
  EXPECT_EQ(cp::FromUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(cp::FromUtf8("😀x"), "?x");             // beyond the BMP: one '?'
  EXPECT_EQ(cp::FromUtf8("\xED\xA0\x80x"), "?x");  // an encoded surrogate
  EXPECT_EQ(cp::FromUtf8("\xE4\xB8x"), "?x");      // a cut-off sequence
  EXPECT_EQ(cp::FromUtf8("\xC0\xAF"), "??");       // an overlong form: each byte
  EXPECT_EQ(cp::FromUtf8("\u0E01"), "?");          // Thai: not in GBK
}

TEST(CodePage, UpperCasingKeepsLengthAndCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abz AZ 09", "ABZ AZ 09"},
      {"\xA3\xE1\xA3\xFA", "\xA3\xC1\xA3\xDA"},                  // full-width a, z
      {"\xA6\xC1\xA6\xD8", "\xA6\xA1\xA6\xB8"},                  // alpha, omega
      {"\xA7\xD1\xA7\xD7\xA7\xF1", "\xA7\xA1\xA7\xA7\xA7\xC1"},  // a, io, ya
      {"\xB0\x61", "\xB0\x61"},  // a trail byte 0x61 is part of its character
      {"a\xB0", "A\xB0"},        // a lead byte at the end
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    cp::ToUpperInPlace(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

namespace {

// A code point below 0x10000 in UTF-8, written out independently of the code under test.
std::string Utf8(unsigned code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (code < 0x800) {
    return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

}  // namespace

// The Unicode consortium's CP936 table, where present: every two-byte character it maps
// decodes to its code point and encodes back to the same bytes.
TEST(CodePage, AgreesWithTheConsortiumTable) {
  std::ifstream table(QINGHE_CORPUS_DIR "/CP936.TXT");
  if (!table) GTEST_SKIP() << "CP936.TXT is not beside the project";
  int checked = 0;
  for (std::string line; std::getline(table, line);) {
    unsigned gbk = 0, unicode = 0;
    if (std::sscanf(line.c_str(), "0x%x\t0x%x", &gbk, &unicode) != 2 || gbk < 0x100) continue;
    const std::string bytes{static_cast<char>(gbk >> 8), static_cast<char>(gbk & 0xFF)};
    const std::string utf8 = Utf8(unicode);
    ASSERT_EQ(cp::ToUtf8(bytes), utf8) << line;
    ASSERT_EQ(cp::FromUtf8(utf8), bytes) << line;
    ++checked;
  }
  EXPECT_EQ(checked, 21791);
}
