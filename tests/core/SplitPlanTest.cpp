/*
 * Checks the split planner: PlanSplit, PlanPartSize and PlanBatchSplit turn a request (source
 * path, output folder, mode, size text in KiB, count text) into a SplitPlan. The plan holds either
 * a part size in bytes, or a refusal with its status message and a part size of 0. The tables fix
 * the order of checks: source, output folder, the option of the chosen mode, whether the source
 * can be read, then the file size. TempDir provides real files, a fifo and sparse files of several
 * GiB.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "SplitPlan.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::PlanPartSize;
using qinghe::PlanSplit;
using qinghe::SplitMode;
using qinghe::SplitPlan;
using qinghe::SplitRequest;
using R = qinghe::SplitRefusal;

TEST(SplitPlan, ChecksRunInOrderAndTheFirstRefusalWins) {
  TempDir dir;
  // The file is 102400 bytes, so a size of "100" KiB equals the whole file and count options
  // divide 102400.
  const std::string file = dir.Write("a.txt", std::string(100 * 1024, 'a')).string();
  const std::string folder = dir.path().string();
  // Paths are never trimmed, so blanks around a path make it missing. Size must be 2 to 10239 KiB
  // and smaller than the file; leading blanks are allowed but trailing ones are not, and "5" gives
  // 5 * 1024 = 5120. Count must be 2 to 499 and gives the rounded quotient plus 2: 102400 / 2 =
  // 51200 + 2, and 102400 / 499, just over 205, gives 207.
  const struct {
    std::string source, folder;
    SplitMode mode;
    std::string size, count;
    std::optional<R> refusal;
    std::int64_t partSize;
  } cases[] = {
      {"", "", SplitMode::BySize, "x", "x", R::NoSourceFile, 0},
      {folder, folder, SplitMode::BySize, "5", "3", R::NoSourceFile, 0},  // a folder
      {file, "", SplitMode::BySize, "x", "x", R::NoOutputFolder, 0},
      {file, file, SplitMode::BySize, "5", "3", R::NoOutputFolder, 0},
      {" " + file + " ", folder, SplitMode::BySize, "5", "x", R::NoSourceFile, 0},  // as given
      {file, "\t" + folder, SplitMode::BySize, "5", "x", R::NoOutputFolder, 0},
      {file, folder, SplitMode::BySize, "5", "x", std::nullopt, 5120},
      // By size: the count text is never looked at, and the reverse.
      {file, folder, SplitMode::BySize, "abc", "3", R::SizeNotNumber, 0},
      {file, folder, SplitMode::BySize, "", "3", R::SizeNotNumber, 0},
      {file, folder, SplitMode::BySize, "5 ", "3", R::SizeNotNumber, 0},
      {file, folder, SplitMode::BySize, "1", "x", R::SizeOutOfRange, 0},
      {file, folder, SplitMode::BySize, "0", "x", R::SizeOutOfRange, 0},
      {file, folder, SplitMode::BySize, "-5", "x", R::SizeOutOfRange, 0},
      {file, folder, SplitMode::BySize, "10240", "x", R::SizeOutOfRange, 0},
      {file, folder, SplitMode::BySize, "2", "x", std::nullopt, 2048},
      {file, folder, SplitMode::BySize, " 99", "x", std::nullopt, 99 * 1024},
      {file, folder, SplitMode::BySize, "100", "x", R::PartNotSmaller, 0},  // equal
      {file, folder, SplitMode::BySize, "10239", "x", R::PartNotSmaller, 0},
      {file, folder, SplitMode::ByCount, "x", "abc", R::CountNotNumber, 0},
      {file, folder, SplitMode::ByCount, "x", "", R::CountNotNumber, 0},
      {file, folder, SplitMode::ByCount, "x", "1", R::CountOutOfRange, 0},
      {file, folder, SplitMode::ByCount, "x", "500", R::CountOutOfRange, 0},
      {file, folder, SplitMode::ByCount, "x", "2", std::nullopt, 51200 + 2},
      {file, folder, SplitMode::ByCount, "x", "499", std::nullopt, 205 + 2},  // 205.23
  };
  for (const auto& c : cases) {
    const SplitPlan plan = PlanSplit({c.source, c.folder, c.mode, c.size, c.count});
    EXPECT_EQ(plan.refusal, c.refusal) << c.source << " | " << c.size << " | " << c.count;
    // The status is ok exactly when no refusal is expected.
    EXPECT_EQ(plan.status.ok(), !c.refusal) << plan.status.Message();
    EXPECT_EQ(plan.partSize, c.partSize) << c.size << " | " << c.count;
  }
  // Paths are taken as they stand: a name may begin or end with a blank.
  const std::string blank = dir.Write(" b.txt ", std::string(100 * 1024, 'a')).string();
  // Names that begin or end with a blank are real paths and must come back byte for byte.
  fs::create_directory(dir / " out");
  const SplitPlan plan = PlanSplit({blank, (dir / " out").string(), SplitMode::BySize, "5", ""});
  EXPECT_TRUE(plan.status.ok()) << plan.status.Message();
  EXPECT_EQ(plan.source, blank);
  EXPECT_EQ(plan.folder, dir / " out");
}

// A source that is there but cannot be read is refused with its reason, naming it, once the
// options are checked; "文件太大(>4GB)!" is for big files only.
TEST(SplitPlan, UnreadableSourceIsRefusedWithItsReason) {
  TempDir dir;
  const fs::path fifo = dir / "fifo.txt";
  // A fifo exists but is not a regular file, so it passes the existence check and fails only at
  // the readability check.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.path().string();
  SplitPlan plan = PlanSplit({fifo.string(), folder, SplitMode::BySize, "500", "3"});
  EXPECT_EQ(plan.refusal, R::SourceUnreadable);
  EXPECT_EQ(plan.status.Message(), "无法读取文件：" + fifo.string() + "\n不是普通文件");
  // A bad size wins over the unreadable source, so options are checked first.
  plan = PlanSplit({fifo.string(), folder, SplitMode::BySize, "abc", "3"});
  EXPECT_EQ(plan.refusal, R::SizeNotNumber);
  plan = PlanSplit({"/dev/null", folder, SplitMode::ByCount, "500", "3"});
  EXPECT_EQ(plan.refusal, R::SourceUnreadable);
  // A file size of -1 given to PlanPartSize means the source could not be read.
  EXPECT_EQ(PlanPartSize({"", "", SplitMode::BySize, "500", "3"}, -1).refusal, R::SourceUnreadable);
}

TEST(SplitPlan, CountGivesTheNearestPartSizeHalvesToEvenPlusTwo) {
  // Halves go to the even neighbour: 5 / 2 = 2.5 gives 2 + 2 = 4, and 7 / 2 = 3.5 gives 4 + 2 = 6.
  // A part that reaches the file size, as 4 / 2 + 2 = 4, is refused. (4 GiB - 1) / 2 rounds to the
  // even 2^31, and a file one byte under 4 GiB is still planned.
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
      {-1, "2", R::SourceUnreadable, 0},                          // unreadable
      {std::int64_t{3} << 30, "499", std::nullopt, 6455362 + 2},  // 6455361.67
      {(std::int64_t{4} << 30) - 1, "2", std::nullopt, (std::int64_t{2} << 30) + 2},
      {std::int64_t{4} << 30, "2", R::FileTooBig, 0},
  };
  for (const auto& c : cases) {
    const SplitPlan plan = PlanPartSize({"", "", SplitMode::ByCount, "x", c.count}, c.fileSize);
    EXPECT_EQ(plan.refusal, c.refusal) << c.fileSize;
    EXPECT_EQ(plan.partSize, c.partSize) << c.fileSize;
  }
  // By size a part must be smaller than the file, so 2 KiB against 2048 bytes is refused.
  EXPECT_EQ(PlanPartSize({"", "", SplitMode::BySize, "2", "x"}, 0).refusal, R::PartNotSmaller);
  EXPECT_EQ(PlanPartSize({"", "", SplitMode::BySize, "2", "x"}, 2048).refusal, R::PartNotSmaller);
  // A size out of range is reported before the unreadable file.
  EXPECT_EQ(PlanPartSize({"", "", SplitMode::BySize, "0", "x"}, -1).refusal, R::SizeOutOfRange);
}

TEST(SplitPlan, BatchChecksTheFolderAndOptionsBeforeTheFilesAreKnown) {
  TempDir dir;
  const std::string folder = dir.path().string();
  // Batch requests have no source yet, so only the folder and the options are checked.
  const auto check = [](const SplitRequest& request) { return qinghe::PlanBatchSplit(request); };
  EXPECT_EQ(check({"", folder, SplitMode::BySize, "500", "x"}).refusal, std::nullopt);
  EXPECT_EQ(check({"", folder, SplitMode::BySize, "1", "3"}).refusal, R::SizeOutOfRange);
  EXPECT_EQ(check({"", folder, SplitMode::ByCount, "x", "3"}).refusal, std::nullopt);
  EXPECT_EQ(check({"", folder, SplitMode::ByCount, "500", " "}).refusal, R::CountNotNumber);
  EXPECT_EQ(check({"", "", SplitMode::ByCount, "x", "x"}).refusal, R::NoOutputFolder);
  EXPECT_EQ(check({"", (dir / "none").string(), SplitMode::BySize, "500", ""}).status.Message(),
            "输出的文件夹不存在!");
  EXPECT_EQ(check({"", " " + folder + " ", SplitMode::BySize, "500", ""}).refusal,
            R::NoOutputFolder);  // never trimmed
}

TEST(SplitPlan, LargeFilesUpToFourGibibytesArePlanned) {
  TempDir dir;
  const fs::path file = dir.Write("big.txt", "");
  std::error_code error;
  // Resizing an empty file makes a 3 GiB sparse file without writing data; where that fails, the
  // test is skipped.
  fs::resize_file(file, (std::uint64_t{3} << 30), error);  // sparse
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
  const SplitRequest request{file.string(), dir.path().string(), SplitMode::BySize, "5000", ""};
  EXPECT_EQ(PlanSplit(request).partSize, 5000 * 1024);
  // At exactly 4 GiB the same request is refused.
  fs::resize_file(file, (std::uint64_t{4} << 30), error);
  EXPECT_EQ(PlanSplit(request).refusal, R::FileTooBig);
  EXPECT_EQ(PlanSplit(request).status.Message(), "文件太大(>4GB)!");
}
