#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "CodePage.h"
#include "Conversion.h"
#include "TempDir.h"
#include "TextLines.h"

using namespace std::string_literals;
using qinghe::ConvertFile;
using qinghe::Status;
using qinghe::TextEncoding;

TEST(Conversion, ClassifiesMarks) {
  const struct {
    std::string header;
    TextEncoding encoding;
  } cases[] = {
      {"", TextEncoding::Gbk},
      {"\xEF", TextEncoding::Gbk},
      {"\xEF\xBB", TextEncoding::Gbk},  // the UTF-8 mark needs its third byte
      {"\xEF\xBB\xBF", TextEncoding::Utf8},
      {"\xEF\xBB"
       "a",
       TextEncoding::Gbk},
      {"\xFF\xFE", TextEncoding::Utf16Le},
      {"\xFF\xFE\0"s, TextEncoding::Utf16Le},  // UTF-32LE starts the same way
      {"\xFE\xFF", TextEncoding::Utf16Be},
      {"\xFE\xFF"
       "a",
       TextEncoding::Utf16Be},
      {"\xFF\xFF\xFE", TextEncoding::Gbk},
      {"ab", TextEncoding::Gbk},
  };
  for (const auto& c : cases) EXPECT_EQ(qinghe::EncodingOfMark(c.header), c.encoding);
}

// The marks, to put before a text.
const std::string kUtf8 = "\xEF\xBB\xBF", kUtf16LE = "\xFF\xFE", kUtf16BE = "\xFE\xFF";

namespace {

// What converting bytes saves; none when the conversion refuses (the target keeps "old").
std::optional<std::string> Converted(const TempDir& dir, const std::string& bytes) {
  const auto target = dir.Write("target.txt", "old");
  const Status status = ConvertFile(dir.Write("t.txt", bytes), target);
  if (status.action() == Status::Action::Check) {
    EXPECT_EQ(status.Message(), "文件编码有误，无法转换!");
    EXPECT_EQ(ReadBytes(target), "old");
    return std::nullopt;
  }
  EXPECT_TRUE(status.ok()) << status.Message();
  return ReadBytes(target);
}

}  // namespace

// Each text as the GBK lines it saves (each followed by CR LF), or none: refused.
TEST(Conversion, DecodesEveryEncodingIntoGbkLines) {
  constexpr bool kRefused = true;
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
    bool refused = false;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"a\n\rb\xFF\x80", {"a", "", "b\xFF\x80"}},  // any bytes pass
      // marks only
      {kUtf8, {}},
      {kUtf16LE, {}},
      {kUtf16BE, {}},
      // UTF-8
      {kUtf8 + "a\r\nb", {"a", "b"}},
      {kUtf8 + "第一章 a", {"\xB5\xDA\xD2\xBB\xD5\xC2 a"}},
      {kUtf8 + "a\n\xE4\xB8", {}, kRefused},  // cut off: the whole text is lost
      {kUtf8 + "a\n\xC3", {}, kRefused},
      {kUtf8 + "a\xE4\x41\x80", {}, kRefused},     // a continuation byte outside 0x80-0xBF
      {kUtf8 + "a😀b\n", {"a?b"}},                  // a four-byte character is one '?'
      {kUtf8 + "\xF4\x90\x80\x80", {}, kRefused},  // beyond U+10FFFF: no four-byte sequence
      // a surrogate pair in three-byte sequences is one '?', a lone surrogate another
      {kUtf8 + "\xED\xA0\xBD\xED\xB8\x80" + "a\xED\xA0\x80", {"?a?"}},
      {kUtf8 + "a\xC0\x80" + "b", {"a"}},               // an overlong NUL still ends the text
      {kUtf8 + "\xE0\xB8\x81\xE2\x82\xAC", {"?\x80"}},  // Thai is not in GBK; € is
      // UTF-16
      {kUtf16LE + "a\0\n\0b\0"s, {"a", "b"}},
      {kUtf16BE + "\0a\0\n\0b"s, {"a", "b"}},
      {kUtf16LE + "a\0\r\0\n\0b\0\0\0c\0"s, {"a", "b"}},  // a code unit 0 ends it
      {kUtf16LE + "\0\0a\0"s, {}, kRefused},
      {kUtf16LE + "a\0b"s, {"a"}},  // a trailing odd byte is dropped
      // a surrogate pair is one '?', a lone surrogate another
      {kUtf16LE + "\x2C\x7B\x3D\xD8\x00\xDE\x00\xD8"
                  "a\0"s,
       {"\xB5\xDA??a"}},
      {kUtf16BE + "\x7B\x2C\x0E\x01"s, {"\xB5\xDA?"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::optional<std::string> saved;
    if (!c.refused) {
      saved.emplace();
      for (const auto& line : c.lines) saved->append(line).append("\r\n");
    }
    EXPECT_EQ(Converted(dir, c.bytes), saved) << c.bytes;
  }
}

