/*
 * Tests the TUtils helpers. SplitString splits on a delimiter. FormatSize follows the same label
 * rules as the qinghe one, with no negative case. FileSizeOf and FormatFileSize read sizes of
 * regular files only. CleanFileName drops characters not allowed in file names. IsLeadByte tells
 * GBK lead bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempDir.h"
#include "UUtils.h"

using Items = std::vector<std::string>;

TEST(UUtils, SplitStringGivesOneItemMoreThanDelimiters) {
  // Empty text gives no items, while "|" gives two empty ones. Otherwise there is always one item
  // more than there are delimiters.
  const std::pair<std::string_view, Items> cases[] = {
      {"", {}},          {"abc", {"abc"}},         {"a|b", {"a", "b"}}, {"a|b|", {"a", "b", ""}},
      {"|a", {"", "a"}}, {"a||b", {"a", "", "b"}}, {"|", {"", ""}},
  };
  for (const auto& [text, items] : cases) EXPECT_EQ(TUtils::SplitString(text, '|'), items) << text;
}

TEST(UUtils, FormatSizeRoundsHalvesAwayFromZero) {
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
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(TUtils::FormatSize(size), text) << size;
}

TEST(UUtils, FileSizeOfReadsOnlyRegularFiles) {
  TempDir dir;
  EXPECT_EQ(TUtils::FileSizeOf(dir.Write("a.txt", "12345")), 5);
  // FormatFileSize reads the size itself, so a 5-byte file formats as 1 KB.
  EXPECT_EQ(TUtils::FormatFileSize(dir / "a.txt"), "1 KB");
  EXPECT_EQ(TUtils::FileSizeOf(dir / "missing.txt"), -1);
  EXPECT_EQ(TUtils::FileSizeOf(dir.path()), -1);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // As with FileSize, a named pipe is neither missing nor a directory, so -1 here comes from the
  // regular-file check.
  EXPECT_EQ(TUtils::FileSizeOf(dir / "fifo"), -1);  // and does not wait for a writer
}

// The reserved characters go everywhere, and blanks and control bytes go at the ends. A GBK lead
// byte and the byte after it count as one character, so their trail byte is never taken for a
// reserved character.
TEST(UUtils, CleanFileNameKeepsWholeCharacters) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" \xB5\xDA\xD2\xBB\xD5\xC2\xA3\xBA\xBF\xAA\xCA\xBC? ",  // " 第一章：开始? "
       "\xB5\xDA\xD2\xBB\xD5\xC2\xA3\xBA\xBF\xAA\xCA\xBC"},
      {"\"*/:<>?\\|", ""},
      {" ? | ", ""},
      {"a<b>c", "abc"},
      {"\t\x01"
       "a\tb\x1F ",
       "a\tb"},                                  // control bytes go only at the ends
      {"\x81\x5C\xD5\x7C", "\x81\x5C\xD5\x7C"},  // trail bytes 0x5C and 0x7C stay
      {"a\\\x81", "a\x81"},                      // a lone lead byte at the end stays
  };
  for (const auto& [name, cleaned] : cases) EXPECT_EQ(TUtils::CleanFileName(name), cleaned);
}

TEST(UUtils, LeadBytesAreThoseOfGbk) {
  // The lead bytes are 0x81 to 0xFE: the table checks both ends and the values just outside them.
  const std::pair<unsigned char, bool> cases[] = {
      {0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false},
      {0x81, true},  {0xD6, true},  {0xFE, true},  {0xFF, false},
  };
  for (const auto& [byte, lead] : cases) EXPECT_EQ(TUtils::IsLeadByte(byte), lead) << int{byte};
}
