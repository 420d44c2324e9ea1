#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CharacterCut.h"
#include "IconvText.h"

using qinghe::TextEncoding;

TEST(CharacterCut, DoubleByteRuleFitsTheDoubleByteCodesOnly) {
  EXPECT_TRUE(qinghe::UsesDoubleByteRule(TextEncoding::Gbk));
  EXPECT_TRUE(qinghe::UsesDoubleByteRule(TextEncoding::Big5));
  EXPECT_TRUE(qinghe::UsesDoubleByteRule(TextEncoding::Big5Hkscs));
  EXPECT_FALSE(qinghe::UsesDoubleByteRule(TextEncoding::Gb18030));
  EXPECT_FALSE(qinghe::UsesDoubleByteRule(TextEncoding::Utf8));
  EXPECT_FALSE(qinghe::UsesDoubleByteRule(TextEncoding::Utf16Le));
  EXPECT_FALSE(qinghe::UsesDoubleByteRule(TextEncoding::Utf16Be));
}

TEST(CharacterCut, Utf8PartEndsBeforeACharacterCutOff) {
  const std::pair<std::string_view, size_t> cases[] = {
      {"", 0},
      {"ab", 2},
      {"a\xC3\xA9", 3},               // é whole
      {"a\xC3", 1},                   // é cut after its lead
      {"a\xE4\xB8\xAD", 4},           // 中 whole
      {"a\xE4\xB8", 1},               // 中 cut after two bytes
      {"a\xE4", 1},                   // ... after one
      {"a\xF0\x9F\x98\x80", 5},       // 😀 whole
      {"a\xF0\x9F\x98", 1},           // 😀 cut after three bytes
      {"\xE4\xB8\xAD\xF0\x9F", 3},    // ... after two
      {"\xE4\xB8", 2},                // only the start of a character: taken whole
      {"\xF0\x9F\x98", 3},            //
      {"a\x80\x80", 3},               // stray continuation bytes are no character to keep
      {"a\x80\x80\x80\x80\x80", 6},   //
      {"a\xE0\x80", 3},               // an overlong start is no character either
      {"a\xED\xA0", 3},               // nor a surrogate
      {"a\xF5\x80", 3},               // nor a lead byte beyond U+10FFFF
      {"a\xC3\xA9\xE4\xB8\xADz", 7},  //
  };
  for (const auto& [chunk, length] : cases) {
    EXPECT_EQ(qinghe::Utf8PartLength(chunk), length) << testing::PrintToString(chunk);
  }
}

TEST(CharacterCut, Gb18030PartEndsBeforeACharacterCutOff) {
  const std::pair<std::string_view, size_t> cases[] = {
      {"", 0},
      {"ab", 2},
      {"a\xB0\xA1", 3},                 // a two-byte character whole
      {"a\xB0", 1},                     // ... cut
      {"a\x81\x30\x81\x30", 5},         // a four-byte character whole
      {"a\x81\x30\x81", 1},             // cut after three bytes
      {"a\x81\x30", 1},                 // ... after two
      {"a\x81", 1},                     // ... after one
      {"\xB0\xA1\x81\x30\x81", 2},      //
      {"\x81\x30\x81", 3},              // only the start of a character: taken whole
      {"1\xB0\xA1\xB0", 3},             // the pair before the cut is read from the start
      {"\xB0\x31\x81\x30\x82", 4},      // B0 31 81 30 is one character, 82 a cut
      {"\x81\x30\x81\x30\x81\x30", 4},  //
      {"\x81\x30\x81\x30\x30\x81", 5},  //
      {"a\x81\x0A\x81", 3},             // a lead byte before a line end is a bad byte
      {"\x81\x30\x41\x81", 3},          // 81 30 41 is a bad lead, two ASCII bytes
      {"\xB0\xA1\xB0\xA1\xB0\xA1\xB0", 6},
  };
  for (const auto& [chunk, length] : cases) {
    EXPECT_EQ(qinghe::Gb18030PartLength(chunk), length) << testing::PrintToString(chunk);
  }
}

namespace {

// A text of ASCII, two-, three- and four-byte characters in UTF-8.
std::string MixedUtf8(std::mt19937& random, size_t characters) {
  static const char* const kPieces[] = {"a", " ", "\r\n", "é", "中", "国", "，", "😀", "𠀀"};
  std::string text;
  for (size_t i = 0; i < characters; ++i) text += kPieces[random() % std::size(kPieces)];
  return text;
}

// Cuts text into parts of at most partSize bytes by rule, and checks that each part is
// whole characters: the parts join to the text, and each part converts alone as it does in
// the text.
template <typename Rule>
void ExpectWholeParts(const std::string& text, const char* encoding, size_t partSize, Rule rule) {
  std::string joined;
  for (size_t done = 0; done < text.size();) {
    const std::string_view chunk = std::string_view(text).substr(done, partSize);
    const size_t length = rule(chunk);
    ASSERT_GT(length, 0u);
    ASSERT_NO_THROW(IconvText(chunk.substr(0, length), "UTF-8", encoding))
        << "part at " << done << " of size " << partSize;
    joined += chunk.substr(0, length);
    done += length;
  }
  EXPECT_EQ(joined, text);
}

}  // namespace

// Every part size from 4 bytes (the longest character) up cuts only between characters.
TEST(CharacterCut, PartsOfEverySizeHoldWholeCharacters) {
  std::mt19937 random(936);
  const std::string utf8 = MixedUtf8(random, 400);
  const std::string gb18030 = IconvText(utf8, "GB18030", "UTF-8");
  for (size_t partSize = 4; partSize <= 64; ++partSize) {
    ExpectWholeParts(utf8, "UTF-8", partSize, qinghe::Utf8PartLength);
    ExpectWholeParts(gb18030, "GB18030", partSize, qinghe::Gb18030PartLength);
  }
}