TEST(Conversion, SavesCrLfTextAndRefusesLostText) {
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
  for (const auto& c : cases) EXPECT_EQ(Converted(dir, c.bytes), c.saved) << c.bytes;

  const auto inPlace = dir.Write("in-place.txt", "\xEF\xBB\xBF第\na");
  const Status status = ConvertFile(inPlace, inPlace);
  EXPECT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(inPlace), "\xB5\xDA\r\na\r\n");

  const Status missing = ConvertFile(dir / "none.txt", dir / "out.txt");
  EXPECT_EQ(missing.action(), Status::Action::Read);
  const Status unwritable = ConvertFile(inPlace, dir / "no/out.txt");
  EXPECT_EQ(unwritable.action(), Status::Action::Write);
}

TEST(Conversion, SourceMustBeAnExistingFile) {
  TempDir dir;
  EXPECT_TRUE(qinghe::CheckConversionSource(dir.Write("a.txt", "a")).ok());
  for (const auto& source : {dir / "none.txt", dir.path()}) {
    const Status status = qinghe::CheckConversionSource(source);
    EXPECT_EQ(status.action(), Status::Action::Check);
    EXPECT_EQ(status.Message(), "要转换的文件不存在，请重新选择!");
  }
}

// A character, a surrogate pair or a CR LF cut by the end of a chunk converts as it does
// in one piece.
TEST(Conversion, ChunkEndsChangeNothing) {
  constexpr size_t kChunk = qinghe::kConversionChunk;
  const std::string utf8 = "第😀\r\n\xED\xA0\xBD\xED\xB8\x80\xC3\xA9";
  const std::string utf16 = "\x2C\x7B\x3D\xD8\x00\xDE\r\0\n\0"s;
  TempDir dir;
  for (const auto& [mark, pattern] : {std::pair{kUtf8, utf8}, {kUtf16LE, utf16}}) {
    // The pattern on its own, in one piece; the runs of x put before it hold no line end.
    const std::optional<std::string> whole = Converted(dir, mark + pattern + pattern + pattern);
    ASSERT_TRUE(whole);
    for (size_t shift = 0; shift < pattern.size(); ++shift) {
      // x up to shift bytes before the end of the first chunk (UTF-16: whole code units).
      const size_t room = kChunk - mark.size() - shift;
      const bool wide = mark == kUtf16LE;
      const std::string xText(wide ? room / 2 : room, 'x');
      std::string bytes = mark;
      for (const char x : xText) bytes += wide ? std::string{x, '\0'} : std::string{x};
      for (int i = 0; i < 3; ++i) bytes += pattern;
      ASSERT_EQ(Converted(dir, bytes), xText + *whole) << mark.size() << " shift " << shift;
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
TEST(Conversion, AgreesWithIconvOnEveryTwoByteCharacter) {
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

  // One line: none of these characters is a line end.
  const std::string expected = Iconv("CP936", "UTF-8", utf8) + "\r\n";
  TempDir dir;
  EXPECT_EQ(Converted(dir, kUtf8 + utf8), expected);
  EXPECT_EQ(Converted(dir, kUtf16LE + utf16le), expected);
  EXPECT_EQ(Converted(dir, kUtf16BE + utf16be), expected);
}
