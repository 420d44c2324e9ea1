/*
 * Checks line splitting. SplitLines breaks text at CR LF, LF or a lone CR and stops at the first
 * NUL, and NormalizeLines rewrites text with CR LF after every line. LineNormalizer does the same
 * over text that arrives in pieces, and its TakeUnchanged lets a caller copy a piece as is when
 * nothing in it needs changing.
 */
#include <gtest/gtest.h>

#include "TextLines.h"

using qinghe::NormalizeLines;
using qinghe::SplitLines;

TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
  // A final line end adds no empty line, but LF followed by CR ends two lines.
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
    // Every cut point is tried, including one between CR and LF, so the normalizer must hold a
    // trailing CR until the next piece or Finish.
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
  // A lone CR at the very end still gets its LF, and the other bytes pass untouched.
  EXPECT_EQ(NormalizeLines("\xB5\xDA\r"), "\xB5\xDA\r\n");
}

// Text whose line ends are all CR LF passes as it is, in whatever pieces it comes: what is
// taken unchanged and what is appended make the normalized text together.
TEST(TextLines, TakesTextWithCrLfLineEndsUnchanged) {
  using namespace std::string_literals;
  struct Case {
    std::string piece;
    bool unchanged;
  } cases[] = {
      {"", true},        {"a", true},      {"a\r\nb\r\n", true}, {"\r\n\r\na", true},
      {"a\nb", false},   {"a\rb", false},  {"\na", false},       {"a\r", false},
      {"a\n\rb", false}, {"a\0b"s, false}, {"a\0"s, false},      {"\xB5\r\n", true},
  };
  for (const Case& c : cases) {
    qinghe::LineNormalizer normalizer;
    // A piece that ends in CR, or holds an LF, a lone CR or a NUL, cannot be taken unchanged.
    EXPECT_EQ(normalizer.TakeUnchanged(c.piece), c.unchanged) << c.piece;
  }
  const std::string text = "a\r\nb\r\n\rc\r\nd\ne\r\n\r\nf\r\ng"s;
  for (size_t size = 1; size <= text.size(); ++size) {
    qinghe::LineNormalizer normalizer;
    std::string out;
    // Every piece size from 1 to the whole text mixes copied and appended pieces, and the result
    // must equal one normalization of the whole text.
    for (size_t at = 0; at < text.size(); at += size) {
      const std::string_view piece = std::string_view(text).substr(at, size);
      if (normalizer.TakeUnchanged(piece)) {
        out.append(piece);
      } else {
        normalizer.Append(piece, out);
      }
    }
    normalizer.Finish(out);
    EXPECT_EQ(out, NormalizeLines(text)) << size;
  }
  qinghe::LineNormalizer ended;
  std::string out;
  // After a NUL the text has ended, so later pieces are never taken unchanged.
  ended.Append("a\0"s, out);
  EXPECT_FALSE(ended.TakeUnchanged("b"));
}
