#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "CodePage.h"
#include "EncodingDetection.h"
#include "IconvText.h"
#include "TempDir.h"

using namespace std::string_literals;
using qinghe::DetectedEncoding;
using qinghe::TextEncoding;

namespace {

// A few lines of prose in UTF-8, to be put into other encodings.
const std::string kProse =
    "第一回 宴桃園豪傑三結義\r\n"
    "話說天下大勢，分久必合，合久必分。周末七國分爭，並入於秦。\r\n"
    "及秦滅之後，楚、漢分爭，又並入於漢。漢朝自高祖斬白蛇而起義，一統天下。\r\n";

std::string Gbk(std::string_view utf8) {
  return IconvText(utf8, "CP936", "UTF-8");
}

}  // namespace

TEST(EncodingDetection, MarkFirstThenUtf8ThenGb18030ThenUchardet) {
  const struct {
    std::string sample;
    DetectedEncoding detected;
  } cases[] = {
      {"", {TextEncoding::Gbk, 0}},
      {"a", {TextEncoding::Gbk, 0}},
      {"Chapter 1\r\nplain ASCII text\r\n", {TextEncoding::Gbk, 0}},
      // the mark decides, whatever follows
      {"\xEF\xBB\xBF", {TextEncoding::Utf8, 3}},
      {"\xEF\xBB\xBF" + Gbk(kProse), {TextEncoding::Utf8, 3}},
      {"\xEF\xBB", {TextEncoding::Gbk, 0}},
      {"\xFF\xFE", {TextEncoding::Utf16Le, 2}},
      {"\xFF\xFE\0\0"s, {TextEncoding::Utf16Le, 2}},  // UTF-32LE starts the same way
      {"\xFE\xFF\0a"s, {TextEncoding::Utf16Be, 2}},
      // UTF-8 without a mark: four characters of three bytes or more
      {"第一章 abc", {TextEncoding::Gbk, 0}},
      {"第一章 a，", {TextEncoding::Utf8, 0}},
      {"a😀😀😀😀", {TextEncoding::Utf8, 0}},
      {kProse, {TextEncoding::Utf8, 0}},
      {kProse + "\xE4\xB8", {TextEncoding::Utf8, 0}},         // cut by the end of the sample
      {"第一章 Café résumé naïve", {TextEncoding::Gbk, 0}},   // two-byte characters do not count
      {kProse + "\xC0\xAF", {TextEncoding::Gbk, 0}},          // an overlong form
      {kProse + "\xED\xA0\x80", {TextEncoding::Gbk, 0}},      // a surrogate
      {kProse + "\xF4\x90\x80\x80", {TextEncoding::Gbk, 0}},  // beyond U+10FFFF
      {kProse + "\xE4\xB8" + "a", {TextEncoding::Gbk, 0}},    // cut inside the text
      // GBK, and GB18030 only with a four-byte sequence
      {Gbk(kProse), {TextEncoding::Gbk, 0}},
      {IconvText(kProse, "GB18030", "UTF-8"), {TextEncoding::Gbk, 0}},
      {IconvText(kProse + "㐀", "GB18030", "UTF-8"), {TextEncoding::Gb18030, 0}},
      {"\x84\x31\x95\x33" + Gbk(kProse), {TextEncoding::Gb18030, 4}},
      {"a\x81\x30\x81\x30", {TextEncoding::Gb18030, 0}},
      {"a\x81\x30\x81", {TextEncoding::Gbk, 0}},
      // Big5, and HKSCS when it holds characters only HKSCS has (here 峯 and 㐵)
      {IconvText(kProse, "BIG5", "UTF-8"), {TextEncoding::Big5, 0}},
      {IconvText(kProse, "BIG5-HKSCS", "UTF-8"), {TextEncoding::Big5, 0}},
      {IconvText(kProse + "峯㐵\r\n", "BIG5-HKSCS", "UTF-8"), {TextEncoding::Big5Hkscs, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qinghe::DetectEncoding(c.sample), c.detected) << testing::PrintToString(c.sample);
  }
}

TEST(EncodingDetection, LooksOnlyAtTheFirstMebibyte) {
  std::string sample(qinghe::kDetectionSampleSize - 12, 'a');
  EXPECT_EQ(qinghe::DetectEncoding(sample + "中文中文").encoding, TextEncoding::Utf8);
  EXPECT_EQ(qinghe::DetectEncoding("a" + sample + "中文中文").encoding, TextEncoding::Gbk);
  // A character cut by the sample's end is no fault, nor is what comes after the sample.
  EXPECT_EQ(qinghe::DetectEncoding(sample.substr(1) + "中文中文中\xFF").encoding,
            TextEncoding::Utf8);
}

namespace {

// Common characters and punctuation of Chinese prose, all in GBK.
const std::u32string kHanzi =
    U"的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下而"
    U"过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但现前"
    U"些所同日手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此话常与"
    U"活正感见明问力理尔点文几定本公特做外孩相西果走将月十实向声车全信重三机工物气每并别真打太新比";
const std::u32string kPunctuation = U"，。、；：？！“”…—（）《》";

std::string Utf8Of(const std::u32string& text) {
  return IconvText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 4),
                   "UTF-8", "UTF-32LE");
}

