/*
 * Tests BatchCut, which cuts each listed file into its own subfolder of the output folder. The
 * subfolder is named after the file minus its last extension. A TSplitRequest chooses size or
 * count, and an optional TBatchObserver receives progress and can ask to stop. A file that cannot
 * be cut comes back as a TCutFailure with a Cause while the other files are still cut.
 * BatchFailureMessage turns the failures into one message. Files of the same name share one
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchCut.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using Cause = TCutFailure::Cause;

namespace {

// Only sizeText is set. The request keeps its default mode, which the tests below rely on to cut
// by size.
TSplitRequest BySize(const char* kilobytes) {
  TSplitRequest request;
  request.sizeText = kilobytes;
  return request;
}

// A count request, holding the count as a user would type it.
TSplitRequest ByCount(const char* count) {
  TSplitRequest request;
  request.mode = TSplitMode::ByCount;
  request.countText = count;
  return request;
}

// name=size of every file in a folder, sorted by name.
std::vector<std::string> Listing(const fs::path& folder) {
  // Subfolders are listed with size 0, so a listing does not depend on the size a file system
  // reports for a folder.
  std::vector<std::string> listing;
  for (const auto& entry : fs::directory_iterator(folder)) {
    listing.push_back(entry.path().filename().string() + "=" +
                      std::to_string(entry.is_directory() ? 0 : entry.file_size()));
  }
  std::sort(listing.begin(), listing.end());
  return listing;
}

}  // namespace

TEST(BatchCut, CutsEveryFileIntoAFolderNamedAfterIt) {
  TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const std::vector<fs::path> files = {dir.Write("a/novel.txt", std::string(5000, 'n')),
                                       dir.Write("b/a.b.txt", std::string(3000, 'b')),
                                       dir.Write("b/readme", std::string(4096, 'r'))};
  // reported collects the index of each file as progress is called for it.
  std::vector<std::size_t> reported;
  const TBatchResult result = BatchCut(files, dir / "out", BySize("2"),
                                       {[&](std::size_t i) { reported.push_back(i); }, {}});
  EXPECT_TRUE(result.failures.empty());
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2}));
  // Only the last extension is dropped: a.b.txt gets folder a.b, and readme has no extension, so
  // its folder keeps the full name.
  EXPECT_EQ(Listing(dir / "out"), (std::vector<std::string>{"a.b=0", "novel=0", "readme=0"}));
  // 5000 bytes at 2 KB give 2048 + 2048 + 904.
  EXPECT_EQ(Listing(dir / "out" / "novel"),
            (std::vector<std::string>{"novel01.txt=2048", "novel02.txt=2048", "novel03.txt=904"}));
  EXPECT_EQ(Listing(dir / "out" / "a.b"),
            (std::vector<std::string>{"a.b01.txt=2048", "a.b02.txt=952"}));
  // 4096 bytes fill exactly two parts. Parts keep the source's extension, so readme's parts have
  // none.
  EXPECT_EQ(Listing(dir / "out" / "readme"),
            (std::vector<std::string>{"readme01=2048", "readme02=2048"}));
}

TEST(BatchCut, FilesOfTheSameNameShareOneFolder) {
  TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const std::vector<fs::path> files = {dir.Write("a/x.txt", std::string(3000, 'a')),
                                       dir.Write("b/x.txt", std::string(5000, 'b'))};
  ASSERT_TRUE(BatchCut(files, dir / "out", BySize("2")).failures.empty());
  // Both x.txt files are cut into the single folder x.
  EXPECT_EQ(Listing(dir / "out"), std::vector<std::string>{"x=0"});
  // The later file's parts replace the earlier one's.
  EXPECT_EQ(Listing(dir / "out" / "x"),
            (std::vector<std::string>{"x01.txt=2048", "x02.txt=2048", "x03.txt=904"}));
  // The later file is cut second, so its parts overwrite the earlier file's x01 and x02 and add
  // x03. x02 therefore holds b's.
  EXPECT_EQ(ReadBytes(dir / "out" / "x" / "x02.txt"), std::string(2048, 'b'));
}

TEST(BatchCut, ByCountThePartSizeComesFromEachFile) {
  TempDir dir;
  const std::vector<fs::path> files = {dir.Write("small.txt", std::string(10, 's')),
                                       dir.Write("large.txt", std::string(1000, 'l'))};
  // The part size is worked out for each file as the rounded quotient plus 2. For 1000 bytes in 4
  // parts that is 250 + 2 = 252, so three parts of 252 leave 244 for the fourth. For 10 bytes, 2.5
  // rounds to 2, plus 2 gives parts of 4, 4 and 2.
  ASSERT_TRUE(BatchCut(files, dir / "out", ByCount("4")).failures.empty());
  EXPECT_EQ(Listing(dir / "out" / "small"),
            (std::vector<std::string>{"small01.txt=4", "small02.txt=4", "small03.txt=2"}));
  EXPECT_EQ(Listing(dir / "out" / "large"),
            (std::vector<std::string>{"large01.txt=252", "large02.txt=252", "large03.txt=252",
                                      "large04.txt=244"}));
}

TEST(BatchCut, FilesThatCannotBeCutAreReportedAndTheOthersCut) {
  TempDir dir;
  // A folder and a fifo are named like text files, so they must be refused by their kind, not by
  // their name.
  fs::create_directories(dir / "folder.txt");
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
  const std::vector<fs::path> files = {
      dir / "missing.txt",
      dir.Write("good.txt", std::string(3000, 'g')),
      dir.Write("small.txt", std::string(100, 's')),
      dir.Write("exact.txt", std::string(2048, 'e')),  // one part of the whole file is no cut
      dir.Write("empty.txt", ""),
      dir / "folder.txt",
      dir / "fifo.txt",
  };
  const TBatchResult result = BatchCut(files, dir / "out", BySize("2"));
  // Failures come in list order, and good.txt is the only file cut. A folder counts as NoSource
  // and a fifo as Unreadable. A file no larger than one part counts as PartTooLarge, whether it is
  // exactly 2048 bytes or empty.
  const std::vector<std::pair<fs::path, Cause>> expected = {
      {files[0], Cause::NoSource},     {files[2], Cause::PartTooLarge},
      {files[3], Cause::PartTooLarge}, {files[4], Cause::PartTooLarge},
      {files[5], Cause::NoSource},     {files[6], Cause::Unreadable},
  };
  ASSERT_EQ(result.failures.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.failures[i].source, expected[i].first);
    EXPECT_EQ(result.failures[i].cause, expected[i].second) << expected[i].first;
    // Each failure's message contains the path of its file.
    EXPECT_NE(result.failures[i].Message().find(expected[i].first.string()), std::string::npos);
  }
  EXPECT_EQ(Listing(dir / "out" / "good"),
            (std::vector<std::string>{"good01.txt=2048", "good02.txt=952"}));
  // The folder for small is made before its check fails, so it is left empty.
  EXPECT_TRUE(fs::is_empty(dir / "out" / "small"));

  // Only the first two failures are written out. The other four are counted in the closing line.
  const std::string message = BatchFailureMessage(result.failures, 2);
  EXPECT_EQ(message, "以下文件分割失败：\n文件不存在：" + files[0].string() +
                         "\n分割大小大于文件大小,不能分割：" + files[2].string() +
                         "\n……另有 4 个文件");
}

TEST(BatchCut, FileOfFourGibibytesIsReportedTooBig) {
  TempDir dir;
  std::error_code error;
  const fs::path big = dir.Write("big.txt", "");
  // The file is exactly kMaxSourceSize, and it must still be reported as TooBig.
  fs::resize_file(big, TCommonCut::kMaxSourceSize, error);  // sparse
  // The test is skipped where the file system cannot make a sparse file of that size.
  if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
  const TBatchResult result = BatchCut({big}, dir / "out", ByCount("3"));
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].cause, Cause::TooBig);
  // Its folder is still made, but it stays empty.
  EXPECT_TRUE(fs::is_empty(dir / "out" / "big"));
}

TEST(BatchCut, StopsBetweenFiles) {
  TempDir dir;
  const std::vector<fs::path> files = {dir.Write("one.txt", std::string(3000, '1')),
                                       dir.Write("two.txt", std::string(3000, '2')),
                                       dir.Write("three.txt", std::string(3000, '3'))};
  std::vector<std::size_t> reported;
  TBatchObserver observer;
  observer.progress = [&](std::size_t i) { reported.push_back(i); };
  // The stop is asked for once progress for file two has been reported. File two is cut to the
  // end, and file three is never started.
  observer.stopRequested = [&] { return reported.size() == 2; };  // asked while two is cut
  const TBatchResult result = BatchCut(files, dir / "out", BySize("2"), observer);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1}));
  // three has no folder, because the stop is taken before it begins.
  EXPECT_EQ(Listing(dir / "out"), (std::vector<std::string>{"one=0", "two=0"}));
  EXPECT_EQ(Listing(dir / "out" / "two"),
            (std::vector<std::string>{"two01.txt=2048", "two02.txt=952"}));
}
