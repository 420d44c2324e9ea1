#include <gtest/gtest.h>

#include "AddText.h"
#include "TempDir.h"

using qinghe::AddText;

TEST(AddText, PutsStartAndEndLinesAroundTheText) {
  struct Case {
    std::string start, end, text, expected;  // start and end as typed in a box
  } cases[] = {
      {"S", "E", "x", "S\r\nx\r\nE"},
      {"", "E", "x\r\n", "x\r\nE"},
      {"S", "", "a\nb", "S\r\na\r\nb\r\n"},
      {"", "E1\nE2\n", "x", "x\r\nE1\r\nE2"},  // a trailing line break adds no line
      {"S", "E", "", "S\r\nE"},
      {"", "", "a\rb", "a\r\nb\r\n"},
      {"\n", "", "x", "\r\nx\r\n"},  // one line break is one empty line
      {"S1\nS2", "\nE", "a\n\nb", "S1\r\nS2\r\na\r\n\r\nb\r\n\r\nE"},
      {"S1\r\nS2\rS3", "", "", "S1\r\nS2\r\nS3\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddText(c.text, c.start, c.end), c.expected)
        << c.start << " / " << c.end << " / " << c.text;
  }
}

// However a file's text is cut into the pieces it is read in, the result is the same: a
// CR at the end of one piece and an LF at the start of the next are one line end.
TEST(AddText, PiecesGiveTheWholeTextResult) {
  const std::string text = "a\r\nb\rc\n\r\r\n\nd\r";
  const std::string whole = AddText(text, "S", "E");
  for (size_t size = 1; size <= text.size(); ++size) {
    std::string result;
    const qinghe::TextSink sink = [&](std::string_view piece) { result.append(piece); };
    qinghe::TextAdder adder("S", "E");
    adder.Begin(sink);
    for (size_t at = 0; at < text.size(); at += size) adder.Append(text.substr(at, size), sink);
    adder.Finish(sink);
    EXPECT_EQ(result, whole) << size;
  }
}

TEST(AddText, AddToFilesTakesTheLinesOfTypedTexts) {
  TempDir dir;
  const auto file = dir.Write("a.txt", "x");
  const qinghe::EditedFiles edited = qinghe::AddToFiles({file}, "S1\nS2", "结尾");
  ASSERT_TRUE(edited.status.ok()) << edited.status.Message();
  EXPECT_EQ(edited.count, 1u);
  EXPECT_EQ(ReadBytes(file), "S1\r\nS2\r\nx\r\n\xBD\xE1\xCE\xB2");
}