// A random text of hanzi, punctuation and ASCII letters, digits and spaces, in UTF-8.
std::string RandomProse(std::mt19937& random, int hanzi) {
  std::u32string text;
  for (int i = 0; i < hanzi;) {
    switch (random() % 8) {
      case 0: text += U"，。abc 12\r\n"[random() % 11]; break;
      case 1: text += kPunctuation[random() % kPunctuation.size()]; break;
      default: text += kHanzi[random() % kHanzi.size()]; ++i;
    }
  }
  return Utf8Of(text);
}

}  // namespace

// The UTF-8 rule over many generated texts: four Chinese characters in UTF-8 make UTF-8,
// and GBK texts of eight double-byte characters or more are never taken for it (nor for
// Big5 or anything else).
TEST(EncodingDetection, Utf8RuleTellsUtf8FromGbk) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 5000; ++round) {
    const std::string utf8 = RandomProse(random, 4 + round % 12);
    ASSERT_EQ(qinghe::DetectEncoding(utf8).encoding, TextEncoding::Utf8) << utf8;
    const std::string gbk = Gbk(RandomProse(random, 8 + round % 40));
    ASSERT_FALSE(qinghe::LooksLikeUtf8(gbk)) << testing::PrintToString(gbk);
    ASSERT_EQ(qinghe::DetectEncoding(gbk).encoding, TextEncoding::Gbk)
        << testing::PrintToString(gbk);
  }
}

// The same for GBK double-byte codes of any shape, not only those of common characters.
TEST(EncodingDetection, Utf8RuleRefusesAnyGbkShapedText) {
  std::mt19937 random(936);
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    for (int i = 0; i < 8; ++i) {
      if (random() % 4 == 0) text += static_cast<char>('a' + random() % 26);
      text += static_cast<char>(0x81 + random() % 126);
      const unsigned trail = 0x40 + random() % 190;
      text += static_cast<char>(trail < 0x7F ? trail : trail + 1);
    }
    ASSERT_FALSE(qinghe::LooksLikeUtf8(text)) << testing::PrintToString(text);
  }
}

TEST(EncodingDetection, ReadsTheStartOfAFile) {
  TempDir dir;
  const auto utf8 = qinghe::DetectFileEncoding(dir.Write("utf8.txt", kProse));
  EXPECT_EQ(utf8.error, 0);
  EXPECT_EQ(utf8.detected, (DetectedEncoding{TextEncoding::Utf8, 0}));
  const auto marked = qinghe::DetectFileEncoding(dir.Write("marked.txt", "\xFF\xFE"));
  EXPECT_EQ(marked.detected, (DetectedEncoding{TextEncoding::Utf16Le, 2}));
  // UTF-8 in the first MiB decides, whatever comes after it.
  const std::string big = std::string(qinghe::kDetectionSampleSize - 100, 'a') + kProse;
  const auto long_ = qinghe::DetectFileEncoding(dir.Write("long.txt", big + Gbk(kProse)));
  EXPECT_EQ(long_.detected.encoding, TextEncoding::Utf8);

  const auto missing = qinghe::DetectFileEncoding(dir / "missing.txt");
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.detected, DetectedEncoding{});
  EXPECT_EQ(qinghe::DetectFileEncoding(dir.path()).error, EISDIR);
}
