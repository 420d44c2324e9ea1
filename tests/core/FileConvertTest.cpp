#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "CodePage.h"
#include "TempDir.h"
#include "TextLines.h"
#include "UFileConvert.h"

using namespace std::string_literals;

TEST(FileConvert, ClassifiesHeaders) {
  const struct {
    std::string header;
    TTxtEncoding encoding;
  } cases[] = {
      {"", teAnsi},
      {"\xEF", teAnsi},
      {"\xEF\xBB", teAnsi},  // the UTF-8 mark needs its third byte
      {"\xEF\xBB\xBF", teUtf8},
      {"\xEF\xBB"
       "a",
       teAnsi},
      {"\xFF\xFE", teUtf16LE},
      {"\xFF\xFE\0"s, teUtf16LE},  // UTF-32LE starts the same way
      {"\xFE\xFF", teUtf16BE},
      {"\xFE\xFF"
       "a",
       teUtf16BE},
      {"\xFF\xFF\xFE", teAnsi},
      {"ab", teAnsi},
  };
  for (const auto& c : cases) EXPECT_EQ(TFileConvert::EncodingOfHeader(c.header), c.encoding);
  EXPECT_EQ(TFileConvert::SwapByteOrder(0xABCD), 0xCDAB);
}

// The marks, to put before a text.
const std::string kUtf8 = "\xEF\xBB\xBF", kUtf16LE = "\xFF\xFE", kUtf16BE = "\xFE\xFF";

