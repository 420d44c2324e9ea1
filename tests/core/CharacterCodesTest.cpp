/*
 * Tests EncodeChar, which gives the bytes of one code point in a chosen encoding or an empty
 * string when that encoding has none, and CharLength, which gives the byte length of the character
 * at an offset and falls back to 1 for bytes that form no complete character.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterCodes.h"

using qinghe::CharLength;
using qinghe::EncodeChar;
using qinghe::PatternEncoding;

// One character can have the same bytes in GBK and GB18030 but different ones in Big5; only
// GB18030 reaches a code point beyond U+FFFF, with four bytes, and a surrogate code point gets no
// bytes in GBK.
TEST(CharacterCodes, EncodesCharactersInTheirCode) {
  struct Case {
    PatternEncoding encoding;
    char32_t character;
    std::string bytes;  // empty: the code has no such character
  } cases[] = {
      {PatternEncoding::Gbk, U'第', "\xB5\xDA"},
      {PatternEncoding::Gb18030, U'第', "\xB5\xDA"},
      {PatternEncoding::Big5, U'第', "\xB2\xC4"},
      {PatternEncoding::Utf8, U'第', "第"},
      {PatternEncoding::Gbk, U'\u3000', "\xA1\xA1"},
      {PatternEncoding::Big5, U'\u3000', "\xA1\x40"},
      {PatternEncoding::Gbk, U'\u20AC', "\x80"},
      {PatternEncoding::Gb18030, U'\U00020000', "\x95\x32\x82\x36"},
      {PatternEncoding::Gbk, U'\U00020000', ""},
      {PatternEncoding::Big5, U'这', ""},
      {PatternEncoding::Gbk, U'\xD800', ""},
      {PatternEncoding::Big5, U'a', "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeChar(c.encoding, c.character), c.bytes)
        << qinghe::CodeName(c.encoding) << " U+" << std::hex << static_cast<unsigned>(c.character);
  }
}

// A lead byte without a valid trail, a sequence cut off by the end, and a GB18030 four-byte code
// read as GBK each count as one byte.
TEST(CharacterCodes, LengthOfTheCharacterAtAnOffset) {
  struct Case {
    PatternEncoding encoding;
    std::string text;
    std::size_t length;  // of the character at offset 0
  } cases[] = {
      {PatternEncoding::Gbk, "\xB5\xDA", 2},
      {PatternEncoding::Gbk, "\x81\x40", 2},
      {PatternEncoding::Gbk, "\x81\x7F", 1},  // no trail byte: the lead alone
      {PatternEncoding::Gbk, "\xB5", 1},      // cut by the end
      {PatternEncoding::Gbk, "\x80\x40", 1},
      {PatternEncoding::Gbk, "\xFF\x40", 1},
      {PatternEncoding::Gbk, "\x95\x32\x82\x36", 1},
      {PatternEncoding::Gb18030, "\x95\x32\x82\x36", 4},
      {PatternEncoding::Gb18030, "\x95\x32\x82", 1},
      {PatternEncoding::Big5, "\xA4\x40", 2},
      {PatternEncoding::Big5, "\xA4\x80", 1},
      {PatternEncoding::Utf8, "第", 3},
      {PatternEncoding::Utf8, "\xE7\xAC", 1},
      {PatternEncoding::Utf8, "\xF0\x9F\x98\x80", 4},
      {PatternEncoding::Utf8, "\x80", 1},
      {PatternEncoding::Utf8, "a", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharLength(c.encoding, c.text, 0), c.length)
        << qinghe::CodeName(c.encoding) << " " << c.text;
  }
}
