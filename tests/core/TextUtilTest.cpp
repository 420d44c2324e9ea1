/*
 * Table-driven checks of the qinghe text helpers. FormatSize turns a byte count into a KB or MB
 * label. FileSize gives -1 for anything but a regular file. Trim cuts blanks and control bytes
 * only at the two ends. ParseInt32 takes only leading spaces, an optional sign and digits. Each
 * row is checked on its own, and the input is streamed into the failure message.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileIo.h"
#include "TempDir.h"
#include "TextUtil.h"

using qinghe::FormatSize;

// Up to 1,048,576 bytes the label is whole kilobytes, rounded half up: 1535/1024 = 1.499 gives 1
// and 1536 gives 1.5, so 2. Beyond that it is megabytes with two decimals: 1048576*9/8 is 1.125,
// which gives 1.13. A negative size, which marks an unreadable file, gives the failure text.
TEST(TextUtil, FormatSizeRoundsHalvesAwayFromZero) {
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {0, "0 KB"},
      {1, "1 KB"},
      {1023, "1 KB"},
      {1024, "1 KB"},
      {1535, "1 KB"},
      {1536, "2 KB"},
      {2560, "3 KB"},
      {999 * 1024 + 511, "999 KB"},
      {999 * 1024 + 512, "1,000 KB"},
      {1048575, "1,024 KB"},
      {1048576, "1,024 KB"},  // exactly 1 MB is not more than 1 MB
      {1048577, "1.00 MB"},
      {1048576 * 3 / 2, "1.50 MB"},
      {1048576 * 9 / 8, "1.13 MB"},   // 1.125
      {1048576 * 21 / 8, "2.63 MB"},  // 2.625
      {(std::int64_t{1} << 32) - 1, "4096.00 MB"},
      {std::int64_t{5} << 32, "20480.00 MB"},
      {-1, "无法读取"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(FormatSize(size), text) << size;
}

TEST(TextUtil, FileSizeReadsOnlyRegularFiles) {
  TempDir dir;
  // A 5-byte file still shows as 1 KB, because 5/1024 rounds up to 1.
  EXPECT_EQ(qinghe::FileSize(dir.Write("a.txt", "12345")), 5);
  EXPECT_EQ(FormatSize(qinghe::FileSize(dir / "a.txt")), "1 KB");
  EXPECT_EQ(qinghe::FileSize(dir / "missing.txt"), -1);
  EXPECT_EQ(qinghe::FileSize(dir.path()), -1);
  // mkfifo needs a POSIX system. A named pipe is neither missing nor a directory, so it checks the
  // regular-file rule by itself.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(qinghe::FileSize(dir / "fifo"), -1);  // and does not wait for a writer
}

TEST(TextUtil, TrimRemovesBlanksAndControlBytesAtTheEnds) {
  // The bytes 0x01 and 0x1F are cut, but 0xA1 is above 0x7F and stays, so multibyte characters at
  // either end survive.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {" \t\r\n", ""}, {" a b ", "a b"}, {"\x01x\x1F", "x"}, {"\xA1\xA1", "\xA1\xA1"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(qinghe::Trim(text), trimmed);
}

TEST(TextUtil, ParseInt32IsStrict) {
  const std::pair<std::string_view, std::optional<std::int32_t>> cases[] = {
      {"500", 500},
      {"  42", 42},
      {"+7", 7},
      {"-5", -5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"5 ", std::nullopt},
      {"abc", std::nullopt},
      {"1e3", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"\t5", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(qinghe::ParseInt32(text), value) << text;
}
