/*
 * Checks that MeasureChapters splits a total size at heading offsets into a front part and chapter
 * lengths, and that LabelChapterSize shows bytes as kilobytes with one decimal, marking counts
 * under 1024.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChapterSizes.h"

using qinghe::Heading;
using qinghe::LabelChapterSize;
using qinghe::MeasureChapters;

TEST(ChapterSizes, EachChapterRunsToTheNextHeading) {
  const std::vector<Heading> headings = {{10, "a"}, {110, "b"}, {2158, "c"}};
  // Offsets 10, 110 and 2158 in 5000 bytes give a front of 10, then 100, 2048, and a last chapter
  // that runs to the end, 2842.
  const qinghe::ChapterSizes sizes = MeasureChapters(headings, 5000);
  EXPECT_EQ(sizes.front, 10u);
  EXPECT_EQ(sizes.chapters, (std::vector<std::uint64_t>{100, 2048, 2842}));

  EXPECT_EQ(MeasureChapters(std::vector<Heading>{{0, "a"}}, 7).front, 0u);
  const qinghe::ChapterSizes none = MeasureChapters({}, 7);
  EXPECT_EQ(none.front, 7u);
  EXPECT_TRUE(none.chapters.empty());
}

// 1023 bytes show as 0.9, so the decimal is cut, not rounded; 5<<32 bytes checks that the count
// does not overflow 32 bits.
TEST(ChapterSizes, KilobytesWithOneDecimalAndTheVerySmallMark) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
    bool verySmall;
  } cases[] = {
      {0, "0.0 KB", true},
      {1023, "0.9 KB", true},
      {1024, "1.0 KB", false},
      {1536, "1.5 KB", false},
      {10 * 1024 * 1024, "10240.0 KB", false},
      {5ull << 32, "20971520.0 KB", false},
  };
  for (const Case& c : cases) {
    const qinghe::ChapterSizeLabel label = LabelChapterSize(c.bytes);
    EXPECT_EQ(label.text, c.text) << c.bytes;
    EXPECT_EQ(label.verySmall, c.verySmall) << c.bytes;
  }
}
