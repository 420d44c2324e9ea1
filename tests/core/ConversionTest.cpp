#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "Conversion.h"
#include "IconvText.h"
#include "TempDir.h"

using namespace std::string_literals;
using qinghe::Conversion;
using qinghe::ConversionSettings;
using qinghe::ConversionTarget;
using qinghe::ConvertFile;
using qinghe::Status;
using qinghe::TextEncoding;

namespace {

// The marks, to put before a text.
const std::string kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";

const ConversionSettings kToGbk{std::nullopt, ConversionTarget::Gbk};
const ConversionSettings kToUtf8{std::nullopt, ConversionTarget::Utf8};

ConversionSettings From(TextEncoding from, ConversionTarget to = ConversionTarget::Gbk) {
  return {from, to};
}

// Names the files of a folder, so that a test sees that no temporary file stayed behind.
std::vector<std::string> FileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What converting bytes saves (the target holds "old" before), with the conversion's result.
struct Saved {
  Conversion conversion;
  std::string bytes;
};

Saved Convert(const std::string& bytes, const ConversionSettings& settings = kToGbk) {
  TempDir dir;
  const auto target = dir.Write("target.txt", "old");
  Saved saved{ConvertFile(dir.Write("source.txt", bytes), target, settings), ReadBytes(target)};
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"source.txt", "target.txt"}));
  return saved;
}

// The GBK bytes a conversion saves; fails the test when it did not succeed.
std::string SavedBytes(const std::string& bytes, const ConversionSettings& settings = kToGbk) {
  const Saved saved = Convert(bytes, settings);
  EXPECT_TRUE(saved.conversion.status.ok()) << saved.conversion.status.Message();
  return saved.bytes;
}

// A few lines of traditional Chinese, which every source encoding holds, with every kind of
// line end, a full-width space, punctuation and ASCII.
const std::string kLines[] = {"第一回　宴桃園豪傑三結義", "滾滾長江東逝水，浪花淘盡英雄。", "",
                              "是非成敗轉頭空 -- ABC xyz 123", "青山依舊在"};
const std::string kText = kLines[0] + "\r\n" + kLines[1] + "\n" + kLines[2] + "\r" + kLines[3] +
                          "\n\r" + kLines[4];  // the last line has no line end

// kText as a converted file holds it: every line followed by CR LF, and the empty line that
// LF CR makes.
std::string CrLfLines(const char* iconvName) {
  std::string lines;
  for (const std::string& line : {kLines[0], kLines[1], kLines[2], kLines[3], ""s, kLines[4]}) {
    lines += IconvText(line, iconvName, "UTF-8") + "\r\n";
  }
  return lines;
}

}  // namespace

// Every source encoding, chosen by the caller, to either target: the same lines as iconv
// gives, with CR LF line ends and no mark; a mark of the chosen encoding is skipped.
TEST(Conversion, EverySourceEncodingToEitherTarget) {
  const struct {
    const char* iconvName;
    TextEncoding encoding;
    std::string mark;
  } sources[] = {
      {"UTF-8", TextEncoding::Utf8, ""},
      {"UTF-8", TextEncoding::Utf8, kUtf8Mark},
      {"UTF-16LE", TextEncoding::Utf16Le, kUtf16LeMark},
      {"UTF-16LE", TextEncoding::Utf16Le, ""},  // chosen by the user: no mark needed
      {"UTF-16BE", TextEncoding::Utf16Be, kUtf16BeMark},
      {"GB18030", TextEncoding::Gb18030, ""},
      {"GB18030", TextEncoding::Gb18030, "\x84\x31\x95\x33"},
      {"BIG5", TextEncoding::Big5, ""},
      {"BIG5-HKSCS", TextEncoding::Big5Hkscs, ""},
      {"CP936", TextEncoding::Gbk, ""},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(std::string(source.iconvName) + " mark " + std::to_string(source.mark.size()));
    const std::string bytes = source.mark + IconvText(kText, source.iconvName, "UTF-8");
    for (const ConversionTarget to : {ConversionTarget::Gbk, ConversionTarget::Utf8}) {
      const Saved saved = Convert(bytes, From(source.encoding, to));
      ASSERT_TRUE(saved.conversion.status.ok()) << saved.conversion.status.Message();
      EXPECT_EQ(saved.bytes, CrLfLines(to == ConversionTarget::Gbk ? "CP936" : "UTF-8"));
      EXPECT_EQ(saved.conversion.from, source.encoding);
      EXPECT_EQ(saved.conversion.counts, qinghe::TranscodeCounts{});
      EXPECT_EQ(saved.conversion.DoneMessage(), "转换成功!");
    }
  }
}

