#include <gtest/gtest.h>

#include <filesystem>

#include "SplitPlan.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using R = TSplitRefusal;

TEST(SplitPlan, TryStrToIntIsStrict) {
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
  for (const auto& [text, value] : cases) EXPECT_EQ(TryStrToInt(text), value) << text;
}

TEST(SplitPlan, ChecksRunInOrderAndTheFirstRefusalWins) {
  TempDir dir;
  const std::string file = dir.Write("a.txt", std::string(100 * 1024, 'a')).string();
  const std::string folder = dir.path().string();
  const struct {
    std::string source, folder;
    TSplitMode mode;
    std::string size, count;
    std::optional<R> refusal;
    std::int64_t partSize;
  } cases[] = {
      {"", "", TSplitMode::BySize, "x", "x", R::NoSourceFile, 0},
      {folder, folder, TSplitMode::BySize, "5", "3", R::NoSourceFile, 0},  // a folder
      {file, "", TSplitMode::BySize, "x", "x", R::NoOutputFolder, 0},
      {file, file, TSplitMode::BySize, "5", "3", R::NoOutputFolder, 0},
      {" " + file + " ", "\t" + folder, TSplitMode::BySize, "5", "x", std::nullopt, 5120},
      // By size: the count text is never looked at, and the reverse.
      {file, folder, TSplitMode::BySize, "abc", "3", R::SizeNotNumber, 0},
      {file, folder, TSplitMode::BySize, "", "3", R::SizeNotNumber, 0},
      {file, folder, TSplitMode::BySize, "5 ", "3", R::SizeNotNumber, 0},
      {file, folder, TSplitMode::BySize, "1", "x", R::SizeOutOfRange, 0},
      {file, folder, TSplitMode::BySize, "0", "x", R::SizeOutOfRange, 0},
      {file, folder, TSplitMode::BySize, "-5", "x", R::SizeOutOfRange, 0},
      {file, folder, TSplitMode::BySize, "10240", "x", R::SizeOutOfRange, 0},
      {file, folder, TSplitMode::BySize, "2", "x", std::nullopt, 2048},
      {file, folder, TSplitMode::BySize, " 99", "x", std::nullopt, 99 * 1024},
      {file, folder, TSplitMode::BySize, "100", "x", R::PartNotSmaller, 0},  // equal
      {file, folder, TSplitMode::BySize, "10239", "x", R::PartNotSmaller, 0},
      {file, folder, TSplitMode::ByCount, "x", "abc", R::CountNotNumber, 0},
      {file, folder, TSplitMode::ByCount, "x", "", R::CountNotNumber, 0},
      {file, folder, TSplitMode::ByCount, "x", "1", R::CountOutOfRange, 0},
      {file, folder, TSplitMode::ByCount, "x", "500", R::CountOutOfRange, 0},
      {file, folder, TSplitMode::ByCount, "x", "2", std::nullopt, 51200 + 2},
      {file, folder, TSplitMode::ByCount, "x", "499", std::nullopt, 205 + 2},  // 205.23
  };
  for (const auto& c : cases) {
    const TSplitPlan plan = PlanSplit({c.source, c.folder, c.mode, c.size, c.count});
    EXPECT_EQ(plan.refusal, c.refusal) << c.source << " | " << c.size << " | " << c.count;
    EXPECT_EQ(plan.partSize, c.partSize) << c.size << " | " << c.count;
  }
}

TEST(SplitPlan, CountGivesTheNearestPartSizeHalvesToEvenPlusTwo) {
  const struct {
    std::int64_t fileSize;
    const char* count;
    std::optional<R> refusal;
    std::int64_t partSize;
  } cases[] = {
      {1000, "3", std::nullopt, 335},                             // 333.3
      {5, "2", std::nullopt, 4},                                  // 2.5 to 2
      {7, "2", std::nullopt, 6},                                  // 3.5 to 4
      {10, "4", std::nullopt, 4},                                 // 2.5 to 2
      {4, "2", R::PartNotSmaller, 0},                             // 2 + 2 is the whole file
      {0, "2", R::PartNotSmaller, 0},                             // an empty file
      {-1, "2", R::FileTooBig, 0},                                // unreadable
      {std::int64_t{3} << 30, "499", std::nullopt, 6455362 + 2},  // 6455361.67
      {(std::int64_t{4} << 30) - 1, "2", std::nullopt, (std::int64_t{2} << 30) + 2},
      {std::int64_t{4} << 30, "2", R::FileTooBig, 0},
  };
  for (const auto& c : cases) {
    const TSplitPlan plan = PlanPartSize({"", "", TSplitMode::ByCount, "x", c.count}, c.fileSize);
    EXPECT_EQ(plan.refusal, c.refusal) << c.fileSize;
    EXPECT_EQ(plan.partSize, c.partSize) << c.fileSize;
  }
  EXPECT_EQ(PlanPartSize({"", "", TSplitMode::BySize, "2", "x"}, 0).refusal, R::PartNotSmaller);
  EXPECT_EQ(PlanPartSize({"", "", TSplitMode::BySize, "2", "x"}, 2048).refusal, R::PartNotSmaller);
  EXPECT_EQ(PlanPartSize({"", "", TSplitMode::BySize, "0", "x"}, -1).refusal, R::SizeOutOfRange);
}

TEST(SplitPlan, OptionsAloneCanBeCheckedBeforeTheFilesAreKnown) {
  EXPECT_EQ(CheckSplitOption({"", "", TSplitMode::BySize, "500", "x"}), std::nullopt);
  EXPECT_EQ(CheckSplitOption({"", "", TSplitMode::BySize, "1", "3"}), R::SizeOutOfRange);
  EXPECT_EQ(CheckSplitOption({"", "", TSplitMode::ByCount, "x", "3"}), std::nullopt);
  EXPECT_EQ(CheckSplitOption({"", "", TSplitMode::ByCount, "500", " "}), R::CountNotNumber);
}

TEST(SplitPlan, LargeFilesUpToFourGibibytesArePlanned) {
  TempDir dir;
  const fs::path file = dir.Write("big.txt", "");
  std::error_code error;
  fs::resize_file(file, (std::uint64_t{3} << 30), error);  // sparse
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
  const TSplitRequest request{file.string(), dir.path().string(), TSplitMode::BySize, "5000", ""};
  EXPECT_EQ(PlanSplit(request).partSize, 5000 * 1024);
  fs::resize_file(file, (std::uint64_t{4} << 30), error);
  EXPECT_EQ(PlanSplit(request).refusal, R::FileTooBig);
  EXPECT_STREQ(SplitRefusalMessage(R::FileTooBig), "文件太大(>4GB)!");
}
