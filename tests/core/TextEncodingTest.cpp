/*
 * Checks the table of seven text encodings. Each encoding has a display name and a command-line
 * name, and ParseEncodingName maps both spellings, plus a few common others, back to the encoding.
 * MarkLength says how many leading bytes of a text are that encoding's byte order mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextEncoding.h"

using qinghe::TextEncoding;

TEST(TextEncoding, NamesRoundTrip) {
  const struct {
    TextEncoding encoding;
    std::string_view display, commandLine;
  } cases[] = {
      {TextEncoding::Gbk, "GBK", "gbk"},
      {TextEncoding::Utf8, "UTF-8", "utf-8"},
      {TextEncoding::Utf16Le, "UTF-16LE", "utf-16le"},
      {TextEncoding::Utf16Be, "UTF-16BE", "utf-16be"},
      {TextEncoding::Gb18030, "GB18030", "gb18030"},
      {TextEncoding::Big5, "Big5", "big5"},
      {TextEncoding::Big5Hkscs, "Big5-HKSCS", "big5-hkscs"},
  };
  // The case count must match kTextEncodings, so an encoding added there without a row here fails.
  ASSERT_EQ(std::size(cases), qinghe::kTextEncodings.size());
  for (const auto& c : cases) {
    EXPECT_EQ(qinghe::DisplayName(c.encoding), c.display);
    EXPECT_EQ(qinghe::CommandLineName(c.encoding), c.commandLine);
    EXPECT_EQ(qinghe::ParseEncodingName(c.commandLine), c.encoding);
    EXPECT_EQ(qinghe::ParseEncodingName(c.display), c.encoding);
  }
  // DisplayName also takes an encoding with its mark length; only UTF-8 with a mark gets a suffix,
  // and a UTF-16LE mark adds nothing.
  EXPECT_EQ(qinghe::DisplayName({TextEncoding::Utf8, 3}), "UTF-8 (BOM)");
  EXPECT_EQ(qinghe::DisplayName({TextEncoding::Utf8, 0}), "UTF-8");
  EXPECT_EQ(qinghe::DisplayName({TextEncoding::Utf16Le, 2}), "UTF-16LE");
}

TEST(TextEncoding, ParsesCommonSpellingsAndRefusesTheRest) {
  EXPECT_EQ(qinghe::ParseEncodingName("UTF8"), TextEncoding::Utf8);
  EXPECT_EQ(qinghe::ParseEncodingName("utf16be"), TextEncoding::Utf16Be);
  EXPECT_EQ(qinghe::ParseEncodingName("CP936"), TextEncoding::Gbk);
  EXPECT_EQ(qinghe::ParseEncodingName("Big5HKSCS"), TextEncoding::Big5Hkscs);
  // Names are matched whole: a trailing blank, a prefix, extra characters or an unlisted encoding
  // give nullopt.
  for (const char* name : {"", "utf", "utf-8 ", "gb2312x", "latin1", "big"}) {
    EXPECT_EQ(qinghe::ParseEncodingName(name), std::nullopt) << name;
  }
}

TEST(TextEncoding, MarksBelongToTheirEncoding) {
  const struct {
    TextEncoding encoding;
    std::string_view text;
    size_t mark;
  } cases[] = {
      {TextEncoding::Utf8, "\xEF\xBB\xBF", 3},
      {TextEncoding::Utf8,
       "\xEF\xBB\xBF"
       "a",
       3},
      {TextEncoding::Utf8, "\xEF\xBB", 0},
      {TextEncoding::Utf8, "\xFF\xFE", 0},
      {TextEncoding::Utf16Le,
       "\xFF\xFE"
       "a",
       2},
      {TextEncoding::Utf16Le, "\xFE\xFF", 0},
      {TextEncoding::Utf16Be, "\xFE\xFF", 2},
      {TextEncoding::Gb18030, "\x84\x31\x95\x33\xB0\xA1", 4},
      {TextEncoding::Gb18030, "\x84\x31\x95", 0},
      {TextEncoding::Gbk, "\xEF\xBB\xBF", 0},  // GBK and Big5 have no mark
      {TextEncoding::Big5, "\xFE\xFF", 0},
      {TextEncoding::Big5Hkscs, "\xFF\xFE", 0},
  };
  // A mark counts only when it is complete and belongs to the encoding asked for; a cut-off mark,
  // another encoding's mark, or any text for GBK and Big5 gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(qinghe::MarkLength(c.encoding, c.text), c.mark)
        << qinghe::DisplayName(c.encoding) << " " << c.text;
  }
}