// Without a choice the source is read in the encoding detected for it.
TEST(Conversion, ReadsTheDetectedEncoding) {
  const std::string gbk = IconvText(kText, "CP936", "UTF-8");
  const struct {
    std::string bytes;
    TextEncoding detected;
  } cases[] = {
      {IconvText(kText, "UTF-8", "UTF-8"), TextEncoding::Utf8},  // no mark
      {kUtf8Mark + kText, TextEncoding::Utf8},
      {kUtf16LeMark + IconvText(kText, "UTF-16LE", "UTF-8"), TextEncoding::Utf16Le},
      {kUtf16BeMark + IconvText(kText, "UTF-16BE", "UTF-8"), TextEncoding::Utf16Be},
      {IconvText("㐀" + kText, "GB18030", "UTF-8"), TextEncoding::Gb18030},
      {gbk, TextEncoding::Gbk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Saved saved = Convert(c.bytes);
    ASSERT_TRUE(saved.conversion.status.ok()) << saved.conversion.status.Message();
    EXPECT_EQ(saved.conversion.from, c.detected);
    // GBK has no 㐀: it is the one "?".
    const std::string lines = CrLfLines("CP936");
    EXPECT_EQ(saved.bytes, c.detected == TextEncoding::Gb18030 ? "?" + lines : lines);
  }
}

// Today's conversions, byte for byte: GBK lines with CR LF, any bytes of a GBK source as they
// are, a four-byte character one "?".
TEST(Conversion, GbkLinesAsBefore) {
  const struct {
    std::string bytes;
    std::string saved;
  } cases[] = {
      {"", ""},
      {"a", "a\r\n"},
      {"\xEF\xBB", "\xEF\xBB\r\n"},  // the UTF-8 mark needs its third byte
      {"a\n\rb\xFF\x80", "a\r\n\r\nb\xFF\x80\r\n"},
      {kUtf8Mark, ""},
      {kUtf16LeMark, ""},
      {kUtf16BeMark, ""},
      {kUtf8Mark + "a\r\nb", "a\r\nb\r\n"},
      {kUtf8Mark + "第一章 a", "\xB5\xDA\xD2\xBB\xD5\xC2 a\r\n"},
      {kUtf8Mark + "a😀b\n", "a?b\r\n"},
      {kUtf8Mark + "\xE0\xB8\x81\xE2\x82\xAC", "?\x80\r\n"},  // Thai is not in GBK; € is
      {kUtf16LeMark + "a\0\n\0b\0"s, "a\r\nb\r\n"},
      {kUtf16BeMark + "\0a\0\n\0b"s, "a\r\nb\r\n"},
      {kUtf16LeMark + "\x2C\x7B\x3D\xD8\x00\xDE"s, "\xB5\xDA?\r\n"},  // a pair is one "?"
      {kUtf16BeMark + "\x7B\x2C\x0E\x01"s, "\xB5\xDA?\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedBytes(c.bytes), c.saved) << c.bytes;
}

// What the target cannot hold and what is no character of the source each become "?", and
// the message after converting says how many there were.
TEST(Conversion, CountsWhatBecameQuestionMarks) {
  const struct {
    std::string bytes;
    ConversionSettings settings;
    std::string saved;
    std::string message;
  } cases[] = {
      {"a😀b😀ก", From(TextEncoding::Utf8), "a?b??\r\n",
       "转换成功!\n有 3 个字符无法用 GBK 表示，已替换为“?”。"},
      {"a😀b😀ก", From(TextEncoding::Utf8, ConversionTarget::Utf8), "a😀b😀ก\r\n", "转换成功!"},
      {kUtf8Mark + "第\xFF二\xE4\xB8", kToGbk, "\xB5\xDA?\xB6\xFE??\r\n",
       "转换成功!\n有 3 处不是有效的 UTF-8 编码，已替换为“?”。"},
      {kUtf16LeMark + "\x00\xD8" "a\0b"s, kToUtf8, "?a?\r\n",
       "转换成功!\n有 2 处不是有效的 UTF-16LE 编码，已替换为“?”。"},
      // the novel's FE 8B has no character in code page 936
      {"\xB5\xDA\xFE\x8B", From(TextEncoding::Gbk, ConversionTarget::Utf8), "第?\r\n",
       "转换成功!\n有 1 处不是有效的 GBK 编码，已替换为“?”。"},
      {IconvText("😀", "GB18030", "UTF-8") + "\xFF", From(TextEncoding::Gb18030), "??\r\n",
       "转换成功!\n有 1 个字符无法用 GBK 表示，已替换为“?”。\n"
       "有 1 处不是有效的 GB18030 编码，已替换为“?”。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Saved saved = Convert(c.bytes, c.settings);
    ASSERT_TRUE(saved.conversion.status.ok()) << saved.conversion.status.Message();
    EXPECT_EQ(saved.bytes, c.saved);
    EXPECT_EQ(saved.conversion.DoneMessage(), c.message);
  }
}

// A NUL character would end the text and lose the rest: refused, and nothing is written.
// UTF-16 holds byte 0 in its characters: only a code unit 0 is refused.
TEST(Conversion, RefusesNulCharacters) {
  const struct {
    std::string bytes;
    ConversionSettings settings;
  } refused[] = {
      {"\0abc"s, kToGbk},
      {"第一章\r\n" + std::string(100, 'a') + "\0b"s, kToGbk},
      {"第一章\r\n\0"s, kToUtf8},
      {kUtf8Mark + "a\0b"s, kToGbk},
      {kUtf16LeMark + "a\0\0\0b\0"s, kToGbk},
      {kUtf16BeMark + "\0a\0\0"s, kToUtf8},
      {"\xFF\xFE\0\0a\0\0\0"s, kToGbk},  // UTF-32LE starts like UTF-16LE
      {"a\0b"s, From(TextEncoding::Big5)},
      {"a\0b"s, From(TextEncoding::Gb18030, ConversionTarget::Utf8)},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.bytes);
    const Saved saved = Convert(c.bytes, c.settings);
    EXPECT_EQ(saved.conversion.status.action(), Status::Action::Check);
    EXPECT_EQ(saved.conversion.status.Message(), "文件中有空字符(NUL)，无法转换!");
    EXPECT_EQ(saved.bytes, "old");
  }
  EXPECT_EQ(SavedBytes(kUtf16LeMark + "\0\x4E\x2C\x7B"s), "\xD2\xBB\xB5\xDA\r\n");  // 一第
}

// A NUL far into a large file is found after much was written: the target stays as it was.
TEST(Conversion, RefusesALateNulWithoutTouchingTheTarget) {
  std::string bytes(3 * qinghe::kConversionChunk, 'a');
  bytes += "\r\n\0"s;
  const Saved saved = Convert(bytes);
  EXPECT_EQ(saved.conversion.status.action(), Status::Action::Check);
  EXPECT_EQ(saved.bytes, "old");
}

// A source that is not a regular file cannot be read as one; an existing target that is not a
// regular file is not replaced by one.
TEST(Conversion, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  const auto source = dir.Write("a.txt", "a");
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_TRUE(qinghe::CheckConversionSource(source).ok());
  for (const auto& missing : {dir / "none.txt", dir.path(), std::filesystem::path()}) {
    const Status status = qinghe::CheckConversionSource(missing);
    EXPECT_EQ(status.action(), Status::Action::Check);
    EXPECT_EQ(status.Message(), "要转换的文件不存在，请重新选择!");
  }
  for (const std::filesystem::path& device : {fifo, std::filesystem::path("/dev/null")}) {
    const std::string unreadable = "无法读取文件：" + device.string() + "\n不是普通文件";
    EXPECT_EQ(qinghe::CheckConversionSource(device).Message(), unreadable);
    EXPECT_EQ(ConvertFile(device, dir / "out.txt", kToGbk).status.Message(), unreadable);
    EXPECT_EQ(qinghe::DetectSourceEncoding(device).status.Message(), unreadable);
    const std::string unwritable = "无法写入文件：" + device.string() + "\n不是普通文件";
    EXPECT_EQ(ConvertFile(source, device, kToGbk).status.Message(), unwritable);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  const Status folder = ConvertFile(source, dir.path(), kToGbk).status;
  EXPECT_EQ(folder.action(), Status::Action::Write);
  EXPECT_EQ(folder.error(), EISDIR);
  const Status missing = ConvertFile(dir / "none.txt", dir / "out.txt", kToGbk).status;
  EXPECT_EQ(missing.action(), Status::Action::Read);
  EXPECT_EQ(missing.error(), ENOENT);
  const Status unwritable = ConvertFile(source, dir / "no/out.txt", kToGbk).status;
  EXPECT_EQ(unwritable.action(), Status::Action::Write);
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"a.txt", "fifo"}));
}

TEST(Conversion, ConvertsInPlace) {
  TempDir dir;
  const auto file = dir.Write("in-place.txt", "\xEF\xBB\xBF第\na");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const Conversion conversion = ConvertFile(file, file, kToGbk);
  ASSERT_TRUE(conversion.status.ok()) << conversion.status.Message();
  EXPECT_EQ(ReadBytes(file), "\xB5\xDA\r\na\r\n");
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
}

// Progress counts the bytes read out of the file's size; a stop leaves the target as it was
// and no temporary file behind.
TEST(Conversion, ReportsProgressAndStops) {
  TempDir dir;
  const size_t size = 3 * qinghe::kConversionChunk + 10;
  const auto source = dir.Write("big.txt", std::string(size, 'a'));
  std::vector<std::uint64_t> done;
  const Conversion finished =
      ConvertFile(source, dir / "out.txt", kToGbk, [&](std::uint64_t bytes, std::uint64_t total) {
        EXPECT_EQ(total, size);
        done.push_back(bytes);
        return true;
      });
  ASSERT_TRUE(finished.status.ok()) << finished.status.Message();
  const size_t chunk = qinghe::kConversionChunk;
  EXPECT_EQ(done, (std::vector<std::uint64_t>{chunk, 2 * chunk, 3 * chunk}));

  const auto kept = dir.Write("kept.txt", "old");
  for (const auto& target : {kept, dir / "new.txt"}) {
    int calls = 0;
    const Conversion stopped = ConvertFile(
        source, target, kToGbk, [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
    EXPECT_TRUE(stopped.status.stopped());
    EXPECT_EQ(calls, 2);
  }
  EXPECT_EQ(ReadBytes(kept), "old");
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"big.txt", "kept.txt", "out.txt"}));
}

