#include <gtest/gtest.h>

#include "TextLines.h"

using qinghe::NormalizeLines;
using qinghe::SplitLines;

TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n", {"a"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
      {"a\rb\nc\r\n\r\n", {"a", "b", "c", ""}},
      {"\r\n", {""}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},  // the text ends at its first NUL
      {std::string("\0a", 2), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
    std::string written;
    qinghe::AppendLinesCrLf(c.lines, written);
    EXPECT_EQ(NormalizeLines(c.text), written) << c.text;
    for (size_t cut = 0; cut <= c.text.size(); ++cut) {  // the same in two pieces
      qinghe::LineNormalizer normalizer;
      std::string pieces;
      normalizer.Append(std::string_view(c.text).substr(0, cut), pieces);
      normalizer.Append(std::string_view(c.text).substr(cut), pieces);
      normalizer.Finish(pieces);
      EXPECT_EQ(pieces, written) << c.text << " cut at " << cut;
    }
  }
}

TEST(TextLines, WritesCrLfAfterEveryLine) {
  EXPECT_EQ(NormalizeLines("a\nb"), "a\r\nb\r\n");
  EXPECT_EQ(NormalizeLines("a\r\n\r\n"), "a\r\n\r\n");
  EXPECT_EQ(NormalizeLines("\xB5\xDA\r"), "\xB5\xDA\r\n");
}
