/*
 * Tests qinghe::SplitBatch, which cuts each listed file into its own folder under the output
 * folder. A SplitRequest chooses size or count, and a BatchObserver receives progress and can ask
 * to stop. BatchFolders works out those folders beforehand, adding (2), (3) and so on in list
 * order when a name is already taken. Failures come back as Status values that carry a file, an
 * action, an error code and a message, and BatchFailureMessage joins them. A file that fails its
 * checks gets no folder. One case runs in a child process as an unprivileged user to get a
 * permission error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchSplit.h"
#include "ChildProcess.h"
#include "SizeSplit.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::BatchResult;
using qinghe::SplitBatch;
using qinghe::SplitMode;
using qinghe::SplitRequest;
using qinghe::Status;

namespace {

// Only sizeText is set, so the request keeps its default mode, which cuts by size.
SplitRequest BySize(const char* kilobytes) {
  SplitRequest request;
  request.sizeText = kilobytes;
  return request;
}

// A count request, holding the count as a user would type it.
SplitRequest ByCount(const char* count) {
  SplitRequest request;
  request.mode = SplitMode::ByCount;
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

TEST(BatchSplit, CutsEveryFileIntoAFolderNamedAfterIt) {
  TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const std::vector<fs::path> files = {dir.Write("a/novel.txt", std::string(5000, 'n')),
                                       dir.Write("b/a.b.txt", std::string(3000, 'b')),
                                       dir.Write("b/readme", std::string(4096, 'r'))};
  // reported collects the index of each file as progress is called for it.
  std::vector<std::size_t> reported;
  const BatchResult result = SplitBatch(files, dir / "out", BySize("2"),
                                        {[&](std::size_t i) { reported.push_back(i); }, {}});
  EXPECT_TRUE(result.failures.empty());
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2}));
  // Each folder is named after its file minus the last extension: a.b.txt gives a.b, and readme
  // keeps its full name.
  EXPECT_EQ(Listing(dir / "out"), (std::vector<std::string>{"a.b=0", "novel=0", "readme=0"}));
  EXPECT_EQ(Listing(dir / "out" / "novel"),
            (std::vector<std::string>{"novel01.txt=2048", "novel02.txt=2048", "novel03.txt=904"}));
  EXPECT_EQ(Listing(dir / "out" / "a.b"),
            (std::vector<std::string>{"a.b01.txt=2048", "a.b02.txt=952"}));
  EXPECT_EQ(Listing(dir / "out" / "readme"),
            (std::vector<std::string>{"readme01=2048", "readme02=2048"}));
}

// Files whose folders would coincide get folders of their own, numbered in list order.
TEST(BatchSplit, FilesOfTheSameNameGetFoldersOfTheirOwn) {
  TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  // The folder names collide: x.txt appears twice, x.md also has the stem x, and x(2).txt has a
  // stem equal to the name given to the second x.
  const std::vector<fs::path> files = {
      dir.Write("a/x.txt", std::string(3000, 'a')), dir.Write("b/x.txt", std::string(5000, 'b')),
      dir.Write("a/x.md", std::string(3000, 'c')), dir.Write("a/x(2).txt", std::string(3000, 'd')),
      dir.Write("b/y.txt", std::string(3000, 'e'))};
  // a/x.txt gets x, b/x.txt gets x(2) and x.md gets x(3). x(2).txt wants x(2), which is taken, so
  // it becomes x(2)(2). y is free.
  const std::vector<fs::path> folders = qinghe::BatchFolders(files, dir / "out");
  const std::vector<std::string> names = {"x", "x(2)", "x(3)", "x(2)(2)", "y"};
  ASSERT_EQ(folders.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(folders[i], dir / "out" / names[i]);

  ASSERT_TRUE(SplitBatch(files, dir / "out", BySize("2")).failures.empty());
  // The listing is sorted by bytes, and ( sorts before =, so x(2)(2)=0 comes ahead of x(2)=0 and
  // x(3)=0 ahead of x=0.
  EXPECT_EQ(Listing(dir / "out"),
            (std::vector<std::string>{"x(2)(2)=0", "x(2)=0", "x(3)=0", "x=0", "y=0"}));
  // Each folder holds only its own file's parts, 3000 bytes in x and 5000 in x(2), so nothing was
  // overwritten.
  EXPECT_EQ(Listing(dir / "out" / "x"), (std::vector<std::string>{"x01.txt=2048", "x02.txt=952"}));
  EXPECT_EQ(Listing(dir / "out" / "x(2)"),
            (std::vector<std::string>{"x01.txt=2048", "x02.txt=2048", "x03.txt=904"}));
  // Part names come from the file's own name and extension, not from its folder: x01.md in x(3)
  // and x(2)01.txt in x(2)(2).
  EXPECT_EQ(ReadBytes(dir / "out" / "x(3)" / "x01.md"), std::string(2048, 'c'));
  EXPECT_EQ(ReadBytes(dir / "out" / "x(2)(2)" / "x(2)01.txt"), std::string(2048, 'd'));
}

TEST(BatchSplit, ByCountThePartSizeComesFromEachFile) {
  TempDir dir;
  const std::vector<fs::path> files = {dir.Write("small.txt", std::string(10, 's')),
                                       dir.Write("large.txt", std::string(1000, 'l'))};
  // The part size is the rounded quotient plus 2. 1000/4 = 250 gives parts of 252 and a last part
  // of 244, and 10/4 = 2.5 rounds to 2, giving parts of 4, 4 and 2.
  ASSERT_TRUE(SplitBatch(files, dir / "out", ByCount("4")).failures.empty());
  EXPECT_EQ(Listing(dir / "out" / "small"),
            (std::vector<std::string>{"small01.txt=4", "small02.txt=4", "small03.txt=2"}));
  EXPECT_EQ(Listing(dir / "out" / "large"),
            (std::vector<std::string>{"large01.txt=252", "large02.txt=252", "large03.txt=252",
                                      "large04.txt=244"}));
}

TEST(BatchSplit, FilesThatCannotBeCutAreReportedAndTheOthersCut) {
  TempDir dir;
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
  const BatchResult result = SplitBatch(files, dir / "out", BySize("2"));
  const std::string tooLarge = "分割大小大于文件大小,不能分割：";
  // Each failure pairs a file with the text its message starts with. The folder counts as missing,
  // the fifo as unreadable, and a file no larger than one part, empty included, as too small to
  // cut.
  const std::vector<std::pair<fs::path, std::string>> expected = {
      {files[0], "文件不存在："}, {files[2], tooLarge},       {files[3], tooLarge},
      {files[4], tooLarge},       {files[5], "文件不存在："}, {files[6], "无法读取文件："},
  };
  ASSERT_EQ(result.failures.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [file, reason] = expected[i];
    const Status& failure = result.failures[i];
    EXPECT_EQ(failure.file(), file);
    // Only the fifo's message has a second line giving why it is not read. The others are just the
    // reason followed by the path.
    const std::string end = file == files[6] ? "\n不是普通文件" : "";  // a fifo
    EXPECT_EQ(failure.Message(), reason + file.string() + end);
  }
  EXPECT_EQ(Listing(dir / "out" / "good"),
            (std::vector<std::string>{"good01.txt=2048", "good02.txt=952"}));
  // A folder is made only for a file that passed its checks.
  EXPECT_EQ(Listing(dir / "out"), std::vector<std::string>{"good=0"});

  // Only the first two failures are written out. The other four are counted in the closing line.
  const std::string message = qinghe::BatchFailureMessage(result.failures, 2);
  EXPECT_EQ(message, "以下文件分割失败：\n文件不存在：" + files[0].string() +
                         "\n分割大小大于文件大小,不能分割：" + files[2].string() +
                         "\n……另有 4 个文件");
}

TEST(BatchSplit, FileOfFourGibibytesIsReportedTooBig) {
  TempDir dir;
  std::error_code error;
  const fs::path big = dir.Write("big.txt", "");
  // A file of exactly kMaxSplitSource is already too big.
  fs::resize_file(big, qinghe::kMaxSplitSource, error);  // sparse
  if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
  const BatchResult result = SplitBatch({big}, dir / "out", ByCount("3"));
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].Message(), "文件太大(>4GB)：" + big.string());
  // It failed its check, so no folder was made for it.
  EXPECT_FALSE(fs::exists(dir / "out" / "big"));
}

TEST(BatchSplit, StopsBetweenFiles) {
  TempDir dir;
  const std::vector<fs::path> files = {dir.Write("one.txt", std::string(3000, '1')),
                                       dir.Write("two.txt", std::string(3000, '2')),
                                       dir.Write("three.txt", std::string(3000, '3'))};
  std::vector<std::size_t> reported;
  qinghe::BatchObserver observer;
  observer.progress = [&](std::size_t i) { reported.push_back(i); };
  // The stop is asked for once progress for file two has been reported. File two is cut to the
  // end, and file three is never started.
  observer.stopRequested = [&] { return reported.size() == 2; };  // asked while two is cut
  const BatchResult result = SplitBatch(files, dir / "out", BySize("2"), observer);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(Listing(dir / "out"), (std::vector<std::string>{"one=0", "two=0"}));
  EXPECT_EQ(Listing(dir / "out" / "two"),
            (std::vector<std::string>{"two01.txt=2048", "two02.txt=952"}));
}

// A folder that cannot be made is reported with the real reason, and the batch goes on.
TEST(BatchSplit, FolderThatCannotBeMadeIsReportedWithItsReason) {
  TempDir dir;
  fs::create_directory(dir / "out");
  // A plain file named x stands where the first source's folder would go, so making that folder
  // fails.
  dir.Write("out/x", "a file where the folder goes");
  const std::vector<fs::path> files = {dir.Write("x.txt", std::string(3000, 'x')),
                                       dir.Write("y.txt", std::string(3000, 'y'))};
  BatchResult result = SplitBatch(files, dir / "out", BySize("2"));
  ASSERT_EQ(result.failures.size(), 1u);
  // The failure names the folder, not the source, and reports a write failing with ENOTDIR.
  EXPECT_EQ(result.failures[0].file(), dir / "out" / "x");
  EXPECT_EQ(result.failures[0].action(), Status::Action::Write);
  EXPECT_EQ(result.failures[0].error(), ENOTDIR);  // not "No such file or directory"
  // y comes after the failure and is still cut.
  EXPECT_EQ(Listing(dir / "out" / "y"), (std::vector<std::string>{"y01.txt=2048", "y02.txt=952"}));

  // An output folder the user may not write to: permission denied, not "no such file".
  fs::create_directory(dir / "locked");
  // dir must be searchable by other users so the unprivileged child can reach locked and the
  // source. locked allows only reading and searching, and the source stays readable.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
  ASSERT_EQ(::chmod(files[0].c_str(), 0644), 0);
  // RunInChild returns the wait status of a child process. The lambda's return value is the
  // child's exit code: 0 for a pass, 1 for a failure, and kChildSkipped when privileges cannot be
  // dropped.
  const int child = RunInChild([&] {
    // Without dropping privileges, root would not hit the permission check. BecomeNobody fails
    // when the test does not run as root, and the test is then skipped.
    if (!BecomeNobody()) return kChildSkipped;
    const BatchResult locked = SplitBatch({files[0]}, dir / "locked", BySize("2"));
    // The expected result is one failure, EACCES, on the folder locked/x that could not be made.
    return locked.failures.size() == 1 && locked.failures[0].error() == EACCES &&
                   locked.failures[0].file() == dir / "locked" / "x"
               ? 0
               : 1;
  });
  ASSERT_TRUE(WIFEXITED(child));
  if (WEXITSTATUS(child) == kChildSkipped) GTEST_SKIP() << "not run as root";
  EXPECT_EQ(WEXITSTATUS(child), 0);
}