// A character, a surrogate pair, a four-byte code or a CR LF cut by the end of a chunk
// converts as it does in one piece.
TEST(Conversion, ChunkEndsChangeNothing) {
  constexpr size_t kChunk = qinghe::kConversionChunk;
  const std::string utf8 = "第😀\r\n\xC3\xA9\xE4\xB8";  // ends with a character cut short
  const std::string utf16 = "\x2C\x7B\x3D\xD8\x00\xDE\r\0\n\0"s;
  const std::string gb18030 = IconvText("第㐀\r\n", "GB18030", "UTF-8");
  const std::string big5 = IconvText("第\r\n", "BIG5", "UTF-8");
  const struct {
    std::string mark, pattern;
    size_t unit;  // bytes of an "x"
    ConversionSettings settings;
  } cases[] = {
      {kUtf8Mark, utf8, 1, kToGbk},
      {kUtf8Mark, utf8, 1, kToUtf8},
      {kUtf16LeMark, utf16, 2, kToGbk},
      {"", gb18030, 1, From(TextEncoding::Gb18030)},
      {"", big5, 1, From(TextEncoding::Big5, ConversionTarget::Utf8)},
      {"", "\xB5\xDA\r\n", 1, From(TextEncoding::Gbk, ConversionTarget::Utf8)},
  };
  for (const auto& c : cases) {
    // The pattern in one piece; the runs of x put before it hold no line end.
    const std::string whole = SavedBytes(c.mark + c.pattern + c.pattern + c.pattern, c.settings);
    for (size_t shift = 0; shift < c.pattern.size(); ++shift) {
      // x up to shift bytes before the end of the first chunk (UTF-16: whole code units).
      const size_t room = kChunk - c.mark.size() - shift;
      const std::string xText(room / c.unit, 'x');
      std::string bytes = c.mark;
      for (const char x : xText) bytes += c.unit == 2 ? std::string{x, '\0'} : std::string{x};
      for (int i = 0; i < 3; ++i) bytes += c.pattern;
      ASSERT_EQ(SavedBytes(bytes, c.settings), xText + whole) << c.pattern << " shift " << shift;
    }
  }
}

