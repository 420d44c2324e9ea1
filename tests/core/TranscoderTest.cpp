/*
 * Tests qinghe::Transcoder, which turns text in one of several source encodings into GBK or UTF-8.
 * Each character the target lacks and each malformed byte run becomes "?", and the two are counted
 * apart. Convert feeds the whole text in one call. ConvertInPieces feeds it the way a streaming
 * reader would, handing back whatever a call left unread. The results are checked against each
 * other, against iconv through IconvText, and against the cp936 converter. Further tests cover the
 * MaxOutputSize buffer bound and the whole-text helpers DecodeToUtf8 and EncodeUtf8.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CodePage.h"
#include "IconvText.h"
#include "Transcoder.h"

using namespace std::string_literals;
using qinghe::ConversionTarget;
using qinghe::TextEncoding;
using qinghe::TranscodeCounts;

namespace {

constexpr ConversionTarget kGbk = ConversionTarget::Gbk, kUtf8 = ConversionTarget::Utf8;

struct Converted {
  std::string text;
  TranscodeCounts counts;
};

// text converted whole.
Converted Convert(TextEncoding source, ConversionTarget target, std::string_view text) {
  qinghe::Transcoder transcoder(source, target);
  Converted result;
  // With last set to true the string overload must consume every byte. Its return value is the
  // count of bytes read.
  EXPECT_EQ(transcoder.Convert(text, true, result.text), text.size());
  result.counts = transcoder.counts();
  return result;
}

// text converted as a file reader hands it over: pieces of pieceSize bytes, each after what
// the last call left unread.
Converted ConvertInPieces(TextEncoding source, ConversionTarget target, std::string_view text,
                          size_t pieceSize) {
  qinghe::Transcoder transcoder(source, target);
  Converted result;
  std::string pending;
  // The "at == 0" clause makes one call, with last true, even for empty text. For 10 bytes in
  // pieces of 4, at takes 0, 4 and 8, and only at 8 is 8+4 >= 10, so last is true.
  for (size_t at = 0; at < text.size() || at == 0; at += pieceSize) {
    pending += text.substr(at, pieceSize);
    const bool last = at + pieceSize >= text.size();
    // Bytes Convert did not consume, such as a character cut at the piece end, stay in pending and
    // get the next piece appended.
    pending.erase(0, transcoder.Convert(pending, last, result.text));
  }
  EXPECT_EQ(pending, "");
  result.counts = transcoder.counts();
  return result;
}

// Splits each code unit into its two bytes in the chosen order. For example, 0x4E2D gives
// "\x4E\x2D" big-endian and "\x2D\x4E" little-endian. Surrogate pairs pass through as two units.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

const std::string kFirstChapterGbk = "\xB5\xDA\xD2\xBB\xD5\xC2";  // 第一章

}  // namespace

// A character the target cannot hold is unmappable and becomes one "?". Each byte that starts no
// valid sequence is malformed and also becomes one "?". In the GB18030 row "\x81\x0A" gives "?"
// and then "\n", so after a failed lead byte the next byte is read again.
TEST(Transcoder, ConvertsAndCountsWhatItReplaces) {
  const struct {
    TextEncoding source;
    ConversionTarget target;
    std::string in, out;
    TranscodeCounts counts;  // unmappable, malformed
  } cases[] = {
      // UTF-8
      {TextEncoding::Utf8, kGbk, "第一章 a\r\n", kFirstChapterGbk + " a\r\n", {}},
      {TextEncoding::Utf8, kGbk, "€é", "\x80\xA8\xA6", {}},
      {TextEncoding::Utf8, kGbk, "a\0b"s, "a\0b"s, {}},
      {TextEncoding::Utf8, kGbk, "😀ก", "??", {2, 0}},  // beyond U+FFFF; Thai
      {TextEncoding::Utf8,
       kGbk,
       "\xE4\xB8"
       "a\xC0\xAF",
       "??a??",
       {0, 4}},
      {TextEncoding::Utf8, kGbk, "\xED\xA0\xBD\xED\xB8\x80", "??????", {0, 6}},  // surrogates
      {TextEncoding::Utf8, kGbk, "\xF4\x90\x80\x80\xFF\x80", "??????", {0, 6}},
      {TextEncoding::Utf8, kGbk, "a\xE4\xB8", "a??", {0, 2}},  // cut by the end
      {TextEncoding::Utf8, kUtf8, "第😀é\0"s, "第😀é\0"s, {}},
      {TextEncoding::Utf8,
       kUtf8,
       "\xE4\xB8"
       "a\xF0\x9F\x98",
       "??a???",
       {0, 5}},
      // UTF-16
      {TextEncoding::Utf16Le, kGbk, Utf16(u"第一章 a", false), kFirstChapterGbk + " a", {}},
      {TextEncoding::Utf16Be, kGbk, Utf16(u"第😀ก", true), "\xB5\xDA??", {2, 0}},
      {TextEncoding::Utf16Le,
       kGbk,
       Utf16(u"\xD800"
             u"a\xDC00",
             false),
       "?a?",
       {0, 2}},
      {TextEncoding::Utf16Le, kGbk, Utf16(u"a", false) + "b", "a?", {0, 1}},  // an odd byte
      {TextEncoding::Utf16Be, kUtf8, Utf16(u"第😀é\0"s, true), "第😀é\0"s, {}},
      {TextEncoding::Utf16Le, kUtf8, Utf16(u"\xDBFF", false), "?", {0, 1}},
      // GBK
      {TextEncoding::Gbk, kGbk, "\xFF\xB5\x0A\x80", "\xFF\xB5\x0A\x80", {}},  // unchecked
      {TextEncoding::Gbk, kUtf8, kFirstChapterGbk + "\x80 a", "第一章€ a", {}},
      {TextEncoding::Gbk, kUtf8, "\xFF\xB5\x0A\xFE\x8B\xB5", "??\n??", {0, 4}},
      {TextEncoding::Gbk, kUtf8, "\xB5\xDA\xB5", "第?", {0, 1}},
      // GB18030
      {TextEncoding::Gb18030, kGbk, kFirstChapterGbk + "\xA2\xE3", kFirstChapterGbk + "\x80", {}},
      {TextEncoding::Gb18030, kGbk, IconvText("㐀😀a", "GB18030", "UTF-8"), "??a", {2, 0}},
      {TextEncoding::Gb18030, kUtf8, IconvText("第㐀😀", "GB18030", "UTF-8"), "第㐀😀", {}},
      {TextEncoding::Gb18030,
       kUtf8,
       "\x80\xFF\x81\x0A\x81\x30"
       "A",
       "???\n?0A",
       {0, 4}},
      {TextEncoding::Gb18030,
       kUtf8,
       "\x84\x31\xA5\x30"
       "a",
       "?a",
       {0, 1}},  // an unassigned four-byte code is one "?"
      {TextEncoding::Gb18030, kUtf8, "a\x81\x30\x81", "a?0?", {0, 2}},
      // Big5
      {TextEncoding::Big5, kGbk, "\xA4\xA4\xA4\xE5", "\xD6\xD0\xCE\xC4", {}},  // 中文
      {TextEncoding::Big5, kUtf8, "\xA3\xC0\xA4\xA4\xA4\x0A\xFF", "?中?\n?", {0, 3}},
      {TextEncoding::Big5Hkscs, kUtf8, "\x88\x62\xA4\xA4", "\u00CA\u0304中", {}},
      {TextEncoding::Big5Hkscs, kGbk, "\x88\x62\xA4\xA4", "??\xD6\xD0", {2, 0}},
  };
  // On failure the source name and the printable input say which row broke.
  for (const auto& c : cases) {
    const Converted converted = Convert(c.source, c.target, c.in);
    EXPECT_EQ(converted.text, c.out)
        << qinghe::DisplayName(c.source) << " " << testing::PrintToString(c.in);
    EXPECT_EQ(converted.counts.unmappable, c.counts.unmappable) << testing::PrintToString(c.in);
    EXPECT_EQ(converted.counts.malformed, c.counts.malformed) << testing::PrintToString(c.in);
  }
}

// Every way of cutting a text into pieces converts as the whole does, for every source and
// target: characters of every length and bad bytes land on every piece boundary.
TEST(Transcoder, PiecesConvertAsTheWhole) {
  // Mixes ASCII, a character beyond U+FFFF, CR LF, the euro sign and a character GBK lacks, so
  // every character length occurs.
  const std::string utf8 = "a第😀é\r\n中€ก";
  // Index by index these match sources[]. Each is valid text followed by bad or cut-off bytes in
  // that encoding.
  const std::string samples[] = {
      IconvText(utf8, "CP936", "UTF-8", true) + "\xB5\x0A\xFF\xB5",                      // GBK
      utf8 + "\xE4\xB8\xF0\x9F\x98" + utf8 + "\xE4",                                     // UTF-8
      IconvText(utf8, "UTF-16LE", "UTF-8") + "\x00\xD8\x00\xDC" + "a\0\x3D\xD8"s + "x",  // LE
      IconvText(utf8, "UTF-16BE", "UTF-8") + "\xD8\x3D" + "\0a"s + "\xD8",               // BE
      IconvText(utf8, "GB18030", "UTF-8") + "\x81\x30\x81\x0A\x84\x31\xA5\x30\x81\x30",  //
      IconvText(utf8, "BIG5", "UTF-8", true) + "\xA3\xC0\xA4\x0A\xA4",                   //
      IconvText(utf8 + "峯", "BIG5-HKSCS", "UTF-8", true) + "\x88\x62\x88",              //
  };
  const TextEncoding sources[] = {
      TextEncoding::Gbk,     TextEncoding::Utf8, TextEncoding::Utf16Le,  TextEncoding::Utf16Be,
      TextEncoding::Gb18030, TextEncoding::Big5, TextEncoding::Big5Hkscs};
  for (size_t s = 0; s < std::size(sources); ++s) {
    // Three copies put the bad tail right before the valid start of the next copy. Pieces of 1 to
    // 9 bytes then place a boundary at every offset of characters up to four bytes long.
    const std::string text = samples[s] + samples[s] + samples[s];
    for (const ConversionTarget target : {kGbk, kUtf8}) {
      const Converted whole = Convert(sources[s], target, text);
      if (sources[s] != TextEncoding::Gbk || target != kGbk) {  // GBK to GBK is a copy
        // Every sample holds bad bytes, so a malformed count of zero would mean the tail went
        // unseen.
        EXPECT_GT(whole.counts.malformed, 0u) << qinghe::DisplayName(sources[s]);
      }
      for (size_t pieceSize = 1; pieceSize <= 9; ++pieceSize) {
        const Converted pieces = ConvertInPieces(sources[s], target, text, pieceSize);
        EXPECT_EQ(pieces.text, whole.text) << qinghe::DisplayName(sources[s]) << " " << pieceSize;
        // Counts must match too, not just text: a piece boundary must not turn one malformed run
        // into two.
        EXPECT_EQ(pieces.counts, whole.counts)
            << qinghe::DisplayName(sources[s]) << " " << pieceSize;
      }
    }
  }
}

// The texts that grow most fit in MaxOutputSize: a buffer of exactly that size (the
// sanitizer build sees any write beyond it).
TEST(Transcoder, OutputFitsItsBound) {
  const struct {
    TextEncoding source;
    ConversionTarget target;
    std::string in;
  } cases[] = {
      {TextEncoding::Gbk, kUtf8, "\x80\x80\x80"},                     // € is three bytes of UTF-8
      {TextEncoding::Utf16Le, kUtf8, Utf16(u"\u4E2D\u4E2D", false)},  // 中: two bytes to three
      {TextEncoding::Utf16Le, kUtf8, "a"},                            // an odd byte
      {TextEncoding::Big5, kUtf8, "\x80\x80"},                        // U+0080: two bytes
      {TextEncoding::Big5Hkscs, kUtf8, "\x88\x62\x88\x62"},           // two characters each
      {TextEncoding::Big5Hkscs, kGbk, "\x88\xA3\x88\xA3"},            // ê (two bytes) and a "?"
      {TextEncoding::Gb18030, kUtf8, "\xA8\xA6\x80"},                 // é, and a bad byte
      {TextEncoding::Utf8, kGbk, "\xC3\xA9\x80\xE4"},                 // é, and bad bytes
      {TextEncoding::Utf8, kUtf8, "\xE4\xB8\xAD\x80"},
  };
  for (const auto& c : cases) {
    qinghe::Transcoder transcoder(c.source, c.target);
    // The bound depends only on the input length. The buffer is exactly that long, so any write
    // past the bound falls outside it.
    const size_t bound = transcoder.MaxOutputSize(c.in.size());
    const auto buffer = std::make_unique<char[]>(bound);
    // The char* overload returns both the bytes read and the bytes written.
    const auto progress = transcoder.Convert(c.in, true, buffer.get());
    EXPECT_EQ(progress.read, c.in.size());
    EXPECT_LE(progress.written, bound) << qinghe::DisplayName(c.source);
    // The buffer overload must give the same bytes as the string overload.
    EXPECT_EQ(std::string(buffer.get(), progress.written), Convert(c.source, c.target, c.in).text);
  }
}

namespace {

// Every character of the Basic Multilingual Plane but the surrogates, and a few beyond it.
std::u16string EveryCharacter() {
  std::u16string text;
  // Starts at 1, so U+0000 is left out. Lone surrogates are no characters and are skipped. The
  // three characters appended at the end are beyond the plane and are encoded as surrogate pairs.
  for (char32_t code = 1; code < 0x10000; ++code) {
    if (code < 0xD800 || code > 0xDFFF) text += static_cast<char16_t>(code);
  }
  return text + u"😀𠀀\U0010FFFD";
}

}  // namespace

// UTF-8 and UTF-16 go to GBK exactly as the code page's own converter takes them, and every
// GBK character back to UTF-8 as iconv reads it.
TEST(Transcoder, AgreesWithTheCodePageOnEveryCharacter) {
  const std::u16string every = EveryCharacter();
  const std::string utf8 = IconvText(Utf16(every, false), "UTF-8", "UTF-16LE");
  // The reference GBK text comes from the code page's own converter on the same characters.
  const std::string expected = qinghe::cp936::FromUtf8(utf8);
  const Converted fromUtf8 = Convert(TextEncoding::Utf8, kGbk, utf8);
  EXPECT_EQ(fromUtf8.text, expected);
  EXPECT_EQ(fromUtf8.counts.malformed, 0u);
  // Most of the plane has no GBK code, so more than 30000 characters must be counted as
  // unmappable.
  EXPECT_GT(fromUtf8.counts.unmappable, 30000u);
  EXPECT_EQ(Convert(TextEncoding::Utf16Le, kGbk, Utf16(every, false)).text, expected);
  EXPECT_EQ(Convert(TextEncoding::Utf16Be, kGbk, Utf16(every, true)).text, expected);

  // Every character here exists in UTF-8, so the round trip needs no replacement.
  const Converted toUtf8 = Convert(TextEncoding::Utf16Le, kUtf8, Utf16(every, false));
  EXPECT_EQ(toUtf8.text, utf8);
  EXPECT_EQ(toUtf8.counts, TranscodeCounts{});
  EXPECT_EQ(Convert(TextEncoding::Utf8, kUtf8, utf8).text, utf8);

  // The GBK text of every character it holds, read back.
  std::string gbk;
  for (const char c : expected) {
    // GBK trail bytes start at 0x40, so 0x3F ("?") is never part of a two-byte code. Dropping it
    // removes the replacements and leaves only characters GBK holds.
    if (c != '?') gbk += c;
  }
  const Converted fromGbk = Convert(TextEncoding::Gbk, kUtf8, gbk);
  EXPECT_EQ(fromGbk.text, IconvText(gbk, "UTF-8", "CP936"));
  EXPECT_EQ(fromGbk.counts, TranscodeCounts{});
}

// Every character iconv puts into GB18030, Big5 and HKSCS reads as iconv reads it.
TEST(Transcoder, AgreesWithIconvOnEveryCharacterOfTheOtherCodes) {
  const std::string gb18030 = IconvText(
      IconvText(Utf16(EveryCharacter(), false), "UTF-8", "UTF-16LE"), "GB18030", "UTF-8", true);
  const std::string utf8 = IconvText(gb18030, "UTF-8", "GB18030");
  // Guards against a near-empty text passing the comparisons below trivially.
  ASSERT_GT(utf8.size(), 3 * 60000u);
  const Converted fromGb18030 = Convert(TextEncoding::Gb18030, kUtf8, gb18030);
  EXPECT_EQ(fromGb18030.text, utf8);
  EXPECT_EQ(fromGb18030.counts, TranscodeCounts{});
  // Going through GB18030 must lose exactly what the direct UTF-8 to GBK path loses.
  EXPECT_EQ(Convert(TextEncoding::Gb18030, kGbk, gb18030).text,
            Convert(TextEncoding::Utf8, kGbk, utf8).text);

  for (const auto& [encoding, name] :
       {std::pair{TextEncoding::Big5, "BIG5"}, {TextEncoding::Big5Hkscs, "BIG5-HKSCS"}}) {
    std::string codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      // The trail range includes bytes that are no Big5 trail. Any code iconv rejects throws, so
      // the catch below skips it and only decodable codes are kept.
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
        try {
          IconvText(code, "UTF-8", name);
          codes += code;
        } catch (const std::runtime_error&) {
        }
      }
    }
    ASSERT_GT(codes.size(), 2 * 13000u) << name;
    const Converted converted = Convert(encoding, kUtf8, codes);
    EXPECT_EQ(converted.text, IconvText(codes, "UTF-8", name)) << name;
    EXPECT_EQ(converted.counts, TranscodeCounts{}) << name;
  }
}

// Every two-byte GB18030 code, every four-byte one up to U+FFFF and the ends of those beyond:
// those iconv reads read the same, each of the others is one "?".
TEST(Transcoder, ReadsEveryGb18030CodeAsIconvDoes) {
  std::vector<std::string> codes;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // Trail byte 0x7F is never part of a two-byte code, so it is left out.
      if (trail != 0x7F) codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  // First bytes 0x81 to 0x84 with the digit pattern cover the four-byte range up to U+FFFF.
  for (int a = 0x81; a <= 0x84; ++a) {
    for (int b = 0x30; b <= 0x39; ++b) {
      for (int c = 0x81; c <= 0xFE; ++c) {
        for (int d = 0x30; d <= 0x39; ++d) {
          codes.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                           static_cast<char>(d)});
        }
      }
    }
  }
  for (const char* code : {"\x85\x30\x81\x30", "\x8F\x39\xFE\x39", "\x90\x30\x81\x30",
                           "\xE3\x32\x9A\x35", "\xE3\x32\x9A\x36", "\xFE\x39\xFE\x39"}) {
    codes.push_back(code);
  }
  std::string read, expected;
  TranscodeCounts counts;
  for (const std::string& code : codes) {
    read += code;
    try {
      // Each code iconv rejects is expected as one "?" and one malformed count. The expected
      // unmappable count stays zero.
      expected += IconvText(code, "UTF-8", "GB18030");
    } catch (const std::runtime_error&) {
      expected += '?';
      ++counts.malformed;
    }
  }
  // Ensures enough codes were accepted that the test compares real characters.
  ASSERT_GT(codes.size() - counts.malformed, 23000u + 39000u);
  const Converted converted = Convert(TextEncoding::Gb18030, kUtf8, read);
  EXPECT_EQ(converted.text, expected);
  EXPECT_EQ(converted.counts, counts);
}

TEST(Transcoder, WholeTextsToAndFromUtf8) {
  // DecodeToUtf8 replaces a bad byte with "?", as the Transcoder does.
  EXPECT_EQ(qinghe::DecodeToUtf8(kFirstChapterGbk + "\xFF", TextEncoding::Gbk), "第一章?");
  EXPECT_EQ(qinghe::DecodeToUtf8("\xA4\xA4", TextEncoding::Big5), "中");
  EXPECT_EQ(qinghe::DecodeToUtf8("", TextEncoding::Gb18030), "");

  const struct {
    std::string utf8;
    TextEncoding encoding;
    std::optional<std::string> encoded;
  } cases[] = {
      {"第一章 a", TextEncoding::Gbk, kFirstChapterGbk + " a"},
      {"€", TextEncoding::Gbk, "\x80"},
      {"😀", TextEncoding::Gbk, std::nullopt},  // GBK cannot hold it
      {"ก", TextEncoding::Big5, std::nullopt},
      {"😀", TextEncoding::Gb18030, "\x94\x39\xFC\x36"},
      {"中a", TextEncoding::Big5,
       "\xA4\xA4"
       "a"},
      {"中a", TextEncoding::Utf16Be, "\x4E\x2D\0a"s},
      {"中", TextEncoding::Utf8, "中"},
      {"\xE4\xB8", TextEncoding::Utf8, std::nullopt},  // not UTF-8 at all
      {"\xC0\xAF", TextEncoding::Gbk, std::nullopt},
      {"", TextEncoding::Big5Hkscs, ""},
  };
  // EncodeUtf8 gives nullopt, not "?", when the target lacks a character or the input is not
  // UTF-8.
  for (const auto& c : cases) {
    EXPECT_EQ(qinghe::EncodeUtf8(c.utf8, c.encoding), c.encoded)
        << c.utf8 << " " << qinghe::DisplayName(c.encoding);
  }
}