TEST(FileConvert, ReadsFilesAsGbkLines) {
  const struct {
    std::string bytes;
    TTxtEncoding encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"", teAnsi, {}},
      {"a", teAnsi, {"a"}},
      {"\xEF\xBB", teAnsi, {"\xEF\xBB"}},
      {"a\n\rb\xFF\x80", teAnsi, {"a", "", "b\xFF\x80"}},  // any bytes pass
      // marks only
      {kUtf8, teUtf8, {}},
      {kUtf16LE, teUtf16LE, {}},
      {kUtf16BE, teUtf16BE, {}},
      // UTF-8
      {kUtf8 + "a\r\nb", teUtf8, {"a", "b"}},
      {kUtf8 + "第一章 a", teUtf8, {"\xB5\xDA\xD2\xBB\xD5\xC2 a"}},
      {kUtf8 + "a\n\xE4\xB8", teUtf8, {}},  // cut off: the whole text is lost
      {kUtf8 + "a\n\xC3", teUtf8, {}},
      {kUtf8 + "a\xE4\x41\x80", teUtf8, {}},     // a continuation byte outside 0x80-0xBF
      {kUtf8 + "a😀b\n", teUtf8, {"a?b"}},        // a four-byte character is one '?'
      {kUtf8 + "\xF4\x90\x80\x80", teUtf8, {}},  // beyond U+10FFFF: no four-byte sequence
      // a surrogate pair in three-byte sequences is one '?', a lone surrogate another
      {kUtf8 + "\xED\xA0\xBD\xED\xB8\x80" + "a\xED\xA0\x80", teUtf8, {"?a?"}},
      {kUtf8 + "a\xC0\x80" + "b", teUtf8, {"a"}},  // an overlong NUL still ends the text
      {kUtf8 + "\xE0\xB8\x81\xE2\x82\xAC", teUtf8, {"?\x80"}},  // Thai is not in GBK; € is
      // UTF-16
      {kUtf16LE + "a\0\n\0b\0"s, teUtf16LE, {"a", "b"}},
      {kUtf16BE + "\0a\0\n\0b"s, teUtf16BE, {"a", "b"}},
      {kUtf16LE + "a\0\r\0\n\0b\0\0\0c\0"s, teUtf16LE, {"a", "b"}},  // a code unit 0 ends it
      {kUtf16LE + "\0\0a\0"s, teUtf16LE, {}},
      {kUtf16LE + "a\0b"s, teUtf16LE, {"a"}},  // a trailing odd byte is dropped
      // a surrogate pair is one '?', a lone surrogate another
      {kUtf16LE + "\x2C\x7B\x3D\xD8\x00\xDE\x00\xD8"
                  "a\0"s,
       teUtf16LE,
       {"\xB5\xDA??a"}},
      {kUtf16BE + "\x7B\x2C\x0E\x01"s, teUtf16BE, {"\xB5\xDA?"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::vector<std::string> lines{"old"};
    TTxtEncoding encoding{};
    ASSERT_TRUE(TFileConvert::ReadAsAnsi(dir.Write("t.txt", c.bytes), lines, encoding)) << c.bytes;
    EXPECT_EQ(encoding, c.encoding) << c.bytes;
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

TEST(FileConvert, UnreadableFileLeavesLinesAlone) {
  TempDir dir;
  std::vector<std::string> lines{"old"};
  TTxtEncoding encoding = teUtf8;
  EXPECT_FALSE(TFileConvert::ReadAsAnsi(dir / "missing.txt", lines, encoding));
  EXPECT_FALSE(TFileConvert::ReadAsAnsi(dir.path(), lines, encoding));
  EXPECT_EQ(lines, std::vector<std::string>{"old"});
  EXPECT_EQ(encoding, teUtf8);
}

TEST(FileConvert, SavesCrLfTextAndRefusesLostText) {
  const struct {
    std::string bytes;
    std::optional<std::string> saved;  // none: refused, the target keeps its content
  } cases[] = {
      {"", ""},
      {kUtf8, ""},
      {"a\nb", "a\r\nb\r\n"},
      {kUtf16LE + "a\0\n\0b\0"s, "a\r\nb\r\n"},
      {kUtf8 + "\xE4\xB8", std::nullopt},
      {kUtf8 + "a\0\xE4"s, std::nullopt},  // malformed after the NUL still loses the whole text
      {"\0abc"s, std::nullopt},
      {kUtf16LE + "\0\0a\0"s, std::nullopt},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const auto target = dir.Write("target.txt", "old");
    const TConvertResult result = TFileConvert::ConvertFile(dir.Write("t.txt", c.bytes), target);
    EXPECT_FALSE(result.failure) << c.bytes;
    EXPECT_EQ(result.undecodable, !c.saved) << c.bytes;
    EXPECT_EQ(ReadBytes(target), c.saved.value_or("old")) << c.bytes;
  }

  const auto inPlace = dir.Write("in-place.txt", "\xEF\xBB\xBF第\na");
  EXPECT_TRUE(TFileConvert::ConvertFile(inPlace, inPlace).ok());
  EXPECT_EQ(ReadBytes(inPlace), "\xB5\xDA\r\na\r\n");

  const TConvertResult missing = TFileConvert::ConvertFile(dir / "none.txt", dir / "out.txt");
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->action, qinghe::FileFailure::Action::Read);
  const TConvertResult unwritable = TFileConvert::ConvertFile(inPlace, dir / "no/out.txt");
  ASSERT_TRUE(unwritable.failure);
  EXPECT_EQ(unwritable.failure->action, qinghe::FileFailure::Action::Write);
}

// A character, a surrogate pair or a CR LF cut by the
// end of a chunk converts as it does in one piece.
TEST(FileConvert, ChunkEndsChangeNothing) {
  constexpr size_t kChunk = TFileConvert::kReadChunk;
  const std::string utf8 = "第😀\r\n\xED\xA0\xBD\xED\xB8\x80\xC3\xA9";
  const std::string utf16 = "\x2C\x7B\x3D\xD8\x00\xDE\r\0\n\0"s;
  TempDir dir;
  for (const auto& [mark, pattern] : {std::pair{kUtf8, utf8}, {kUtf16LE, utf16}}) {
    for (size_t shift = 0; shift < pattern.size(); ++shift) {
      std::string bytes = mark + std::string(kChunk - mark.size() - shift, 'x');
      for (int i = 0; i < 3; ++i) bytes += pattern;
      const auto source = dir.Write("big.txt", bytes);
      ASSERT_TRUE(TFileConvert::ConvertFile(source, dir / "out.txt").ok());
      const std::string expected = qinghe::NormalizeLines(
          TFileConvert::DecodeToAnsi(bytes, TFileConvert::EncodingOfHeader(mark)));
      ASSERT_EQ(ReadBytes(dir / "out.txt"), expected) << mark.size() << " shift " << shift;
    }
  }
}

namespace {

std::string Iconv(const char* to, const char* from, std::string in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";
  std::string out(in.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return "iconv failed";
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

// Every two-byte GBK character that iconv knows: decoding agrees with iconv, and the UTF-8
// and UTF-16 forms of all of them convert to the GBK bytes iconv gives.
TEST(FileConvert, AgreesWithIconvOnEveryTwoByteCharacter) {
  std::string gbk;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (trail != 0x7F && Iconv("UTF-16LE", "CP936", pair).size() == 2) gbk += pair;
    }
  }
  ASSERT_GT(gbk.size(), 2 * 20000u);
  const std::string utf8 = Iconv("UTF-8", "CP936", gbk);
  const std::string utf16le = Iconv("UTF-16LE", "CP936", gbk);
  const std::string utf16be = Iconv("UTF-16BE", "CP936", gbk);
  EXPECT_EQ(qinghe::cp936::ToUtf8(gbk), utf8);

  const std::string expected = Iconv("CP936", "UTF-8", utf8);
  EXPECT_EQ(TFileConvert::DecodeToAnsi(kUtf8 + utf8, teUtf8), expected);
  EXPECT_EQ(TFileConvert::DecodeToAnsi(kUtf16LE + utf16le, teUtf16LE), expected);
  EXPECT_EQ(TFileConvert::DecodeToAnsi(kUtf16BE + utf16be, teUtf16BE), expected);
}