// Every two-byte GBK character that iconv knows: the UTF-8 and UTF-16 forms of all of them
// convert to the GBK bytes iconv gives, and GBK converts to the UTF-8 iconv gives.
TEST(Conversion, AgreesWithIconvOnEveryTwoByteCharacter) {
  std::string gbk;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      try {
        if (trail != 0x7F && IconvText(pair, "UTF-16LE", "CP936").size() == 2) gbk += pair;
      } catch (const std::runtime_error&) {  // no character
      }
    }
  }
  ASSERT_GT(gbk.size(), 2 * 20000u);
  const std::string utf8 = IconvText(gbk, "UTF-8", "CP936");
  const std::string expected = IconvText(utf8, "CP936", "UTF-8") + "\r\n";  // one line
  EXPECT_EQ(SavedBytes(kUtf8Mark + utf8), expected);
  EXPECT_EQ(SavedBytes(utf8), expected);
  EXPECT_EQ(SavedBytes(kUtf16LeMark + IconvText(gbk, "UTF-16LE", "CP936")), expected);
  EXPECT_EQ(SavedBytes(kUtf16BeMark + IconvText(gbk, "UTF-16BE", "CP936")), expected);
  EXPECT_EQ(SavedBytes(gbk, From(TextEncoding::Gbk, ConversionTarget::Utf8)), utf8 + "\r\n");
}
