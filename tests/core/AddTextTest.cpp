#include <gtest/gtest.h>

#include "AddText.h"
#include "EditFiles.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "TextLines.h"

using qinghe::AddText;
using qinghe::SplitLines;

TEST(AddText, PutsStartAndEndLinesAroundContent) {
  struct Case {
    std::string start, end, content, expected;  // start and end as typed in a box
  } cases[] = {
      {"S", "E", "x", "S\r\nx\r\nE"},
      {"", "E", "x\r\n", "x\r\nE"},
      {"S", "", "a\nb", "S\r\na\r\nb\r\n"},
      {"", "E1\nE2\n", "x", "x\r\nE1\r\nE2"},  // a trailing line break adds no line
      {"S", "E", "", "S\r\nE"},
      {"", "", "a\rb", "a\r\nb\r\n"},
      {"\n", "", "x", "\r\nx\r\n"},  // one line break is one empty line
      {"S1\nS2", "\nE", "a\n\nb", "S1\r\nS2\r\na\r\n\r\nb\r\n\r\nE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddText(c.content, SplitLines(c.start), SplitLines(c.end)), c.expected)
        << c.start << " / " << c.end << " / " << c.content;
  }
}

TEST(EditEachFile, SkipsMissingFilesAndStopsAtFirstFailure) {
  TempDir dir;
  const std::string big(4096, 'b');
  const std::vector<std::filesystem::path> files = {dir.Write("1.txt", "one"), dir / "missing.txt",
                                                    dir.path(), dir.Write("2.txt", big),
                                                    dir.Write("3.txt", "three")};
  std::vector<std::string_view> start = {"S"};
  FileSizeLimit limit(1000);
  const qinghe::Status status = qinghe::EditEachFile(
      files, [&](const auto& file) { return qinghe::AddToFile(file, start, {}); });
  EXPECT_EQ(status.action(), qinghe::Status::Action::Write);
  EXPECT_EQ(status.file(), files[3]);
  EXPECT_EQ(ReadBytes(files[0]), "S\r\none\r\n");
  EXPECT_EQ(ReadBytes(files[3]), big);
  EXPECT_EQ(ReadBytes(files[4]), "three");
  EXPECT_FALSE(std::filesystem::exists(files[1]));
}

TEST(AddText, AddToFilesTakesTheLinesOfTypedTextsAndRefusesAnEmptyList) {
  TempDir dir;
  const auto file = dir.Write("a.txt", "x");
  const qinghe::Status status = qinghe::AddToFiles({file}, "S1\nS2", "E");
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(file), "S1\r\nS2\r\nx\r\nE");
  EXPECT_EQ(qinghe::AddToFiles({}, "S", "E").Message(), "请先添加文件！");
}
